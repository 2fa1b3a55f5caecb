/*
 * Mirrors mesh and texture data in OpenGL objects, keyed by the source's Id(). A lookup finds or
 * creates the entry, compares its stored version with the source's and runs the matching Upload
 * only when the two differ, so an unchanged source costs one hash lookup. Uploads change the
 * current GL bindings, so a caller should bind what it draws with after its lookups. Entries are
 * removed only in Sweep().
 */
#include "platform/render/gl/GlResourceCache.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Platform {

GlResourceCache::GlResourceCache() {
    _white.Reset(GlGenTexture());
    // One opaque white texel reads as 1.0 in each channel, so a shader that multiplies colour by
    // texture needs no untextured variant.
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, _white.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _meshes.reserve(64);
    _textures.reserve(64);
}

// The returned pointer survives later insertions, because unordered_map leaves its elements in
// place when it rehashes. It is dead once Sweep() erases the entry.
GlResourceCache::MeshEntry* GlResourceCache::Mesh(const Platform::Mesh& mesh) {
    auto it = _meshes.find(mesh.Id());
    if (it == _meshes.end()) {
        MeshEntry e;
        e.source = mesh.weak_from_this();
        // weak_from_this() is empty for a mesh that no shared_ptr owns, which looks just like a
        // destroyed one. The flag tells them apart, so Sweep() leaves such entries alone.
        e.tracked = !e.source.expired();
        e.vao.Reset(GlGenVertexArray());
        e.vertices.Reset(GlGenBuffer());
        e.indices.Reset(GlGenBuffer());
        it = _meshes.emplace(mesh.Id(), std::move(e)).first;
    }
    MeshEntry& e = it->second;
    // A new entry starts at version 0, so any other version triggers the first upload here.
    if (e.version != mesh.Version()) Upload(e, mesh);
    return &e;
}

void GlResourceCache::Upload(MeshEntry& e, const Platform::Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    // Eight floats per vertex: position at 0, normal at 3, uv at 6, so vertex 2 starts at float
    // 16. Short normal or uv arrays are filled up with the up vector and zero.
    _staging.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &_staging[i * 8];
        v[0] = mesh.vertices[i].x;
        v[1] = mesh.vertices[i].y;
        v[2] = mesh.vertices[i].z;
        const Vector3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
        v[3] = nn.x;
        v[4] = nn.y;
        v[5] = nn.z;
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        v[6] = t.x;
        v[7] = t.y;
    }
    glBindVertexArray(e.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(float)), _staging.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Drop indices that point past the vertices rather than let the GPU read garbage.
    std::vector<std::uint32_t> safe;
    // One index out of range makes the list be rebuilt triangle by triangle: with n = 4, indices 0
    // 1 2 2 3 9 become 0 1 2. Dropping just the 9 would shift later indices into wrong triangles.
    const std::vector<std::uint32_t>* idx = &mesh.indices;
    for (std::uint32_t i : mesh.indices)
        if (i >= n) {
            safe.reserve(mesh.indices.size());
            for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
                if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
                    safe.insert(safe.end(), mesh.indices.begin() + static_cast<long>(t),
                                mesh.indices.begin() + static_cast<long>(t) + 3);
            idx = &safe;
            break;
        }
    // The element buffer binding is stored in the vertex array, so this must happen while e.vao is
    // still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx->size() * sizeof(std::uint32_t)),
                 idx->data(), GL_STATIC_DRAW);
    // Rounds down to whole triangles: 7 indices give a count of 6.
    e.indexCount = static_cast<GLsizei>(idx->size() / 3 * 3);
    glBindVertexArray(0);
    e.version = mesh.Version();
}

GLuint GlResourceCache::Texture(const Platform::Texture* texture) {
    if (!texture) return _white.Get();
    auto it = _textures.find(texture->Id());
    if (it == _textures.end()) {
        TextureEntry e;
        e.source = texture->weak_from_this();
        e.tracked = !e.source.expired();
        e.texture.Reset(GlGenTexture());
        it = _textures.emplace(texture->Id(), std::move(e)).first;
    }
    TextureEntry& e = it->second;
    if (e.version != texture->Version()) Upload(e, *texture);
    return e.texture.Get();
}

void GlResourceCache::Upload(TextureEntry& e, const Platform::Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, e.texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const bool point = texture.GetFilter() == Platform::Texture::Filter::Point;
    // The mipmapped minifying filter is chosen only when the levels were generated; without them
    // the texture would be incomplete. A 256x1 strip gets plain linear filtering.
    const bool mips = !point && texture.Width() > 1 && texture.Height() > 1;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.GetWrap() == Platform::Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture.Version();
}

void GlResourceCache::Sweep() {
    std::erase_if(_meshes, [](auto& kv) { return kv.second.tracked && kv.second.source.expired(); });
    std::erase_if(_textures, [](auto& kv) { return kv.second.tracked && kv.second.source.expired(); });
}

} // namespace Platform
