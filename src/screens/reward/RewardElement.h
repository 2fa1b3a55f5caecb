#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform
namespace Economy {
class RewardBase;
}
namespace Sound {
class SoundManager;
}

namespace Screens::Elements {
class UiBurst;
}

namespace Screens::Reward {

class BoxExplosion;

// One box of the reward chest. It shows its prize, closes over it, joins the others in the middle
// of the grid and goes back to its place (the chest re-packs the prizes meanwhile), then opens when
// tapped while a key is left.
class RewardElement : public Platform::Component {
public:
    static constexpr float SPACING = 300.0f; // canvas units between the boxes' centres
    static constexpr float LID_DROP = 80.0f; // where the lid and the bottom come from as the box closes
    static constexpr float FIRST_WAIT = 0.8f;
    static constexpr float OPEN_FADE = 0.5f;

    struct Parts {
        Platform::RectTransform* rect = nullptr;   // the box, placed in the grid
        Platform::CanvasGroup* boxDown = nullptr;  // the bottom
        Platform::CanvasGroup* boxUp = nullptr;    // the lid
        Platform::CanvasGroup* prize = nullptr;    // the shown prize (crystals or a ball)
        Platform::SceneObject* crystals = nullptr; // the crystal glyph with its amount
        Platform::Text* crystalsText = nullptr;
        Platform::RawImage* ball = nullptr; // the ball's picture
        Platform::CanvasGroup* highlightImage = nullptr;
        Elements::UiBurst* particles = nullptr;
        Platform::Button* clickButton = nullptr;
        BoxExplosion* explosion = nullptr;
    };

    explicit RewardElement(Parts parts) : _parts(parts) {}

    void Awake() override;

    // The opening animation, from the prize shown to the box back at its place after the shuffle.
    void Init(Economy::RewardBase* reward, int column, int row, std::int32_t amount,
              Sound::SoundManager* sound);
    // The prize the box really holds after the shuffle; the box takes taps from now on.
    void PackWithReward(Economy::RewardBase* reward, std::int32_t amount);
    // Another prize in the box, its amount kept (the first chest's forced ball); no more taps.
    void SetReward(Economy::RewardBase* reward);
    void Clicked();
    void StartAnimation();
    void StopAnimation();
    // The box bursts open and shows its prize; `paid` runs once it is shown (the prize was given by then).
    Platform::Routine Open(Economy::RewardBase* forced);
    // Marks the box as being opened (a tap took a key), before its opening runs.
    void MarkOpened() { isOpened = true; }

    bool IsOpened() const { return isOpened; }
    bool IsPacked() const { return _packed; }
    int Column() const { return _column; }
    int Row() const { return _row; }
    std::int32_t CrystalsCount() const { return _crystalsCount; }
    Economy::RewardBase* Reward() const { return _reward; }
    const Parts& GetParts() const { return _parts; }
    // The rest place in the grid, from its column and row.
    static Platform::Vector2 PlaceOf(int column, int row);

    Platform::Event<RewardElement&, Economy::RewardBase*> OnOpen;
    Platform::Event<RewardElement&> OnClicked;
    Platform::Event<RewardElement&> OnShuffled;

private:
    Platform::Routine Opening(float s, float d);
    void ShowPrize(Economy::RewardBase* reward);
    void Fade(Platform::CanvasGroup* group, float to, float seconds,
              Platform::Ease ease = Platform::Ease::Linear);
    void Connect(bool on);

    Parts _parts;
    Economy::RewardBase* _reward = nullptr;
    Sound::SoundManager* _soundManager = nullptr;
    bool isOpened = false;
    bool _packed = false;
    int _column = 0;
    int _row = 0;
    std::int32_t _crystalsCount = 0;
    Platform::RoutineHandle _opening = 0;
    Platform::Subscription _click = 0;
    Platform::Tween _shakeAnimation;
};

} // namespace Screens::Reward
