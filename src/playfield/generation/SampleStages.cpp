#include "playfield/generation/SampleStages.h"

#include "platform/core/Mathf.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/generation/EditingSession.h"

#include <cmath>

namespace Playfield::Generation {

using Platform::Color;
using Platform::Vector3;

namespace {

// A bright rainbow along t in [0, 1].
Color Rainbow(float t) {
    static const Color stops[] = {Color::FromHex(0xFF5E57), Color::FromHex(0xFFA94D),
                                  Color::FromHex(0xFFD43B), Color::FromHex(0x69DB7C),
                                  Color::FromHex(0x4DABF7), Color::FromHex(0x9775FA)};
    const float x = Platform::Mathf::Clamp01(t) * 5.0f;
    const int i = static_cast<int>(std::floor(x));
    if (i >= 5) return stops[5];
    return Color::Lerp(stops[i], stops[i + 1], x - static_cast<float>(i));
}

// Heading (degrees about +y) that turns a domino's local +x towards (dx, dz): pushed along -x as a
// ball would push it, it falls the other way.
float Heading(float dx, float dz) {
    return std::atan2(-dz, dx) * Platform::Mathf::RAD_TO_DEG;
}

std::string Row(EditingSession& s) {
    GameGrid& grid = s.NewGrid(3);
    const int n = 30;
    for (int i = 0; i < n; ++i) {
        Cell& c = grid.AddDomino({6.0f - 0.5f * static_cast<float>(i), 0.0f, 0.0f}, 0.0f);
        c.SetColor(Rainbow(static_cast<float>(i) / (n - 1)), false);
    }
    return grid.Serialize();
}

std::string Curve(EditingSession& s) {
    GameGrid& grid = s.NewGrid(3);
    // An S through the table: x runs from 7 to -9 while z swings by a sine of amplitude 2.2.
    const float x0 = 7.0f, x1 = -9.0f, amplitude = 2.2f, step = 0.5f;
    auto point = [&](float t) {
        return Vector3{x0 + (x1 - x0) * t, 0.0f, amplitude * std::sin(t * 2.0f * Platform::Mathf::PI)};
    };
    float t = 0.0f;
    std::vector<Vector3> placed;
    Vector3 last = point(0.0f);
    placed.push_back(last);
    while (t < 1.0f) {
        // Walk along the curve in small parameter steps until the chord reaches one domino step.
        float u = t;
        Vector3 p = last;
        while (u < 1.0f && Vector3::Distance(p, last) < step) {
            u += 0.0005f;
            p = point(u);
        }
        if (u >= 1.0f) break;
        placed.push_back(p);
        last = p;
        t = u;
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const Vector3 a = placed[i > 0 ? i - 1 : 0], b = placed[i + 1 < placed.size() ? i + 1 : i];
        Cell& c = grid.AddDomino({placed[i].x, placed[i].z, 0.0f}, Heading(a.x - b.x, a.z - b.z));
        c.SetColor(Rainbow(static_cast<float>(i) / static_cast<float>(placed.size() - 1)), false);
    }
    return grid.Serialize();
}

std::string Block(EditingSession& s) {
    GameGrid& grid = s.NewGrid(2);
    // Five lanes of eight, so a ball down the middle topples all of them through their neighbours.
    for (int lane = 0; lane < 5; ++lane)
        for (int i = 0; i < 8; ++i) {
            const float z = (static_cast<float>(lane) - 2.0f) * 0.55f;
            Cell& c = grid.AddDomino({4.0f - 0.5f * static_cast<float>(i), z, 0.0f}, 0.0f);
            c.SetColor(lane % 2 == 0 ? Color::FromHex(0x4DABF7) : Color::FromHex(0xFFD43B), false);
            c.SetColorAfterFall(lane == 2);
        }
    for (int k = 0; k < 5; ++k)
        grid.AddCrystal({-1.0f - 0.9f * static_cast<float>(k), 0.1f, (k % 2 == 0 ? 1.0f : -1.0f) * 1.4f},
                        Color::FromHex(0x66D9E8));
    s.AddObstacle(grid, "Wall", {-7.5f, 0.1f, 0.0f}, Platform::Quaternion::Identity());
    s.AddGuide(grid, {{9.0f, 0.0f, 0.0f}, {4.5f, 0.0f, 0.0f}});
    return grid.Serialize();
}

} // namespace

std::vector<SampleStage> BuildSampleStages() {
    EditingSession s;
    return {{"row30.json", Row(s)}, {"curve.json", Curve(s)}, {"block.json", Block(s)}};
}

} // namespace Playfield::Generation
