#pragma once

#include <vector>

namespace Platform {

class Engine;
class Camera;
class Light;
class Sky;
class MeshRenderer;

struct DemoSceneOptions {
    // Up to 60 stand in an S-curve; more stand in rows of 80 on a table made deep enough for them, seen
    // from further back.
    int dominoCount = 60;
    // The ball, a crystal, a key and a bomb beside the dominoes.
    bool showPieces = true;
};

struct DemoScene {
    Camera* camera = nullptr;
    Light* light = nullptr;
    Sky* sky = nullptr;
    MeshRenderer* table = nullptr;
    MeshRenderer* ball = nullptr;
    std::vector<MeshRenderer*> dominoes;
};

// A stage to look at: the table (24 x 1 x 8, deeper for a field; long axis x, top at y = -0.5), coloured
// dominoes standing on it (pivots at y = 0), the ball near the table's +x end, and a camera behind and above
// the ball looking down the table towards -x; warm light with soft shadows under a pastel sky.
DemoScene BuildDemoScene(Engine& engine, const DemoSceneOptions& options);
inline DemoScene BuildDemoScene(Engine& engine) {
    return BuildDemoScene(engine, DemoSceneOptions{});
}

} // namespace Platform
