#pragma once
#include <string>
// GLSL ES 3.00 sources of the renderer's programs. Colours arrive in sRGB;
// lighting runs on squared values (gamma 2) and is brought back with sqrt.

namespace bw::shaders {

// Software rasterisers pay for every pixel, and a texture lookup costs them
// more than all the rest of a small fragment stage together; so lighting
// (and the display transform) is worked out per vertex, where the faceted
// low-poly shapes lose nothing, and the fragment stages only blend a few
// values. Fragment stages use highp: Mesa's software rasteriser runs
// mediump as converted half floats, which costs it more than it saves.
// The mesh programs are built from one source with these switches:
//   FOG_VERTEX  fog by view depth, worked out per vertex: exact for meshes
//               that lie wholly inside the fog's range, as the depth is
//               linear in the position and so interpolates exactly;
//   FOG_PIXEL   the same, clamped per pixel, for meshes that cross its start;
//   SHADOW      the light's shadow map: only drawn inside the parts of the
//               screen that shadows can reach (Renderer::FindShadowRects).
inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
invariant gl_Position;
out vec3 vLit;
#if defined(FOG_VERTEX) || defined(FOG_PIXEL)
uniform vec3 uCamForward;
uniform vec2 uFog;  // start in metres, 1 / (end - start)
uniform vec3 uFogColor;
#endif
#ifdef FOG_PIXEL
out float vFog;
#endif
#ifdef SHADOW
uniform mat4 uLightViewProj;
uniform float uShadowBias;
out vec3 vShade;   // the colour in shadow: the light that shadows do not take away
out vec3 vShadow;  // shadow map coordinates and depth
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 base = uColor.rgb * uColor.rgb;
  vec3 v = normalize(uCamPos - w.xyz);
  float ndl = dot(n, uToLight);
  vec3 h = normalize(uToLight + v);
  float sp = max(dot(n, h), 0.0);
  sp *= sp; sp *= sp; sp *= sp; sp *= sp; sp *= sp;  // ^32
  float rv = 1.0 - max(dot(n, v), 0.0);
  vec3 ambient = base * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uAmbientSky * (rv * rv * rv * 0.12);
  vec3 direct = uLightColor * (base * max(ndl, 0.0) + sp * 0.3 * step(0.0, ndl));
  vLit = sqrt(ambient + direct);
#ifdef SHADOW
  vShade = sqrt(ambient);
  vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vShadow.z -= uShadowBias * (4.0 - 3.0 * clamp(ndl, 0.0, 1.0));
#endif
#if defined(FOG_VERTEX) || defined(FOG_PIXEL)
  float fog = (dot(w.xyz - uCamPos, uCamForward) - uFog.x) * uFog.y;
#endif
#ifdef FOG_VERTEX
  fog = clamp(fog, 0.0, 1.0);
  vLit = mix(vLit, uFogColor, fog);
#ifdef SHADOW
  vShade = mix(vShade, uFogColor, fog);
#endif
#endif
#ifdef FOG_PIXEL
  vFog = fog;
#endif
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFs = R"(
precision highp float;
in vec3 vLit;
uniform float uAlpha;
#ifdef FOG_PIXEL
uniform vec3 uFogColor;
in float vFog;
#endif
#ifdef SHADOW
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
in vec3 vShade;
in highp vec3 vShadow;
#endif
out vec4 frag;
void main() {
  vec3 c = vLit;
#ifdef SHADOW
  // One lookup: the comparison blends the four nearest texels.
  c = mix(vShade, vLit, texture(uShadowMap, vShadow));
#endif
#ifdef FOG_PIXEL
  c = mix(c, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
  frag = vec4(c, uAlpha);
}
)";

// Mesh program variants: bit 0 FOG_VERTEX, bit 1 FOG_PIXEL, bit 2 SHADOW.
inline std::string MeshSource(const char* body, int variant) {
  std::string s = "#version 300 es\n";
  if (variant & 1) s += "#define FOG_VERTEX 1\n";
  if (variant & 2) s += "#define FOG_PIXEL 1\n";
  if (variant & 4) s += "#define SHADOW 1\n";
  return s + body;
}

inline constexpr const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: a screen-covering grid at the far plane whose colours are worked
// out per vertex; the gradient and the sun's glow are smooth enough for it,
// and the fragment stage only copies a colour (cheap on software rasterisers).
inline constexpr const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec2 aNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToLight;
uniform vec3 uSunColor;
uniform float uBand;  // how far below the horizon (in the sine of the angle) the ground colour is reached
out vec3 vColor;
void main() {
  vec4 far = uInvViewProj * vec4(aNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uCamPos);
  // Most of the change sits near the horizon; below a narrow band the sky
  // is the ground colour, which the renderer clears the screen to instead.
  float up = clamp(d.y, 0.0, 1.0), down = clamp(-d.y / uBand, 0.0, 1.0);
  float tu = sqrt(up);
  vec3 c = mix(mix(uHorizon, uZenith, tu), uGround, down * (2.0 - down));
  float s = max(dot(d, uToLight), 0.0);
  c += uSunColor * (pow(s, 6.0) * 0.2 + pow(s, 48.0) * 0.45) * (1.0 - down);
  vColor = sqrt(max(c, 0.0));
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec3 vColor;
out vec4 frag;
void main() { frag = vec4(vColor, 1.0); }
)";

inline constexpr const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFs = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 frag;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, d));
  if (a <= 0.003) discard;
  frag = vec4(vColor.rgb, a);
}
)";

