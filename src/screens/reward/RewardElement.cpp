/*
 * Takes one box from the preview of its prize through closing, gathering and return, and later
 * through its opening. Init resets the box and starts the Opening routine, which ends by raising
 * OnShuffled. PackWithReward stores the final prize and connects the button, whose taps go through
 * Clicked to OnClicked; Open then reveals the prize and raises OnOpen. Moves are tweens targeted
 * at the box, while fades are targeted at their canvas group, so a restart has to kill both kinds.
 */
#include "screens/reward/RewardElement.h"

#include "economy/BallItem.h"
#include "economy/BallReward.h"
#include "economy/RewardBase.h"
#include "platform/core/Engine.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/elements/UiBurst.h"
#include "screens/reward/BoxExplosion.h"
#include "sound/SoundManager.h"

#include <string>

namespace Screens::Reward {

using Platform::Vector2;
using Platform::Vector3;

// Column 1, row 1 is the origin, which is also where Opening gathers the boxes. Column 2, row 0
// gives (300, 300).
Vector2 RewardElement::PlaceOf(int column, int row) {
    // Row 0 at the top, as the boxes are counted.
    return {static_cast<float>(column - 1) * SPACING, static_cast<float>(1 - row) * SPACING};
}

void RewardElement::Awake() {
    if (_parts.boxDown) _parts.boxDown->Object().SetActive(false);
    if (_parts.boxUp) _parts.boxUp->Object().SetActive(false);
}

// Starts from the group's current alpha, so callers set the alpha first when they need a fixed
// start. A missing group is skipped.
void RewardElement::Fade(Platform::CanvasGroup* group, float to, float seconds, Platform::Ease ease) {
    if (!group) return;
    GetEngine()
        .Tweens()
        .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, to, seconds)
        .SetEase(ease)
        .SetTarget(Platform::TweenTarget{group, group->Object().Lifetime()});
}

// A null reward hides both the crystals and the ball, a ball shows its picture, and any other
// reward shows the crystals. The text comes from _crystalsCount, so Init and PackWithReward store
// the amount before calling this.
void RewardElement::ShowPrize(Economy::RewardBase* reward) {
    const Economy::BallReward* ball = reward ? reward->AsBall() : nullptr;
    if (_parts.crystals) _parts.crystals->SetActive(reward && !ball);
    if (_parts.crystalsText) _parts.crystalsText->SetText(std::to_string(_crystalsCount));
    if (_parts.ball) {
        _parts.ball->Object().SetActive(ball != nullptr);
        const Economy::BallItem* item = ball ? ball->BallItem() : nullptr;
        _parts.ball->SetTexture(item ? item->Image() : nullptr);
    }
}

// Drops the earlier listener before adding one, so repeated calls with true still give a single
// Clicked per tap. A _click of 0 means that no listener is held.
void RewardElement::Connect(bool on) {
    if (!_parts.clickButton) return;
    if (_click) _parts.clickButton->RemoveListener(_click);
    _click = on ? _parts.clickButton->AddListener([this] { Clicked(); }) : 0;
}

void RewardElement::Init(Economy::RewardBase* reward, int column, int row, std::int32_t amount,
                         Sound::SoundManager* sound) {
    _soundManager = sound;
    _crystalsCount = amount;
    _column = column;
    _row = row;
    _packed = false;
    isOpened = false;
    // A null reward is only logged: the box still plays its whole opening, with no prize in it.
    if (!reward) Platform::Log::Warning("reward is null");
    _reward = reward;
    Platform::TweenManager& tweens = GetEngine().Tweens();
    for (Platform::CanvasGroup* group : {_parts.boxDown, _parts.boxUp, _parts.prize, _parts.highlightImage})
        if (group) tweens.KillTweensOf(group);
    tweens.KillTweensOf(this);
    // The wobble is targeted at the lid's rect, so the kill calls above do not reach it.
    StopAnimation();
    if (_parts.boxDown) _parts.boxDown->Object().SetActive(false);
    if (_parts.boxUp) _parts.boxUp->Object().SetActive(false);
    ShowPrize(reward);
    if (_parts.prize) {
        _parts.prize->Object().SetActive(true);
        _parts.prize->SetAlpha(0.0f);
    }
    if (_parts.highlightImage) {
        _parts.highlightImage->Object().SetActive(false);
        _parts.highlightImage->SetAlpha(0.0f);
    }
    if (_parts.rect) _parts.rect->SetAnchoredPosition(PlaceOf(column, row));
    // The box stays invisible at zero scale until Opening grows it.
    GetTransform().SetLocalScale({0, 0, 1});
    Connect(false);
    if (_opening) StopRoutine(_opening);
    // In the three by three grid s runs from 0 (top left) to 4 (bottom right), and the delay
    // passed with it falls from 0.4 to 0 seconds.
    const float s = static_cast<float>(column + row);
    _opening = StartRoutine(Opening(s, (8.0f - 2.0f * s) * 0.05f));
}

