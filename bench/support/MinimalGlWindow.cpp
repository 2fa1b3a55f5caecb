// The anchors of startup_bench's windowed figure: the least a program can do to show one frame with
// OpenGL, with the game's window settings (3.3 core, double-buffered, 24-bit depth) and size: cleared
// only, or with one triangle drawn by a two-line shader (a software driver such as llvmpipe compiles
// shaders with LLVM, whose code then counts in the process's resident memory).
// Usage: startup_bench_window WIDTH HEIGHT [draw]; the exit status is 0 once the frame is shown.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace {

const char* const VERTEX = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); })";
const char* const FRAGMENT = R"(#version 330 core
out vec4 color;
void main() { color = vec4(1.0, 0.4, 0.3, 1.0); })";

GLuint Stage(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One triangle; false when the shaders do not build.
bool DrawTriangle() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Stage(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Stage(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const bool draw = argc > 3 && std::strcmp(argv[3], "draw") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return 1;
    glViewport(0, 0, width, height);
    glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw && !DrawTriangle()) return 1;
    SDL_GL_SwapWindow(window);
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
