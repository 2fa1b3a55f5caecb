#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "screens/elements/Subscriptions.h"

#include <vector>

namespace Platform {
class Image;
class RectTransform;
class SceneObject;
} // namespace Platform

namespace Screens {
struct ScreenServices;
} // namespace Screens

namespace Screens::Controls {

class ProgressDot;

// The stages of the level on the top bar: one dot per stage, the current one highlighted, and a line
// that grows from the first dot to it. Dots are made when a level has more stages than any before
// and kept (hidden) when it has fewer.
class ProgressController : public Platform::Component {
public:
    struct Parts {
        Platform::RectTransform* progressLine = nullptr; // scaled along x from 0 to 1, pivot on its left
        Platform::RectTransform* dotsRoot = nullptr;     // the row the dots are spread over
        Platform::Image* firstImage = nullptr;           // the badges at both ends of the row
        Platform::Image* endImage = nullptr;
    };
    // The line stops this far short of the current dot's centre, under the dot.
    static constexpr float LINE_END_INSET = 16.0f;
    static constexpr float WAIT_FOR_ROW_SECONDS = 3.0f;

    // Follows the level and stage changes of the game flow from now on.
    ProgressController(ScreenServices& services, const Parts& parts);

    void Awake() override;
    void OnDestroy() override;

    void Reset(int stageCount);
    void SelectStage(int stage);

    const std::vector<ProgressDot*>& Dots() const { return _dots; }
    int ShownDots() const { return _shown; }
    // Where the current stage's dot is, in canvas units (the lost-stage marker goes there).
    Platform::Vector2 ActiveDotPosition() const { return _activeDotPos; }
    float InitialWidth() const { return _initialWidth; }

private:
    void SpreadDots();
    void MoveLineToStage(int stage);
    Platform::Routine MoveLineWhenLaidOut();

    ScreenServices& _services;
    Parts _parts;
    std::vector<ProgressDot*> _dots;
    int _shown = 0;
    float _initialWidth = 0.0f;
    Platform::Vector2 _activeDotPos;
    Platform::RoutineHandle _wait = 0;
    Elements::Subscriptions _subscriptions;
};

} // namespace Screens::Controls
