#pragma once

#include "ball/BallLook.h"
#include "platform/core/ObjectTemplate.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Material;
class Mesh;
class Texture;
} // namespace Platform

namespace Ball {

// The templates of the ball collection, one per look record: the ball with its surface, the parts of its
// look (a core inside glass, clouds, a ring, a haze, a moon, a shine, a trail of its own), its sparks, its
// scene trail's colours and its behaviours. Templates keep their materials and textures shared; each
// ball made from one takes its own instances where it animates them.
class BallCollection {
public:
    // Looks from the folder; textures from the textures folder (a missing picture leaves a plain colour,
    // with a warning).
    static BallCollection Load(const std::filesystem::path& looksFolder,
                               const std::filesystem::path& texturesFolder);
    BallCollection(std::vector<BallLook> looks, std::filesystem::path texturesFolder);
    BallCollection(BallCollection&&) noexcept;
    BallCollection& operator=(BallCollection&&) noexcept;
    ~BallCollection();

    // Registers a template per look under the look's name. The collection must outlive the registry's use.
    void RegisterAll(Platform::TemplateRegistry& registry) const;
    const std::vector<BallLook>& Looks() const { return _looks; }

private:
    struct Built;
    Platform::SceneObject& Build(Platform::Engine& e, Platform::SceneObject* parent, const BallLook& look,
                                 const Built& built) const;

    std::vector<BallLook> _looks;
    std::vector<std::unique_ptr<Built>> _built; // one per look
    std::filesystem::path _textures;
    std::shared_ptr<Platform::Mesh> _sphere;
};

} // namespace Ball
