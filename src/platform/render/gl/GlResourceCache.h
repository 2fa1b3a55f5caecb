#pragma once

#include "platform/render/gl/GlHandle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class Mesh;
class Texture;

// GPU copies of meshes and textures, made on first use and refreshed when their version changes.
// Entries whose source object is gone are swept now and then.
class GlResourceCache {
public:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        bool tracked = false; // false when the mesh is not owned by a shared_ptr
        std::uint64_t version = 0;
        GlVertexArray vao;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };

    GlResourceCache();

    // The mesh's vertex array: positions (0), normals (1), uvs (2) and its index buffer bound.
    MeshEntry* Mesh(const Platform::Mesh& mesh);
    // The texture's GL name; the white texture when given null.
    GLuint Texture(const Platform::Texture* texture);
    GLuint White() const { return _white.Get(); }
    // Drops entries whose source was destroyed.
    void Sweep();

private:
    struct TextureEntry {
        std::weak_ptr<const Platform::Texture> source;
        bool tracked = false;
        std::uint64_t version = 0;
        GlTexture texture;
    };
    void Upload(MeshEntry& e, const Platform::Mesh& mesh);
    void Upload(TextureEntry& e, const Platform::Texture& texture);

    std::unordered_map<std::uint64_t, MeshEntry> _meshes;
    std::unordered_map<std::uint64_t, TextureEntry> _textures;
    std::vector<float> _staging;
    GlTexture _white;
};

} // namespace Platform
