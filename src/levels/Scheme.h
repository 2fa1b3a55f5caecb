#pragma once

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace Levels {

// The look of a level: the sky, the scene light, the aim's colour and which table and obstacle
// variants its stages are built with. Read from assets/records/schemes/<name>.json.
struct Scheme {
    std::string name;
    // The sky picture, and the file it came from (relative to assets/textures/).
    std::shared_ptr<Platform::Texture> background;
    std::string backgroundFile;
    float lightIntense = 0.72f;
    Platform::Color lightColor = Platform::Color::FromHex(0xFFF1DC);
    // Kept with the record; the game applies no reflection probe.
    std::string reflectionProbe;
    Platform::Color indicatorColor = Platform::Color::FromHex(0x4DABF7);
    std::string tablePostfix;
    std::string obstaclesPostfix;

    const std::shared_ptr<Platform::Texture>& Background() const { return background; }
    float LightIntense() const { return lightIntense; }
    Platform::Color LightColor() const { return lightColor; }
    const std::string& ReflectionProbe() const { return reflectionProbe; }
    Platform::Color IndicatorColor() const { return indicatorColor; }
    const std::string& ObstaclesPostfix() const { return obstaclesPostfix; }
    const std::string& TablePostfix() const { return tablePostfix; }
};

} // namespace Levels
