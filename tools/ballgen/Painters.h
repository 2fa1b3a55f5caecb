#pragma once

#include "Paint.h"

#include <string>
#include <vector>

namespace BallGen {

// One picture: a sphere's surface unrolled (u round the vertical from +x towards +z, v from the north
// pole down), or a flat picture (rings, icons) painted on its plain u and v.
struct Picture {
    std::string name; // file name without ".png"
    int width, height;
    bool sphere;
    Rgba (*paint)(Dir direction, float u, float v);
};

const std::vector<Picture>& Pictures();

// RGBA8 rows from the top.
std::vector<std::uint8_t> PaintPicture(const Picture& picture);

} // namespace BallGen
