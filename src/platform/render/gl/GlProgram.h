#pragma once

#include "platform/render/gl/GlHandle.h"

#include <string>

namespace Platform {

// A linked vertex + fragment program. Failure is logged and leaves the program invalid (draws skip it).
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);

    bool Valid() const { return static_cast<bool>(_program); }
    GLuint Id() const { return _program.Get(); }
    void Use() const { glUseProgram(_program.Get()); }
    GLint Uniform(const char* name) const;
    // Points a sampler uniform at a texture unit (while in use).
    void SetSampler(const char* name, int unit) const;

private:
    GlProgramHandle _program;
    std::string _name;
};

} // namespace Platform
