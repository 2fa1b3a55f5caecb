#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Platform {

// Directional light shining along its object's forward. The frame uses the first enabled one.
class Light : public Component {
public:
    enum class Shadows { None, Hard, Soft };

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i > 0.0f ? i : 0.0f; }
    Shadows GetShadows() const { return _shadows; }
    void SetShadows(Shadows s) { _shadows = s; }
    // How dark shadowed parts get: 0 none, 1 only ambient left.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s);
    // The way the light travels (world space).
    Vector3 Direction() const;

    // The engine's first enabled light, or null.
    static Light* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    Shadows _shadows = Shadows::Soft;
    float _shadowStrength = 0.75f;
};

} // namespace Platform
