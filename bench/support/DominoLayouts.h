#pragma once
// Domino layouts the benchmarks lay out: a straight row and a serpentine.

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchSupport {

struct Placement {
    float x, z, angle; // angle about +y in degrees; a domino falls along its own +x
};

inline std::vector<Placement> Row(int n, float spacing) {
    std::vector<Placement> v;
    for (int i = 0; i < n; ++i)
        v.push_back({static_cast<float>(i) * spacing, 0.0f, 0.0f});
    return v;
}

// Straight runs along ±x joined by half-circle turns, one domino every `spacing` of path length.
inline std::vector<Placement> Serpentine(int n, float spacing, int perRun, float turnRadius) {
    std::vector<Placement> v;
    const float RUN_LENGTH = static_cast<float>(perRun - 1) * spacing;
    const int TURN_COUNT = std::max(2, static_cast<int>(std::lround(3.14159265f * turnRadius / spacing)));
    float z = 0.0f;
    for (int run = 0; static_cast<int>(v.size()) < n; ++run) {
        const bool forward = run % 2 == 0;
        for (int i = 0; i < perRun && static_cast<int>(v.size()) < n; ++i) {
            const float x =
                forward ? static_cast<float>(i) * spacing : RUN_LENGTH - static_cast<float>(i) * spacing;
            v.push_back({x, z, forward ? 0.0f : 180.0f});
        }
        // Turn about the centre beyond the run's end, towards +z.
        const float cx = forward ? RUN_LENGTH : 0.0f, cz = z + turnRadius;
        for (int k = 1; k < TURN_COUNT && static_cast<int>(v.size()) < n; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(TURN_COUNT); // 0..π
            const float px = cx + (forward ? 1.0f : -1.0f) * turnRadius * std::sin(a);
            const float pz = cz - turnRadius * std::cos(a);
            const float tx = (forward ? 1.0f : -1.0f) * std::cos(a), tz = std::sin(a);
            v.push_back({px, pz, std::atan2(-tz, tx) * 57.2957795f});
        }
        z += 2.0f * turnRadius;
    }
    return v;
}

} // namespace BenchSupport
