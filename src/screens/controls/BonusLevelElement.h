#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Image;
class Text;
class SceneObject;
} // namespace Platform

namespace Screens::Controls {

// One circle of the bonus path: a level number in a ring, or the present that stands for the bonus
// level, or the "..." that stands for the levels left out of a long path.
class BonusLevelElement : public Platform::Component {
public:
    struct Parts {
        Platform::Text* bonusText = nullptr;
        Platform::Image* roundImage = nullptr;
        Platform::SceneObject* presentImage = nullptr;
    };
    static constexpr float PASSED_ALPHA = 0.2f;
    static constexpr float FADE_SECONDS = 4.0f;

    explicit BonusLevelElement(const Parts& parts) : _parts(parts) {}

    void Setup(int levelNumber, bool isCurrent, bool isBonus, bool isPassed);
    void ConvertToThreeDots();
    // The ring turns white and fades to the passed look.
    void Fade();

    bool IsCurrent() const { return _isCurrent; }
    int LevelNumber() const { return _levelNumber; }
    bool IsBonus() const { return _isBonus; }
    bool IsPassed() const { return _isPassed; }
    bool IsThreeDots() const { return _isThreeDots; }
    const Parts& GetParts() const { return _parts; }

private:
    Parts _parts;
    bool _isCurrent = false;
    int _levelNumber = 0;
    bool _isBonus = false;
    bool _isPassed = false;
    bool _isThreeDots = false;
    Platform::Tween _fade;
};

} // namespace Screens::Controls
