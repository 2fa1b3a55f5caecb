/*
 * Shows a level's stages as a row of dots, with a line stretched to the current one. A level
 * change rebuilds the row through Reset, and a stage change goes through SelectStage. Dots are
 * pooled: _dots only grows, and its first _shown entries are in use. The line's length is a
 * fraction of the row's width, so after a Reset it stays at zero until a routine finds the row
 * laid out or gives up waiting.
 */
#include "screens/controls/ProgressController.h"

#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenServices.h"
#include "screens/controls/ProgressDot.h"

#include <algorithm>
#include <cmath>

namespace Screens::Controls {

ProgressController::ProgressController(ScreenServices& services, const Parts& parts)
    : _services(services), _parts(parts) {
    if (Levels::GameFlowService* flow = _services.flow) {
        _subscriptions.Add(flow->OnLevelChange, [this](const Levels::LevelEventArgs&) {
            Reset(_services.levels ? _services.levels->StagesCount() : 0);
        });
        _subscriptions.Add(flow->OnStageChange, [this](const Levels::LevelEventArgs&) {
            SelectStage(_services.levels ? _services.levels->CurrentStage() : 0);
        });
    }
}

void ProgressController::Awake() {
    Reset(_services.levels ? _services.levels->StagesCount() : 0);
    _initialWidth = std::abs(_parts.progressLine->Width());
}

void ProgressController::OnDestroy() {
    // The handlers capture this, so they must not outlive the component.
    _subscriptions.Clear();
}

void ProgressController::Reset(int stageCount) {
    stageCount = std::max(stageCount, 0);
    // A tween still running on the line could overwrite the zero scale set below.
    GetEngine().Tweens().KillTweensOf(_parts.progressLine);
    // Goes through the whole pool, not just the dots in use: when 5 stages are followed by 3, the
    // last two dots stay hidden.
    for (ProgressDot* dot : _dots) {
        dot->Unselect(false);
        dot->Object().SetActive(false);
    }
    while (static_cast<int>(_dots.size()) < stageCount)
        _dots.push_back(&ProgressDot::Create(GetEngine(), _parts.dotsRoot->Object()));
    for (int i = 0; i < stageCount; ++i)
        _dots[static_cast<std::size_t>(i)]->Object().SetActive(true);
    _shown = stageCount;
    SpreadDots();
    _parts.progressLine->SetLocalScale({0.0f, 1.0f});
    // A Reset during an earlier wait replaces it, so two routines never compete for the line.
    if (_wait) StopRoutine(_wait);
    _wait = StartRoutine(MoveLineWhenLaidOut());
    if (_shown > 0) _dots.front()->Select(false);
}

void ProgressController::SpreadDots() {
    // The row keeps its width; the dots sit at even steps from its left end to its right end (one
    // dot alone at the left end), so the line can run from the first dot to any other.
    const float width = _parts.dotsRoot->Width();
    // The anchors below are the top left corner, so down is negative and half the height centres
    // the dots vertically.
    const float y = -_parts.dotsRoot->Height() * 0.5f;
    for (int i = 0; i < _shown; ++i) {
        Platform::RectTransform& rect =
            *_dots[static_cast<std::size_t>(i)]->Object().GetComponent<Platform::RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({ProgressDot::SIZE, ProgressDot::SIZE});
        // If the row were 320 wide and a dot 20, four dots would get a step of 100 and centres at
        // 10, 110, 210 and 310. The check for more than one dot avoids dividing by zero.
        const float step = _shown > 1 ? (width - ProgressDot::SIZE) / static_cast<float>(_shown - 1) : 0.0f;
        const float x = ProgressDot::SIZE * 0.5f + step * static_cast<float>(i);
        rect.SetAnchoredPosition({x, y});
    }
}

Platform::Routine ProgressController::MoveLineWhenLaidOut() {
    const double until = GetEngine().GetTime().time + WAIT_FOR_ROW_SECONDS;
    Platform::RectTransform* row = _parts.dotsRoot;
    Platform::Engine* engine = &GetEngine();
    // The deadline ends the wait even if the row never gets a width.
    Platform::WaitUntil laidOut{
        [row, engine, until] { return row->Width() >= 0.01f || engine->GetTime().time >= until; }};
    co_await std::move(laidOut);
    _wait = 0;
    if (_shown > 0) MoveLineToStage(0);
}

void ProgressController::SelectStage(int stage) {
    Platform::Log::Dev("Set stage");
    // A stage outside the row leaves the present selection and line as they are.
    if (stage < 0 || stage >= _shown) return;
    for (int i = 0; i < _shown; ++i) {
        ProgressDot& dot = *_dots[static_cast<std::size_t>(i)];
        if (i == stage) {
            dot.Select(true);
            _activeDotPos = dot.Object().GetComponent<Platform::RectTransform>()->CanvasRect().Center();
        } else {
            dot.Unselect(true);
        }
    }
    MoveLineToStage(stage);
}

void ProgressController::MoveLineToStage(int stage) {
    if (stage < 0 || stage >= _shown) return;
    Platform::RectTransform& dot =
        *_dots[static_cast<std::size_t>(stage)]->Object().GetComponent<Platform::RectTransform>();
    // Taking a width of 320 and an inset of 10, a dot at 110 gives (110 - 10) / 320 = 0.3125.
    float x = (dot.AnchoredPosition().x - LINE_END_INSET) / _parts.dotsRoot->Width();
    // A row without width makes the quotient infinite or NaN. This has to precede the clamp, which
    // would turn positive infinity into a full line and let NaN through.
    if (!std::isfinite(x)) x = 0.0f;
    x = std::clamp(x, 0.0f, 1.0f);
    _parts.progressLine->SetLocalScale({x, 1.0f});
    _activeDotPos = dot.CanvasRect().Center();
}

} // namespace Screens::Controls
