#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Mesh;
class Material;

// Per-instance attributes of an instanced draw: model matrix (column-major), colour and emission.
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};

// Vertex of the camera-facing geometry built on the CPU (lines, trails, particles).
struct DynamicVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// One draw: either instances of a mesh or a run of dynamic triangles.
struct DrawItem {
    const Mesh* mesh = nullptr; // null: dynamic triangles
    const Material* material = nullptr;
    const Mesh* shadowMesh = nullptr; // what the instances draw into the shadow map
    std::uint32_t first = 0;          // first instance, or first dynamic vertex
    std::uint32_t count = 0;          // instances, or dynamic vertices (a multiple of 3)
    bool castShadows = true;
    bool receiveShadows = true;
};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

struct ViewData {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward;
    float pixelHeight = 960.0f; // the screen's height in pixels
    CameraClear clear = CameraClear::Skybox;
    Color background{0.19f, 0.3f, 0.47f, 1.0f};
};

struct LightData {
    bool present = false;
    Vector3 direction{0, -1, 0}; // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = false;
    float shadowStrength = 1.0f;
    bool softShadows = true;
};

// Everything one camera's pass needs, already sorted: opaque items grouped into instanced draws, then
// transparent ones back to front. Its buffers are kept between frames.
class RenderFrame {
public:
    void Reset();

    bool hasCamera = false;
    ViewData view;
    LightData light;
    Color ambient{0.5f, 0.5f, 0.5f, 1.0f};
    const Material* sky = nullptr;
    // World box round everything that casts or receives shadows (the light's shadow volume).
    Bounds shadowBounds;
    bool hasShadowBounds = false;

    std::vector<InstanceData> instances;
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<DrawItem> items; // in draw order

    std::uint32_t ShadowCasterCount() const;
};

} // namespace Platform
