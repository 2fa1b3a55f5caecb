#pragma once

namespace Platform::GlShaderSources {

// GLSL 330 core, written inside the OpenGL ES 3.0 subset (a "#version 300 es" header and default
// precision are all a mobile build changes).
extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const UnlitFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const DynamicVertex;
extern const char* const DynamicFragment;
extern const char* const UiVertex;
extern const char* const UiFragment;

} // namespace Platform::GlShaderSources
