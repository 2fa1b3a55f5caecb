/*
 * Builds a row of ball pictures and flips them between a full and an empty look. Create makes the
 * scene objects, stores one pair of pointers per ball in _elements and then runs Setup; later
 * calls to Setup and FullCount walk that same list. No count is stored: the active flags of the
 * objects are the state, so FullCount reads back what was last shown.
 */
#include "screens/controls/BonusBallsController.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiTheme.h"

namespace Screens::Controls {

using Elements::UiTheme;

void BonusBallsController::BonusBallElement::SetState(bool isFull) const {
    full->SetActive(isFull);
    empty->SetActive(!isFull);
}

bool BonusBallsController::BonusBallElement::IsFull() const {
    return full->ActiveSelf();
}

BonusBallsController& BonusBallsController::Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                                   int count) {
    Platform::RectTransform& row = Platform::UiFactory::CreateNode(engine, "BonusBalls", parent);
    auto& layout = row.Object().AddComponent<Platform::LayoutGroup>();
    layout.SetAxis(Platform::LayoutGroup::Axis::Horizontal);
    layout.SetSpacing(24.0f);
    layout.SetCrossAlign(Platform::LayoutGroup::CrossAlign::Center);
    // The layout's spacing of 24 is repeated here, so the two must change together. Three balls
    // give 3 * 84 + 2 * 24 = 300.
    row.SetSizeDelta({count * BALL_SIZE + (count - 1) * 24.0f, BALL_SIZE});
    auto& controller = row.Object().AddComponent<BonusBallsController>();
    for (int i = 0; i < count; ++i) {
        Platform::RectTransform& ball = Platform::UiFactory::CreateNode(engine, "BonusBall", row.Object());
        ball.SetSizeDelta({BALL_SIZE, BALL_SIZE});
        // Empty: a faint ring; full: a solid ball with a light spot.
        Platform::Image& ring =
            UiTheme::Card(engine, "Empty", ball.Object(), Platform::Color(1, 1, 1, 0.45f), BALL_SIZE * 0.5f);
        ring.SetRaycastTarget(false);
        UiTheme::Stretch(UiTheme::Rect(ring.Object()));
        Platform::Image& hole =
            UiTheme::Card(engine, "Hole", ring.Object(), UiTheme::Scrim(), BALL_SIZE * 0.5f - 10);
        hole.SetRaycastTarget(false);
        // The inset of 10 on each side goes with the 10 taken off Card's last argument above (42 -
        // 10 = 32). What stays uncovered of the ring is the band around the hole.
        UiTheme::Stretch(UiTheme::Rect(hole.Object()), 10, 10, 10, 10);
        Platform::Image& full =
            UiTheme::Card(engine, "Full", ball.Object(), UiTheme::Gold(), BALL_SIZE * 0.5f);
        full.SetRaycastTarget(false);
        UiTheme::Stretch(UiTheme::Rect(full.Object()));
        Platform::Image& shine =
            UiTheme::Card(engine, "Shine", full.Object(), Platform::Color(1, 1, 1, 0.6f), 12);
        shine.SetRaycastTarget(false);
        UiTheme::Rect(shine.Object()).Place({0.32f, 0.7f}, {24, 24});
        // Full comes first, as in the struct's field order. Hole and shine need no pointers: they
        // are children of ring and full, and appear and vanish with them.
        controller._elements.push_back({&full.Object(), &ring.Object()});
    }
    controller.Setup(count);
    return controller;
}

void BonusBallsController::Setup(int tryesCount) {
    // The index is cast so that the comparison is signed: a count of -1 then shows all balls
    // empty, where an unsigned comparison would show them full. A count above the number of balls
    // just fills the row.
    for (std::size_t i = 0; i < _elements.size(); ++i)
        _elements[i].SetState(static_cast<int>(i) < tryesCount);
}

int BonusBallsController::FullCount() const {
    int n = 0;
    for (const BonusBallElement& e : _elements)
        n += e.IsFull() ? 1 : 0;
    return n;
}

} // namespace Screens::Controls
