#pragma once

#include "ball/behaviours/FadeInHelper.h"

namespace Ball::Behaviours {

// No entrance of its own: at launch it only shows its mesh at the show colour and puts the mesh back at
// its rest place. Both are given on the component: the mesh's material and its rest position, which is
// taken relative to the ball (a world position authored on a template would throw the mesh to wherever
// that point lies when the ball stands elsewhere).
class VolleyJumper : public FadeInHelper {
public:
    // The mesh's place under the ball when it rests.
    void SetStartPosition(Platform::Vector3 localPosition) { _startpos = localPosition; }
    void Awake() override;

protected:
    bool HasFirstFrame() const override { return false; }
    void Restore() override;
};

} // namespace Ball::Behaviours
