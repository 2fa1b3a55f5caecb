#pragma once

#include <vector>

namespace Platform {
class Engine;
class Camera;
class Light;
class Sky;
class MeshRenderer;
} // namespace Platform

namespace App {

struct DemoSceneOptions {
    // Up to 60 stand in an S-curve; more fill serpentine rows.
    int dominoCount = 60;
    // The ball, a crystal, a key and a bomb beside the dominoes.
    bool showPieces = true;
};

struct DemoScene {
    Platform::Camera* camera = nullptr;
    Platform::Light* light = nullptr;
    Platform::Sky* sky = nullptr;
    Platform::MeshRenderer* table = nullptr;
    Platform::MeshRenderer* ball = nullptr;
    std::vector<Platform::MeshRenderer*> dominoes;
};

// A stage to look at, built from the game's piece meshes without the game (the renderer's tests and
// benchmarks draw it): the table (24 x 1 x 8, long axis x, top at y = -0.5), coloured dominoes standing on
// it (pivots at y = 0), the ball near the table's +x end, and a camera behind and above the ball looking
// down the table towards -x; warm light with soft shadows under a pastel sky.
DemoScene BuildDemoScene(Platform::Engine& engine, const DemoSceneOptions& options);
inline DemoScene BuildDemoScene(Platform::Engine& engine) {
    return BuildDemoScene(engine, DemoSceneOptions{});
}

} // namespace App
