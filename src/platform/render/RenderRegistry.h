#pragma once

#include <vector>

namespace Platform {

class Camera;
class Light;
class RenderComponent;

// The enabled cameras, lights and renderers of one engine (its RenderContext), kept up to date by the
// components' own OnEnable/OnDisable, so a frame never has to walk the scene. Main thread only.
class RenderRegistry {
public:
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(RenderComponent* r);
    void Remove(RenderComponent* r);

    // In the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Light*>& Lights() const { return _lights; }
    // Unordered (removal swaps the last one in).
    const std::vector<RenderComponent*>& Renderers() const { return _renderers; }

private:
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<RenderComponent*> _renderers;
};

} // namespace Platform
