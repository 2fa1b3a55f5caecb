#pragma once

namespace Platform::GlShaderSources {

// GLSL 330 core, written inside the OpenGL ES 3.0 subset (a "#version 300 es" header and default
// precision are all a mobile build changes).
extern const char* const LIT_VERTEX;
extern const char* const LIT_FRAGMENT;
extern const char* const UNLIT_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const DYNAMIC_VERTEX;
extern const char* const DYNAMIC_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

} // namespace Platform::GlShaderSources
