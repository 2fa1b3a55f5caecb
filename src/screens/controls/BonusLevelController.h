#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace Platform {
class Image;
class RectTransform;
class SceneObject;
} // namespace Platform

namespace Screens::Controls {

class BonusLevelElement;

// The path to the next bonus level on the victory screen: numbered circles from the last bonus level
// to the next one (drawn as a present), joined by dots, and a pin that jumps from the level just won
// to the next one. A long path keeps the won level, the next two, a "..." and the last two circles.
class BonusLevelController : public Platform::Component {
public:
    struct Parts {
        Platform::RectTransform* row = nullptr; // lays circles and dots out in creation order
        Platform::RectTransform* pin = nullptr;
        // Make one circle or one connecting dot under the row (the templates).
        std::function<BonusLevelElement&(Platform::SceneObject& row)> elementOrigin;
        std::function<Platform::Image&(Platform::SceneObject& row)> dotOrigin;
    };
    static constexpr int POINTS_STAYS = 6;
    static constexpr float PIN_JUMP_HEIGHT = 100.0f;
    static constexpr float PIN_JUMP_SECONDS = 1.5f;
    static constexpr float PIN_BOB = 10.0f;
    static constexpr float PIN_BOB_SECONDS = 0.6f;

    explicit BonusLevelController(Parts parts) : _parts(std::move(parts)) {}

    // currentLevel: levels passed (the won level's number - 1); from, count: the ordinary levels back
    // to the last bonus level and on to the next one, the won level counted in both.
    void Setup(int currentLevel, int from, int count, bool isBonus);
    void Clear();
    void CorrectPoints(int pointsStays, int currentLevel);
    bool IsOnSolidLine(int pointsStays, int currentLevel) const;
    void HideNotNedeed(int /*count*/) {}
    int LastLevelNumber() const;

    const std::vector<BonusLevelElement*>& Elements() const { return _elements; }
    const std::vector<Platform::Image*>& Dots() const { return _dots; }
    // The circles the pin jumps between (null until it has), for checking where it went.
    const BonusLevelElement* PinFrom() const { return _pinFrom; }
    const BonusLevelElement* PinTarget() const { return _pinTarget; }

    void OnDestroy() override;

private:
    Platform::Routine MovePin();
    void StopPin();
    // The pin's place over a circle, in the pin's parent frame.
    Platform::Vector3 PinPlaceOver(const BonusLevelElement& element) const;

    Parts _parts;
    std::vector<BonusLevelElement*> _elements;
    std::vector<Platform::Image*> _dots;
    Platform::Tween _pinMoveUpDown;
    Platform::Tween _pinJump;
    Platform::RoutineHandle _movePin = 0;
    const BonusLevelElement* _pinFrom = nullptr;
    const BonusLevelElement* _pinTarget = nullptr;
};

} // namespace Screens::Controls
