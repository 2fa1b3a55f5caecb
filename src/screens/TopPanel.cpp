/*
 * Builds the bar's nodes once in Layout and keeps pointers to them, which the later methods use
 * without a null check, so Layout has to run before the first opening. Each opening picks the
 * progress row or the bonus card, decides on the skip button, subscribes to crystal, level and
 * shot events, and writes the current values itself. Those subscriptions share one list that
 * OnClose empties, while the menu and restart listeners made in Layout stay connected. The level,
 * flow, crystal and panel services are tested for null before use, and the numbers then fall back
 * to defaults.
 */
#include "screens/TopPanel.h"

#include "economy/CrystalService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "platform/ui/UiFactory.h"
#include "screens/BottomPanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/controls/BonusBallsController.h"
#include "screens/controls/ProgressController.h"
#include "screens/controls/ProgressDot.h"
#include "screens/controls/RestartButton.h"
#include "screens/controls/SkipByRewardedButton.h"
#include "screens/elements/CrystalBalance.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/UiTheme.h"

#include <string>

namespace Screens {

using Controls::BonusBallsController;
using Controls::ProgressController;
using Controls::ProgressDot;
using Controls::RestartButton;
using Controls::SkipByRewardedButton;

using Elements::CrystalBalance;
using Elements::LocalizedText;
using Elements::UiTheme;

namespace {
constexpr float ROW_GAP = 36.0f;
constexpr float BADGE = 120.0f;
constexpr float PROGRESS_WIDTH = 780.0f;
constexpr float TRACK_HEIGHT = 20.0f;

// A round level badge at one end of the progress row, with its number.
Platform::Image& LevelBadge(Platform::Engine& engine, const char* name, Platform::SceneObject& row,
                            float anchorX, Platform::Color fill, Platform::Color ink,
                            Platform::Text*& number) {
    // A corner radius of half the side, 60 on a 120 square, rounds the card into a circle.
    Platform::Image& badge = UiTheme::Card(engine, name, row, fill, BADGE * 0.5f);
    badge.SetRaycastTarget(false);
    UiTheme::Rect(badge.Object()).Place({anchorX, 0.5f}, {BADGE, BADGE});
    number = &UiTheme::Label(engine, "Number", badge.Object(), "1", 60, ink);
    UiTheme::Stretch(UiTheme::Rect(number->Object()), 10, 10, 10, 10);
    return badge;
}
} // namespace

void TopPanel::Layout(Platform::Engine& engine) {
    Platform::SceneObject& root = Object();
    const float m = UiTheme::MARGIN;
    // Measured downwards from the top edge, so it is negated wherever it becomes an anchored y.
    // The progress row and the bonus card both hang from it, which lets one stand in for the
    // other.
    const float row2 = m + UiTheme::MIN_TOUCH + ROW_GAP; // top of the second row

    _menuButton = &UiTheme::IconButton(engine, "MenuButton", root, "\u2630", 72);
    UiTheme::Rect(_menuButton->Object()).Place({0, 1}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {m, -m});
    Platform::Button& restart = UiTheme::IconButton(engine, "RestartButton", root, "\u21BB", 80);
    UiTheme::Rect(restart.Object())
        .Place({0, 1}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {m + UiTheme::MIN_TOUCH + 24, -m});
    _restartButton = &restart.Object().AddComponent<RestartButton>(_services);

    CrystalBalance balance = CrystalBalance::Create(engine, root, m);
    // Half the height difference is added to the margin: a balance 20 units lower than the buttons
    // starts 10 units below their top edge.
    balance.root->SetAnchoredPosition({-m, -m - (UiTheme::MIN_TOUCH - CrystalBalance::HEIGHT) * 0.5f});
    _crystalCountText = balance.count;
    _crystallAnimator = balance.animator;

    // Second row: this level's badge, the stage dots on a track, the next level's badge.
    Platform::RectTransform& progress = Platform::UiFactory::CreateNode(engine, "Progress", root);
    progress.Place({0.5f, 1.0f}, {PROGRESS_WIDTH, BADGE}, {0, -row2});
    progress.SetPivot({0.5f, 1.0f});
    _progressRow = &progress.Object();
    Platform::Image& first = LevelBadge(engine, "FirstImage", progress.Object(), 0.0f, UiTheme::Accent(),
                                        Platform::Color::White(), _currentLevelText);
    // The pivot goes to the badge's outer edge, as does the end badge's below, so both lie inside
    // the row instead of straddling its ends.
    UiTheme::Rect(first.Object()).SetPivot({0.0f, 0.5f});
    Platform::Image& end = LevelBadge(engine, "EndImage", progress.Object(), 1.0f, UiTheme::Paper(),
                                      UiTheme::Ink(), _nextLevelText);
    UiTheme::Rect(end.Object()).SetPivot({1.0f, 0.5f});

    // Leaves a 28 unit gap beside each badge: 780 - 2 * (120 + 28) = 484. Across the row, the
    // badges take 0 to 120 and 660 to 780, and the track 148 to 632.
    const float trackWidth = PROGRESS_WIDTH - 2 * (BADGE + 28);
    Platform::Image& track = UiTheme::Card(engine, "Track", progress.Object(), Platform::Color(0, 0, 0, 0.3f),
                                           TRACK_HEIGHT * 0.5f);
    track.SetRaycastTarget(false);
    UiTheme::Rect(track.Object()).Place({0.5f, 0.5f}, {trackWidth, TRACK_HEIGHT});
    Platform::Image& line =
        UiTheme::Card(engine, "ProgressLine", progress.Object(), UiTheme::Accent(), TRACK_HEIGHT * 0.5f);
    line.SetRaycastTarget(false);
    auto& lineRect = UiTheme::Rect(line.Object());
    lineRect.Place({0.5f, 0.5f}, {trackWidth, TRACK_HEIGHT}, {-trackWidth * 0.5f, 0});
    // With the pivot on the left edge, the x of -242 is the track's left end, so a change of the
    // line's width moves only its right end.
    lineRect.SetPivot({0.0f, 0.5f});
    Platform::RectTransform& dots = Platform::UiFactory::CreateNode(engine, "DotsRoot", progress.Object());
    dots.Place({0.5f, 0.5f}, {trackWidth, ProgressDot::SIZE});
    ProgressController::Parts parts;
    parts.progressLine = &lineRect;
    parts.dotsRoot = &dots;
    parts.firstImage = &first;
    parts.endImage = &end;
    _progressController = &progress.Object().AddComponent<ProgressController>(_services, parts);

    // In its place on a bonus level: the title and the balls left.
    Platform::Image& bonus = UiTheme::Card(engine, "BonusText", root, UiTheme::Gold(), 55);
    bonus.SetRaycastTarget(false);
    auto& bonusRect = UiTheme::Rect(bonus.Object());
    bonusRect.Place({0.5f, 1.0f}, {560, 110}, {0, -row2});
    bonusRect.SetPivot({0.5f, 1.0f});
    Platform::Text& bonusLabel = UiTheme::KeyLabel(engine, "Label", bonus.Object(), _services.localisation,
                                                   "bonus_level", 60, UiTheme::Ink());
    UiTheme::Stretch(UiTheme::Rect(bonusLabel.Object()), 24, 8, 24, 8);
    _bonusText = &bonus.Object();
    _bonusController = &BonusBallsController::Create(engine, bonus.Object(), 3);
    auto& ballsRect = UiTheme::Rect(_bonusController->Object());
    // Anchored to the card's bottom edge with the pivot at its own top, the balls hang 24 units
    // below the card.
    ballsRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    ballsRect.SetPivot({0.5f, 1.0f});
    ballsRect.SetAnchoredPosition({0, -24});

    _skipByRewardedButton =
        &UiTheme::PillButton(engine, "SkipButton", root, "", UiTheme::Accent(), {280, 120}, 56);
    // The button is made with an empty caption; the localised text component with the key "skip"
    // is attached to its label, if it has one.
    if (auto* label = _skipByRewardedButton->Object().GetComponentInChildren<Platform::Text>(true))
        label->Object().AddComponent<LocalizedText>(_services.localisation, "skip");
    UiTheme::Rect(_skipByRewardedButton->Object()).Place({1, 1}, {280, 120}, {-m, -(row2 + BADGE + ROW_GAP)});
    UiTheme::Rect(_skipByRewardedButton->Object()).SetPivot({1, 1});
    _skip = &_skipByRewardedButton->Object().AddComponent<SkipByRewardedButton>(
        _services, SkipByRewardedButton::Parts{
                       _skipByRewardedButton, &_skipByRewardedButton->Object().AddComponent<Platform::CanvasGroup>()});
    // Starts hidden; OnOpening decides whether it is offered.
    _skipByRewardedButton->Object().SetActive(false);

    _menuButton->AddListener([this] { OpenMenu(); });
    // A restart need not reopen the bar, so the stage dots, the bonus balls and the bottom bar are
    // refreshed here. The handler captures this, so the panel has to outlive the connection.
    _restartButton->OnRestarted.Subscribe([this] {
        if (_services.levels) _progressController->Reset(_services.levels->StagesCount());
        UpdateBonusBalls();
        if (_services.panels) _services.panels->GetPanel<BottomPanel>().Refresh();
    });
}

void TopPanel::OnOpening() {
    Levels::LevelService* levels = _services.levels;
    const bool bonus = levels && levels->IsBonusLevel();

    // The tests run left to right: the availability callback is asked only after at least one
    // counted attempt, and an unset callback counts as unavailable, since calling an empty
    // std::function would throw.
    const bool skip =
        _services.flow && _services.flow->RealtimeAttempsCount() > 0 && _skipAvailable && _skipAvailable();
    _skip->Activate(skip);

    // Exactly one of the two is active. The choice is made only on opening; a level change while
    // the bar is open rewrites just the numbers.
    _progressRow->SetActive(!bonus);
    _bonusText->SetActive(bonus);
    if (bonus) _bonusController->Setup(levels->TryCount());

    // An open that interrupts the closing fade comes here again without OnClose: start afresh.
    _subscriptions.Clear();
    if (_services.crystals)
        _subscriptions.Add(_services.crystals->OnCrystalCollected, [this](std::int32_t balance) {
            _crystalCountText->SetText(std::to_string(balance));
            _crystallAnimator->SetTrigger("Collected");
        });
    if (_services.flow)
        _subscriptions.Add(_services.flow->OnLevelChange,
                           [this](const Levels::LevelEventArgs&) { WriteLevelNumbers(); });
    if (levels) _subscriptions.Add(levels->OnBallFired, [this] { UpdateBonusBalls(); });

    // Written directly because the subscription reports only later collections; without a crystal
    // service the balance reads 0.
    _crystalCountText->SetText(std::to_string(_services.crystals ? _services.crystals->CollectedCount() : 0));
    WriteLevelNumbers();
}

// The subscriptions last until here, so events that arrive during the closing fade still update
// the bar.
void TopPanel::OnClose() {
    DeactivateSkipButton();
    _subscriptions.Clear();
}

void TopPanel::DeactivateSkipButton() {
    _skip->Activate(false);
}

void TopPanel::WriteLevelNumbers() {
    // The level being played is one past those passed: 0 passed gives badges 1 and 2, 9 passed
    // gives 10 and 11. Without a flow service they read 1 and 2.
    const int passed = _services.flow ? _services.flow->LevelsPassed() : 0;
    _currentLevelText->SetText(std::to_string(passed + 1));
    _nextLevelText->SetText(std::to_string(passed + 2));
}

void TopPanel::UpdateBonusBalls() {
    Levels::LevelService* levels = _services.levels;
    if (!levels || !levels->IsBonusLevel()) return;
    // A try count of 0 is treated as one ball. With 3 tries and 1 ball fired, 2 are shown; with 0
    // tries and none fired, 1 is shown.
    const int tries = levels->TryCount() == 0 ? 1 : levels->TryCount();
    _bonusController->Setup(tries - levels->BallsFired());
}

void TopPanel::OpenMenu() {
    // Does nothing while the menu is already open, so repeated presses don't open it again.
    if (_services.panels && !_services.panels->IsOpen<MainPanel>()) _services.panels->Open<MainPanel>();
}

} // namespace Screens