Platform::Routine RewardElement::Opening(float s, float d) {
    Platform::Engine& engine = GetEngine();
    Platform::TweenManager& tweens = engine.Tweens();
    const Platform::TweenTarget owner{this, Object().Lifetime()};
    co_await Platform::WaitForSeconds{FIRST_WAIT + s * 0.1f};
    // The prize shows while the box grows in.
    Fade(_parts.prize, 1.0f, 1.5f);
    Platform::Transform* t = &GetTransform();
    tweens
        .To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, {1, 1, 1},
                     0.5f)
        .SetEase(Platform::Ease::OutBack)
        .SetTarget(owner);
    co_await Platform::WaitForSeconds{1.5f};
    // This evens out the staggered start: 0.1 * s + d is 0.4 for each box, so all nine light up
    // together, about 2.7 seconds after Init.
    co_await Platform::WaitForSeconds{d};
    if (_parts.highlightImage) {
        _parts.highlightImage->Object().SetActive(true);
        Fade(_parts.highlightImage, 0.6f, 0.25f);
    }
    // Using d again staggers the boxes anew: the top left one waits 0.65 seconds before its
    // highlight fades, the bottom right one 0.25, just the length of the fade in.
    co_await Platform::WaitForSeconds{0.25f + d};
    if (_parts.highlightImage) Fade(_parts.highlightImage, 0.0f, 0.25f);
    // The box closes over its prize: the lid from above, the bottom from below.
    for (auto [group, from] : {std::pair{_parts.boxUp, LID_DROP}, std::pair{_parts.boxDown, -LID_DROP}}) {
        if (!group) continue;
        auto* rect = group->Object().GetComponent<Platform::RectTransform>();
        group->Object().SetActive(true);
        group->SetAlpha(0.0f);
        // A half without a rect does not slide but still fades in.
        if (rect) {
            rect->SetAnchoredPosition({0, from});
            tweens
                .To<Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, {0, 0}, 0.6f)
                .SetEase(Platform::Ease::OutCirc)
                .SetTarget(owner);
        }
        Fade(group, 1.0f, 0.5f);
    }
    Fade(_parts.prize, 0.0f, 0.5f);
    // As long as the slide, the longest of the closing tweens.
    co_await Platform::WaitForSeconds{0.6f};
    if (_soundManager) {
        Sound::SoundManager* sound = _soundManager;
        const float delay = engine.Random().Range(0.0f, 0.5f);
        // The empty tween serves as a timer. Its random length spreads the closing sounds of the
        // boxes over half a second, and the wait below covers the longest delay.
        tweens.Float(0.0f, 1.0f, delay, [](float) {}).SetTarget(owner).OnComplete([sound] {
            sound->PlaySound("closeChest", 255);
        });
    }
    co_await Platform::WaitForSeconds{0.5f};
    // All nine meet in the middle of the grid, where the prizes change places unseen.
    if (Platform::RectTransform* rect = _parts.rect) {
        tweens
            .To<Vector2>([rect] { return rect->AnchoredPosition(); },
                         [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, {0, 0}, d + 0.5f)
            .SetEase(Platform::Ease::InOutQuad)
            .SetTarget(owner);
        StartAnimation();
        // The trip takes d + 0.5 seconds; the extra 0.2 is a pause in the middle before the box
        // heads back.
        co_await Platform::WaitForSeconds{d + 0.5f + 0.2f};
        tweens
            .To<Vector2>([rect] { return rect->AnchoredPosition(); },
                         [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, PlaceOf(_column, _row), 0.5f)
            .SetEase(Platform::Ease::OutQuad)
            .SetTarget(owner);
        co_await Platform::WaitForSeconds{0.5f};
    }
    // Cleared before the event, so that a listener calling Init does not make it stop the routine
    // that is still running. A box without a rect gets here sooner, having skipped the trip.
    _opening = 0;
    OnShuffled.Raise(*this);
}

// Activates the two halves but leaves their alpha alone, so it relies on Opening having faded them
// in.
void RewardElement::PackWithReward(Economy::RewardBase* reward, std::int32_t amount) {
    _crystalsCount = amount;
    _reward = reward;
    ShowPrize(reward);
    if (_parts.prize) {
        _parts.prize->Object().SetActive(false);
        _parts.prize->SetAlpha(0.0f);
    }
    if (_parts.boxDown) _parts.boxDown->Object().SetActive(true);
    if (_parts.boxUp) _parts.boxUp->Object().SetActive(true);
    isOpened = false;
    _packed = true;
    Connect(true);
}

// Clears isOpened, which is why Open sets that flag only after calling this.
void RewardElement::SetReward(Economy::RewardBase* reward) {
    _reward = reward;
    ShowPrize(reward);
    if (_parts.prize) {
        _parts.prize->Object().SetActive(false);
        _parts.prize->SetAlpha(0.0f);
    }
    Connect(false);
    if (_parts.highlightImage) _parts.highlightImage->Object().SetActive(true);
    isOpened = false;
}

void RewardElement::Clicked() {
    // MarkOpened also sets this flag, so further taps are dropped even before Open has run.
    if (!isOpened) OnClicked.Raise(*this);
}

void RewardElement::StartAnimation() {
    // Ends an earlier wobble, including one that StopAnimation merely paused, so that two never
    // move the lid at once.
    _shakeAnimation.Kill();
    Platform::CanvasGroup* lid = _parts.boxUp;
    auto* rect = lid ? lid->Object().GetComponent<Platform::RectTransform>() : nullptr;
    if (!rect) return;
    // The lid wobbles from side to side (the interface draws no turn).
    _shakeAnimation = GetEngine()
                          .Tweens()
                          .Punch(
                              [rect] {
                                  const Vector2 p = rect->AnchoredPosition();
                                  return Vector3{p.x, p.y, 0};
                              },
                              [rect](Vector3 p) {
                                  rect->SetAnchoredPosition({p.x, p.y});
                              },
                              {12, 0, 0}, 6.0f, 1, 1.0f)
                          .SetLoops(-1)
                          .SetTarget(Platform::TweenTarget{rect, rect->Object().Lifetime()});
}

void RewardElement::StopAnimation() {
    if (!_shakeAnimation.IsActive()) return;
    // Rewinding brings the lid back to where the wobble began; a pause alone would leave it off to
    // one side.
    _shakeAnimation.Rewind();
    _shakeAnimation.Pause();
}

// A null forced reward keeps the prize already packed.
Platform::Routine RewardElement::Open(Economy::RewardBase* forced) {
    if (forced) SetReward(forced);
    isOpened = true;
    Connect(false);
    if (_soundManager) _soundManager->PlaySound("crate", 255);
    if (_parts.explosion) _parts.explosion->Explode();
    if (_parts.boxDown) _parts.boxDown->Object().SetActive(false);
    if (_parts.boxUp) _parts.boxUp->Object().SetActive(false);
    if (_parts.prize) {
        _parts.prize->Object().SetActive(true);
        _parts.prize->SetAlpha(0.0f);
    }
    Fade(_parts.prize, 1.0f, OPEN_FADE);
    if (_parts.highlightImage) {
        _parts.highlightImage->Object().SetActive(true);
        _parts.highlightImage->SetAlpha(0.0f);
    }
    Fade(_parts.highlightImage, 1.0f, OPEN_FADE);
    // Matches the fades, so the sound, the burst and OnOpen come once the prize is fully visible.
    co_await Platform::WaitForSeconds{OPEN_FADE};
    if (_soundManager) _soundManager->PlaySound("purchase", 255);
    if (_parts.particles) _parts.particles->Play();
    OnOpen.Raise(*this, _reward);
}

} // namespace Screens::Reward
