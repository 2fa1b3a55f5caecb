#pragma once

#include "platform/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Engine;
class ObjectTemplate;
class TemplateRegistry;
class Texture;
} // namespace Platform

namespace Ball {

// Shop pictures of the balls, each drawn from the ball's own template the first time it is asked for:
// the template is built out of sight, its meshes and glows are drawn by a small software rasteriser
// (lit as the game lights the ball, on a clear background), and the object goes again. Drawing on the
// CPU keeps the pictures the same with and without a window.
class BallIcons {
public:
    static constexpr int DEFAULT_SIZE = 192;

    BallIcons(Platform::Engine& engine, const Platform::TemplateRegistry& templates, int size = DEFAULT_SIZE);

    // Null when no template has that name.
    std::shared_ptr<const Platform::Texture> Icon(const std::string& templateName);
    int RenderedCount() const { return static_cast<int>(_icons.size()); }
    // Draws the pictures of these templates ahead of need, one a frame (while the splash shows), so
    // the first look into the shop does not stall on them. Run it on a long-lived component.
    Platform::Routine Prewarm(std::vector<std::string> templateNames);

    static std::shared_ptr<Platform::Texture> Render(Platform::Engine& engine,
                                                     const Platform::ObjectTemplate& ball, int size);

private:
    Platform::Engine& _engine;
    const Platform::TemplateRegistry& _templates;
    int _size;
    std::map<std::string, std::shared_ptr<const Platform::Texture>, std::less<>> _icons;
};

} // namespace Ball
