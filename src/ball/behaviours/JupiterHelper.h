#pragma once

#include "ball/behaviours/FadeInHelper.h"

namespace Ball::Behaviours {

// A giant's entrance: the planet and its atmosphere appear three times their size and shrink together
// to their own over two seconds. The planet is shown a little darker than its material.
class JupiterHelper : public FadeInHelper {
public:
    static constexpr float SHRINK_SECONDS = 2.0f;

    JupiterHelper() { _showColor = Platform::Color{0.57f, 0.57f, 0.57f, 1.0f}; }
    void SetAtmosphere(Platform::Transform* t) { atmosphere = t; }
    Platform::Vector3 StartScale() const { return _startScale; }

protected:
    bool ResetOnDrag() const override { return true; }
    void Remember() override;
    void Entrance() override;
    void Restore() override;
    void KillOwn() override { _scaleSequence.Kill(); }

private:
    Platform::Transform* atmosphere = nullptr;
    Platform::Sequence _scaleSequence;
    Platform::Vector3 _startScale{1, 1, 1};
    Platform::Vector3 _bigScale{3, 3, 3};
};

} // namespace Ball::Behaviours
