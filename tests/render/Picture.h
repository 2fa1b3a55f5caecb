#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The last drawn frame read back, to look at pixels where the camera puts things.
struct Picture {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

    bool Grab(Platform::GlRenderBackend& backend) { return backend.ReadPixels(pixels, width, height); }
    // x from the left, y from the top; points off the picture read as black.
    Platform::Color At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Platform::Color::Black();
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    Platform::Color At(Platform::Vector2 topLeft) const {
        return At(static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)));
    }
};

// Sum of the channels' differences, 0 to 3.
inline float ColourDistance(Platform::Color a, Platform::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}
