/*
 * Ties the lifetime of an OpenGL object to a C++ object: a name made by one of the GlGen functions
 * goes into the matching GlHandle alias, which deletes it on destruction, on Reset or when another
 * handle is moved in. Zero means empty and is never passed to the deleter. Deletion calls OpenGL,
 * so the owning context must be current whenever a filled handle is reset or destroyed.
 */
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace Platform {

// Owner of one OpenGL object name; Deleter frees it. Move-only.
template <void (*Deleter)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint id) : _id(id) {}
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& o) noexcept : _id(std::exchange(o._id, 0)) {}
    GlHandle& operator=(GlHandle&& o) noexcept {
        // Without this test a self-move would delete the object and leave the handle empty.
        if (this != &o) {
            Reset();
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint Get() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    void Reset(GLuint id = 0) {
        if (_id) Deleter(_id);
        _id = id;
    }

private:
    GLuint _id = 0;
};

namespace GlDelete {
// OpenGL deletes most objects by count and array, so these wrappers give the one-name signature
// that Deleter expects.
inline void Buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void VertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void Texture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void Framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void Renderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void Program(GLuint id) {
    glDeleteProgram(id);
}
} // namespace GlDelete

using GlBuffer = GlHandle<GlDelete::Buffer>;
using GlVertexArray = GlHandle<GlDelete::VertexArray>;
using GlTexture = GlHandle<GlDelete::Texture>;
using GlFramebuffer = GlHandle<GlDelete::Framebuffer>;
using GlRenderbuffer = GlHandle<GlDelete::Renderbuffer>;
using GlProgramHandle = GlHandle<GlDelete::Program>;

inline GLuint GlGenBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}
inline GLuint GlGenVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
}
inline GLuint GlGenTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
}
inline GLuint GlGenFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
}
inline GLuint GlGenRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return id;
}

} // namespace Platform
