/*
 * Builds a path of level circles and dots, shortens it when it is long, and sends a pin from one
 * circle to the next. Setup drives it all: it stops the pin, clears the old path, makes the new
 * one, trims it through CorrectPoints and starts MovePin as a routine. _elements and _dots run in
 * parallel, so one index means a circle and the dot after it. StopPin has to come before Clear,
 * because MovePin keeps circle pointers across its waits.
 */
#include "screens/controls/BonusLevelController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/controls/BonusLevelElement.h"

#include <algorithm>
#include <string>

namespace Screens::Controls {

namespace {
Platform::Color FadeColor() {
    return Platform::Color(1, 1, 1, 0.3f);
}

Platform::RectTransform* RectOf(const Platform::SceneObject& object) {
    return object.GetComponent<Platform::RectTransform>();
}
} // namespace

// With currentLevel 10, from 2 and count 3 there are five circles, numbered 10 to 14. Those
// numbered 10 and 11 are passed, 12 is current and 14 is the bonus.
void BonusLevelController::Setup(int currentLevel, int from, int count, bool /*isBonus*/) {
    StopPin();
    Clear();
    Platform::Log::Dev("currentLevel " + std::to_string(currentLevel) + "    from " + std::to_string(from) +
                       "   count " + std::to_string(count));
    // The old path is already cleared here, so without a row or templates the component is left
    // with no circles.
    if (!_parts.row || !_parts.elementOrigin || !_parts.dotOrigin) return;
    const int n = std::max(from + count, 0);
    for (int i = 0; i < n; ++i) {
        BonusLevelElement& element = _parts.elementOrigin(_parts.row->Object());
        Platform::Image& dot = _parts.dotOrigin(_parts.row->Object());
        // Zero-based level of this circle; the number shown is a + 2, so the circle at i == from
        // reads currentLevel + 2, one past the level just won.
        const int a = currentLevel + i - from;
        const bool passed = a < currentLevel;
        element.Setup(a + 2, i == from, i == n - 1, passed);
        dot.SetTint(passed ? FadeColor() : Platform::Color::White());
        // Counting back from the first levels wraps round the catalogue's end: there is no level
        // before the first one to draw.
        const bool exists = a + 2 >= 1;
        element.Object().SetActive(exists);
        dot.Object().SetActive(exists);
        _elements.push_back(&element);
        _dots.push_back(&dot);
    }
    // CorrectPoints compares with the numbers on the circles, hence the + 1: it gets the number of
    // the won level. It only switches circles and dots off, so those hidden in the loop stay
    // hidden.
    CorrectPoints(POINTS_STAYS, currentLevel + 1);
    // No circle at all (a catalogue without bonus levels): nothing for the pin to jump between.
    if (_elements.empty()) {
        if (_parts.pin) _parts.pin->Object().SetActive(false);
        return;
    }
    _movePin = StartRoutine(MovePin());
}

void BonusLevelController::Clear() {
    Platform::Engine& engine = GetEngine();
    // Off at once so the row lays out the new path in this frame already; gone at the frame's end.
    for (BonusLevelElement* element : _elements) {
        element->Object().SetActive(false);
        engine.Destroy(element->Object());
    }
    for (Platform::Image* dot : _dots) {
        dot->Object().SetActive(false);
        engine.Destroy(dot->Object());
    }
    _elements.clear();
    _dots.clear();
    // Both pointed at circles that are now being destroyed.
    _pinFrom = _pinTarget = nullptr;
}

int BonusLevelController::LastLevelNumber() const {
    return _elements.empty() ? 0 : _elements.back()->LevelNumber();
}

// True when the last circle's number is at most pointsStays past the given level, so the path can
// be drawn without a gap.
bool BonusLevelController::IsOnSolidLine(int pointsStays, int currentLevel) const {
    return pointsStays + currentLevel >= LastLevelNumber();
}

void BonusLevelController::CorrectPoints(int pointsStays, int currentLevel) {
    if (_elements.empty()) return;
    const int last = LastLevelNumber();
    const auto hide = [this](std::size_t i) {
        _elements[i]->Object().SetActive(false);
        _dots[i]->Object().SetActive(false);
    };
    // Won level 11 and last level 21: 6 + 11 is below 21, so there is a gap. Circles 11 to 13
    // stay, 19 becomes the "...", 20 and 21 stay, and the rest are hidden, which leaves six.
    if (!IsOnSolidLine(pointsStays, currentLevel)) {
        for (std::size_t i = 0; i < _elements.size(); ++i) {
            const int number = _elements[i]->LevelNumber();
            if (number >= currentLevel && number <= currentLevel + 2) continue;
            if (last - number > 2) hide(i);
            if (number == last - 2) _elements[i]->ConvertToThreeDots();
        }
    } else {
        // Near the end, circles are dropped from the front: twelve circles give 6 to hide. For a
        // path of six or fewer this is zero or negative and the loop does nothing.
        const int extra = static_cast<int>(_elements.size()) - pointsStays;
        for (int i = 0; i < extra; ++i)
            hide(static_cast<std::size_t>(i));
    }
    // A dot follows each circle, and the last circle has nothing after it to be joined to.
    _dots.back()->Object().SetActive(false);
}

// Runs over several frames: pick the two circles, put the pin on the first, jump to the second,
// then bob there. It leaves early when there is no pin or either circle can't be found.
Platform::Routine BonusLevelController::MovePin() {
    co_await Platform::WaitForSeconds{0.05f};
    BonusLevelElement* target = nullptr;
    for (BonusLevelElement* e : _elements)
        if (e->IsCurrent() && e->Object().ActiveInHierarchy()) target = e;
    // The fallback takes the bonus circle, whether or not it is active.
    if (!target) {
        Platform::Log::Error("current level in bonus UI is null or no active");
        for (BonusLevelElement* e : _elements)
            if (e->IsBonus()) target = e;
    }
    if (!target || !_parts.pin) co_return;
    // The start is found by number, not by index, and must be visible. Otherwise the pin is left
    // as it was.
    BonusLevelElement* start = nullptr;
    for (BonusLevelElement* e : _elements)
        if (e->Object().ActiveInHierarchy() && e->LevelNumber() == target->LevelNumber() - 1) start = e;
    if (!start) co_return;
    _pinFrom = start;
    _pinTarget = target;
    start->Fade();
    Platform::RectTransform* pin = _parts.pin;
    pin->Object().SetActive(true);
    const Platform::Vector3 from = PinPlaceOver(*start);
    pin->SetAnchoredPosition({from.x, from.y});
    co_await Platform::WaitForSeconds{0.5f};

    Platform::TweenManager& tweens = GetEngine().Tweens();
    const Platform::TweenTarget owner{this, Object().Lifetime()};
    const auto get = [pin] {
        const Platform::Vector2 p = pin->AnchoredPosition();
        return Platform::Vector3(p.x, p.y, 0.0f);
    };
    const auto set = [pin](Platform::Vector3 p) { pin->SetAnchoredPosition({p.x, p.y}); };
    _pinJump = tweens.Jump(get, set, PinPlaceOver(*target), PIN_JUMP_HEIGHT, 1, PIN_JUMP_SECONDS)
                   .SetEase(Platform::Ease::InOutQuint)
                   .SetTarget(owner);
    // The wait holds its own copy of the handle and ends once the tween is no longer active.
    Platform::Tween jump = _pinJump;
    Platform::WaitUntil landed{[jump] { return !jump.IsActive(); }};
    co_await std::move(landed);

    const Platform::Vector2 rest = pin->AnchoredPosition();
    // Swings between the landing height and 10 below it, 0.6 seconds each way, without end.
    // StopPin is what kills it before a new path is built. Only y is written; x is read back each
    // time.
    _pinMoveUpDown = tweens
                         .To<float>([pin] { return pin->AnchoredPosition().y; },
                                    [pin](float y) {
                                        pin->SetAnchoredPosition({pin->AnchoredPosition().x, y});
                                    },
                                    rest.y - PIN_BOB, PIN_BOB_SECONDS)
                         .SetEase(Platform::Ease::InOutSine)
                         .SetLoops(-1, Platform::LoopType::Yoyo)
                         .SetTarget(owner);
}

// Both tweens and the routine have to go, since the routine could otherwise start another tween
// after the kill. A handle of 0 means no routine was started.
void BonusLevelController::StopPin() {
    _pinMoveUpDown.Kill();
    _pinJump.Kill();
    if (_movePin) StopRoutine(_movePin);
    _movePin = 0;
}

void BonusLevelController::OnDestroy() {
    StopPin();
}

// Takes the circle's top from canvas space to screen space and then into the pin's parent. Gives
// zero when the circle, the parent or the canvas is missing.
Platform::Vector3 BonusLevelController::PinPlaceOver(const BonusLevelElement& element) const {
    Platform::RectTransform* circle = RectOf(element.Object());
    Platform::RectTransform* pin = _parts.pin;
    Platform::RectTransform* parent =
        pin && pin->Object().Parent() ? RectOf(*pin->Object().Parent()) : nullptr;
    Platform::Canvas* canvas = circle ? circle->RootCanvas() : nullptr;
    if (!circle || !parent || !canvas) return {};
    const Platform::UiRect r = circle->CanvasRect();
    // The pin's tip rests on the circle's top edge.
    const Platform::Vector2 top{r.Center().x, r.YMax()};
    const Platform::Vector2 local = parent->ScreenToLocal(canvas->CanvasToScreen(top));
    // The local point is measured from the parent's pivot, an anchored position from the anchor,
    // so the distance between them is taken off. For a parent 400 wide with pivot 0.5 and anchor 0
    // the offset is -200, and local x 50 becomes 250.
    const Platform::Vector2 anchorOffset{(pin->AnchorMin().x - parent->Pivot().x) * parent->Width(),
                                         (pin->AnchorMin().y - parent->Pivot().y) * parent->Height()};
    return {local.x - anchorOffset.x, local.y - anchorOffset.y, 0.0f};
}

} // namespace Screens::Controls
