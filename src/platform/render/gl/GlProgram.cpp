/*
 * Builds an OpenGL program from two source strings in the constructor: each stage goes through
 * Compile, the two are linked, and _program takes the result only once the link has succeeded. On
 * failure the shader and program objects made so far are deleted and _program stays zero, which
 * Uniform turns into -1.
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/core/Log.h"

#include <vector>

namespace Platform {

namespace {
GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is a valid empty string when the driver reports
        // a length of 0.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Warning("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                     " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) : _name(name) {
    const GLuint vs = Compile(_name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; it goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Warning("shader " + _name + " does not link: " + log.data());
        glDeleteProgram(p);
        return;
    }
    _program.Reset(p);
}

GLint GlProgram::Uniform(const char* name) const {
    return _program ? glGetUniformLocation(_program.Get(), name) : -1;
}

void GlProgram::SetSampler(const char* name, int unit) const {
    const GLint loc = Uniform(name);
    if (loc >= 0) glUniform1i(loc, unit);
}

} // namespace Platform
