/*
 * GLSL sources for lit and unlit meshes, the shadow map, the sky, dynamic geometry and the
 * interface. A vertex and a fragment source work together when their in and out variables agree in
 * name and type, and C++ code finds uniforms by name, so a rename has to be made on both sides.
 * Attribute locations are a contract with the vertex arrays: 0 to 2 in the lit shader match what
 * GlResourceCache uploads. The sky triangle lies exactly on the far plane, so over a depth buffer
 * cleared to 1 it needs a depth test that accepts equal values.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace Platform::GlShaderSources {

// Per-instance model matrix (four columns), colour and emission follow the mesh attributes.
const char* const LIT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
uniform float uShadowNormalOffset;

out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadowPos;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vNormal = n;
    vWorld = world.xyz;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = iColor;
    vEmission = iEmission.rgb;
    // Offsetting along the normal keeps thin pieces from shadowing themselves.
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. The diffuse term is 0 at ndl = -0.3, about 0.23 at 0
// and 1 at 1. In full shadow at strength 1, lit is 0 and direct keeps 15 percent of diffuse; at
// strength 0 direct equals diffuse. The factor (shininess + 8) / 64 brightens the highlight as it
// narrows: 0.25 at gloss 0, 1.625 at gloss 1. uMainTex and uShadowMap are different sampler types,
// so they must be set to different texture units or GL rejects the draw.
const char* const LIT_FRAGMENT = R"(#version 330 core
precision highp float;
precision highp sampler2DShadow;

in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadowPos;

uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowSoftness;
uniform vec2 uShadowTexel;
uniform float uGloss;
uniform float uSpecular;

out vec4 fragColor;

const vec2 POISSON[12] = vec2[12](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

// Percentage-closer filtering over a Poisson disc turned by a per-pixel angle, so the penumbra is a smooth
// gradient rather than rings of taps; each tap is itself a bilinear 2x2 comparison.
float LitFraction() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    vec2 radius = uShadowTexel * uShadowSoftness;
    float sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += texture(uShadowMap, vec3(p.xy + (turn * POISSON[i]) * radius, p.z - 0.0015));
    return sum / 12.0;
}

void main() {
    vec4 albedo = vColor * texture(uMainTex, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(uToLight);
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = dot(n, l);
    // Wrapped Lambert: the terminator is soft, as on a toy under a big window light.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    float lit = mix(1.0, LitFraction(), uShadowStrength) * smoothstep(-0.05, 0.15, ndl);
    float direct = diffuse * mix(1.0 - uShadowStrength * 0.85, 1.0, lit);
    vec3 h = normalize(l + v);
    float shininess = mix(8.0, 96.0, uGloss);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * uSpecular * lit * (shininess + 8.0) / 64.0;
    // Hemisphere ambient: a little cooler from above, warmer bounce from below.
    vec3 ambient = uAmbient * mix(vec3(0.92, 0.9, 0.88), vec3(1.06, 1.06, 1.1), n.y * 0.5 + 0.5);
    // A soft fill from the viewer where the key light does not reach: the faces a player looks at keep
    // their own colour, in shadow too.
    float fill = 0.35 * max(dot(n, v), 0.0) * (1.0 - direct);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * 0.18;
    vec3 color = albedo.rgb * (ambient + uLightColor * (direct + fill)) + uLightColor * highlight + ambient * rim +
                 vEmission;
    fragColor = vec4(color, albedo.a);
}
)";

// Declares the same inputs as LIT_FRAGMENT, so LIT_VERTEX can feed either one. Emission is added
// after the multiplication and is not tinted: colour 0.8, texture 0.5 and emission 0.2 give 0.6.
const char* const UNLIT_FRAGMENT = R"(#version 330 core
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadowPos;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uMainTex, vUv);
    fragColor = vec4(c.rgb + vEmission, c.a);
}
)";

// The instance matrix keeps locations 3 to 6 as in LIT_VERTEX, so both can read the same instance
// layout. No normal offset is applied here; the lit shader shifts the point it looks up instead.
const char* const SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// The shadow framebuffer has its draw buffer set to none, so this colour goes nowhere; the depth
// that matters is written by the rasteriser.
const char* const SHADOW_FRAGMENT = R"(#version 330 core
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle covering the screen; v = 0 at the top like the textures' first row.
const char* const SKY_VERTEX = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = vec2(p.x, 1.0 - p.y) ;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Each texture has its own scale (xy) and offset (zw). A uFade of 0.25 shows 75 percent of the
// first and 25 percent of the second, and alpha is fixed at 1 whatever the textures hold.
const char* const SKY_FRAGMENT = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uSecondTex;
uniform vec4 uMainST;
uniform vec4 uSecondST;
uniform float uFade;
out vec4 fragColor;
void main() {
    vec4 a = texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    vec4 b = texture(uSecondTex, vUv * uSecondST.xy + uSecondST.zw);
    fragColor = vec4(mix(a.rgb, b.rgb, clamp(uFade, 0.0, 1.0)), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space. Uv sits at location 1 and
// colour at 2, unlike the mesh layout, so a vertex array made for meshes does not fit. With uTexST
// = (2, 2, 0.5, 0), u = 0.25 becomes 1.0.
const char* const DYNAMIC_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Emission is a uniform here, so it holds for a whole draw call, where the lit shader takes it per
// instance.
const char* const DYNAMIC_FRAGMENT = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uMainTex, vUv);
    fragColor = vec4(c.rgb + uEmission, c.a);
}
)";

// Maps pixels with a top-left origin to clip space, flipping y. On an 800x600 screen (0, 0)
// becomes (-1, 1) and (400, 150) becomes (0, 0.5).
const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With the white texture bound the result is vColor itself. The colour is not multiplied by alpha
// here, because the blend function in GlUiPass does that.
const char* const UI_FRAGMENT = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

} // namespace Platform::GlShaderSources
