/*
 * Turns a ball template into a ball ready for play: instantiate it, find its ClickBall, place it,
 * then hand over the collaborators held in _deps. Given a stage, it also connects the moon and sun
 * behaviours found on the object or below it.
 */
#include "ball/ClickBallFactory.h"

#include "ball/ClickBall.h"
#include "ball/behaviours/LooseMoon.h"
#include "ball/behaviours/SunHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"

namespace Ball {

ClickBall* ClickBallFactory::Create(const Platform::ObjectTemplate& ballTemplate, Platform::Vector3 position,
                                    Platform::SceneObject* parent, IBallStage* stage) {
    Platform::SceneObject& o = ballTemplate.Instantiate(_engine, parent);
    ClickBall* ball = o.GetComponent<ClickBall>();
    if (!ball) {
        Platform::Log::Warning("ball template " + ballTemplate.Name() + " has no ClickBall; it is not used");
        // The instance already exists under the parent here, so returning null alone would leave
        // an unusable object in the scene.
        _engine.DestroyImmediate(o);
        return nullptr;
    }
    o.GetTransform().SetPosition(position);
    ball->Init(_deps.indicator, _deps.camService, _deps.settings, _deps.camera, _deps.soundManager,
               _deps.haptics);
    if (stage) {
        for (Behaviours::LooseMoon* moon : o.GetComponentsInChildren<Behaviours::LooseMoon>(true))
            moon->Init(*stage);
        for (Behaviours::SunHelper* sun : o.GetComponentsInChildren<Behaviours::SunHelper>(true))
            sun->Init(*stage, _deps.camera);
    }
    return ball;
}

} // namespace Ball