// UI: one vertex stage; the fragment stage is built from one source with
// switches, and the batcher sends each piece to the cheapest variant that
// draws it exactly (software rasterisers run every line for every pixel,
// branches do not skip work, and a texture lookup is dearest of all):
//   (none)   plain colour: plain quads and the inside of rounded ones;
//   GLYPH    coverage from the red channel of the font atlas;
//   PICTURE  colour times an RGBA picture;
//   EDGE     rounded corners or a soft edge, for the band along the outline;
//   RADIAL   a radial fill (with EDGE).
inline constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;
layout(location = 4) in vec4 aParams;   // radius, softness, unused, shade
layout(location = 5) in vec3 aFill;     // radial, amount, reverse
uniform vec2 uScreen;
// Atlas rows, its first solid row, and the font texture's rows (0 for any
// other texture): the texture keeps the glyph rows at its top and the
// solid rows at its bottom.
uniform vec3 uFontRows;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
out vec2 vEdge;  // radius, softness
out vec2 vFill;  // amount, reverse
void main() {
  vUv = aUv;
  if (uFontRows.z > 0.0) {
    float row = aUv.y * uFontRows.x;
    vUv.y = (row >= uFontRows.y ? row - (uFontRows.x - uFontRows.z) : row) / uFontRows.z;
  }
  // The shade is linear in y, so it interpolates exactly from the corners.
  vColor = vec4(aColor.rgb * (1.0 - aParams.w * 0.25 * (aLocalHalf.y / max(aLocalHalf.w, 1.0))), aColor.a);
  vLocalHalf = aLocalHalf;
  vEdge = aParams.xy;
  vFill = aFill.yz;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFs = R"(
precision highp float;
in vec4 vColor;
#if defined(GLYPH) || defined(PICTURE)
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef EDGE
in vec4 vLocalHalf;
in vec2 vEdge;
#endif
#ifdef RADIAL
in vec2 vFill;
#endif
out vec4 frag;
void main() {
  vec4 c = vColor;
#ifdef GLYPH
  c.a *= texture(uTex, vUv).r;
#endif
#ifdef PICTURE
  c *= texture(uTex, vUv);
#endif
#ifdef EDGE
  vec2 local = vLocalHalf.xy, half_ = vLocalHalf.zw;
  float r = min(vEdge.x, min(half_.x, half_.y));
  vec2 q = abs(local) - half_ + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = vEdge.y;
  c.a *= soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef RADIAL
  // Clockwise turn from the top, 0..1 (a polynomial atan, ~0.1 degree off).
  vec2 a = vec2(local.x, -local.y);
  float ax = abs(a.x), ay = abs(a.y);
  float k = min(ax, ay) / max(max(ax, ay), 1e-6);
  float k2 = k * k;
  float t = ((-0.0464964749 * k2 + 0.15931422) * k2 - 0.327622764) * k2 * k + k;
  if (ax > ay) t = 1.57079637 - t;
  if (a.y < 0.0) t = 3.14159274 - t;
  if (a.x < 0.0) t = -t;
  float f = t / 6.28318531;
  if (f < 0.0) f += 1.0;
  if (vFill.y > 0.5) f = 1.0 - f;
  if (f > vFill.x || c.a <= 0.0) discard;
#endif
  frag = c;
}
)";

// UI program variants: bit 0 GLYPH, bit 1 PICTURE, bit 2 EDGE, bit 3 RADIAL.
inline std::string UiFragmentSource(int variant) {
  std::string s = "#version 300 es\n";
  if (variant & 1) s += "#define GLYPH 1\n";
  if (variant & 2) s += "#define PICTURE 1\n";
  if (variant & 4) s += "#define EDGE 1\n";
  if (variant & 8) s += "#define RADIAL 1\n";
  return s + kUiFs;
}

}  // namespace bw::shaders
