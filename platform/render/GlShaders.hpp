#pragma once
#include <string>
// GLSL ES 3.00 sources of the renderer's programs. Colours arrive in sRGB;
// lighting runs on squared values (gamma 2) and is brought back with sqrt.

namespace bw::shaders {

// Lighting is worked out per vertex (shapes are low-poly and faceted, so
// flat faces lose nothing); shadows and fog stay per pixel. The fragment
// stage is kept short because software rasterisers pay for every pixel.
inline constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
out vec3 vWorld;
out vec3 vShadow;
out vec3 vAmbient;  // light that shadows do not take away
out vec3 vDirect;   // sunlight (diffuse and highlight) before shadowing
out float vFacing;  // how much the surface faces the sun, for the bias
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 base = uColor.rgb * uColor.rgb;
  vec3 v = normalize(uCamPos - w.xyz);
  float ndl = dot(n, uToLight);
  vec3 h = normalize(uToLight + v);
  float sp = max(dot(n, h), 0.0);
  sp *= sp; sp *= sp; sp *= sp; sp *= sp; sp *= sp;  // ^32
  float rv = 1.0 - max(dot(n, v), 0.0);
  vAmbient = base * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uAmbientSky * (rv * rv * rv * 0.12);
  vDirect = uLightColor * (base * max(ndl, 0.0) + sp * 0.3 * step(0.0, ndl));
  vFacing = clamp(ndl, 0.0, 1.0);
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFs = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vShadow;
in vec3 vAmbient;
in vec3 vDirect;
in float vFacing;
uniform float uAlpha;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end in metres
uniform float uShadowOn;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;
out vec4 frag;
void main() {
  vec3 p = vShadow;
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float inside = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0) * step(p.z, 1.0) * uShadowOn;
  p.z -= uShadowBias * (4.0 - 3.0 * vFacing);
  // One tap: the hardware compares the four nearest texels and blends them.
  float sh = mix(1.0, texture(uShadowMap, p), inside);
  vec3 col = vAmbient + vDirect * sh;
  float fog = smoothstep(uFog.x, uFog.y, length(uCamPos - vWorld));
  frag = vec4(sqrt(mix(col, uFogColor, fog)), uAlpha);
}
)";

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
out vec3 vColor;
void main() {
  vec4 far = uInvViewProj * vec4(aNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uCamPos);
  // Most of the change sits near the horizon.
  float up = clamp(d.y, 0.0, 1.0), down = clamp(-d.y * 4.0, 0.0, 1.0);
  float tu = sqrt(up);
  vec3 c = mix(mix(uHorizon, uZenith, tu), uGround, down * (2.0 - down));
  float s = max(dot(d, uToLight), 0.0);
  c += uSunColor * (pow(s, 6.0) * 0.2 + pow(s, 48.0) * 0.45);
  vColor = sqrt(max(c, 0.0));
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFs = R"(#version 300 es
precision mediump float;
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
precision mediump float;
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

// UI: one vertex stage, three fragment stages from cheap to dear. Software
// rasterisers run every line of a fragment stage for every pixel (branches
// do not skip work), so the batcher sends each piece to the cheapest one
// that draws it exactly: flat for glyphs, pictures, plain quads and the
// inside of rounded ones; rounded for the band along a rounded or soft edge;
// radial only for radial fills.
inline constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;
layout(location = 4) in vec4 aParams;   // radius, softness, mode, shade
layout(location = 5) in vec3 aFill;     // radial, amount, reverse
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
out vec4 vParams;
out vec3 vFill;
void main() {
  vUv = aUv;
  // The shade is linear in y, so it interpolates exactly from the corners.
  vColor = vec4(aColor.rgb * (1.0 - aParams.w * 0.25 * (aLocalHalf.y / max(aLocalHalf.w, 1.0))), aColor.a);
  vLocalHalf = aLocalHalf;
  vParams = aParams;
  vFill = aFill;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 0 multiplies by an RGBA picture, mode 1 takes coverage from the red
// channel of the atlas (its solid texel is 1, so plain quads keep their colour).
inline constexpr const char* kUiFlatFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTex;
out vec4 frag;
void main() {
  vec4 t = texture(uTex, vUv);
  frag = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), vParams.z);
}
)";

// The rounded and radial UI shaders share their inputs and the edge maths;
// each adds only what it needs (the radial one its fill).
inline constexpr const char* kUiEdgeInputs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
in vec4 vParams;
uniform sampler2D uTex;
out vec4 frag;
)";

inline constexpr const char* kUiEdgeBody = R"(  vec4 t = texture(uTex, vUv);
  vec4 c = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), vParams.z);
  vec2 local = vLocalHalf.xy, half_ = vLocalHalf.zw;
  float r = min(vParams.x, min(half_.x, half_.y));
  vec2 q = abs(local) - half_ + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = vParams.y;
  c.a *= soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
)";

inline std::string UiRoundFs() {
  return std::string(kUiEdgeInputs) + "void main() {\n" + kUiEdgeBody + "  frag = c;\n}\n";
}

inline std::string UiRadialFs() {
  return std::string(kUiEdgeInputs) + "in vec3 vFill;\nvoid main() {\n" + kUiEdgeBody +
         R"(  // Clockwise turn from the top, 0..1 (a polynomial atan, ~0.1 degree off).
  vec2 a = vec2(local.x, -local.y);
  float ax = abs(a.x), ay = abs(a.y);
  float k = min(ax, ay) / max(max(ax, ay), 1e-6);
  float k2 = k * k;
  float r2 = ((-0.0464964749 * k2 + 0.15931422) * k2 - 0.327622764) * k2 * k + k;
  if (ax > ay) r2 = 1.57079637 - r2;
  if (a.y < 0.0) r2 = 3.14159274 - r2;
  if (a.x < 0.0) r2 = -r2;
  float f = r2 / 6.28318531;
  if (f < 0.0) f += 1.0;
  if (vFill.z > 0.5) f = 1.0 - f;
  if (f > vFill.y || c.a <= 0.0) discard;
  frag = c;
}
)";
}

}  // namespace bw::shaders
