// Index: programs and set-up; meshes and textures; frame (shadow pass, lit
// meshes, sky, particles, UI).
#include "platform/render/Renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/device/Log.hpp"
#include "platform/render/GlShaders.hpp"

namespace bw {
namespace {

GLuint Compile(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader ") + name + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: program ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Vec3 Squared(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
void Set3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Inverse transpose of the upper 3x3, for normals under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
  float a = m.m[0], b = m.m[4], c = m.m[8], d = m.m[1], e = m.m[5], f = m.m[9], g = m.m[2], h = m.m[6],
        i = m.m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  float inv = std::fabs(det) > 1e-12f ? 1.f / det : 0.f;
  // Columns of (M^-1)^T are the cofactor rows / det.
  out[0] = A * inv; out[1] = B * inv; out[2] = C * inv;
  out[3] = -(b * i - c * h) * inv; out[4] = (a * i - c * g) * inv; out[5] = -(a * h - b * g) * inv;
  out[6] = (b * f - c * e) * inv; out[7] = -(a * f - c * d) * inv; out[8] = (a * e - b * d) * inv;
}

}  // namespace

// Mesh and UI programs come in variants (see GlShaders.hpp), each built the
// first time a frame needs it, so start-up compiles only what is drawn.
struct MeshProgram {
  GLuint id = 0;
  GLint viewProj, model, normalMat, color, toLight, lightColor, ambientSky, ambientGround, camPos, camForward, fog,
      fogColor, lightViewProj, shadowBias, alpha, shadowMap;
  uint64_t frame = 0;  // the frame whose shared uniforms it holds
};

struct UiProgram {
  GLuint id = 0;
  GLint screen = -1, tex = -1, fontRows = -1;
  uint64_t frame = 0;
};

struct Renderer::Programs {
  GLuint depth = 0, sky = 0, particle = 0;
  bool depthTried = false, skyTried = false, particleTried = false;
  MeshProgram mesh[8];
  bool meshTried[8] = {};
  UiProgram ui[16];
  bool uiTried[16] = {};
  struct {
    GLint lightViewProj, model;
  } d{};
  struct {
    GLint invViewProj, camPos, zenith, horizon, ground, toLight, sunColor, band;
  } s{};
  GLint particleViewProj = -1;
};

// ---------------------------------------------------------------- set-up

Renderer::Renderer() : fonts_(nullptr) {}

Renderer::~Renderer() {
  if (!ready_) {
    delete programs_;
    return;
  }
  for (GpuMesh& m : meshes_)
    if (m.vao) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
  for (GLuint t : textures_)
    if (t) glDeleteTextures(1, &t);
  GLuint tex[] = {whiteTexture_, fontTexture_, shadowTexture_};
  glDeleteTextures(3, tex);
  glDeleteFramebuffers(1, &shadowFbo_);
  GLuint vaos[] = {skyVao_, particleVao_, uiVao_};
  glDeleteVertexArrays(3, vaos);
  GLuint bufs[] = {skyVbo_, skyIbo_, particleVbo_, uiVbo_, uiIbo_};
  glDeleteBuffers(5, bufs);
  for (GLuint p : {programs_->depth, programs_->sky, programs_->particle}) glDeleteProgram(p);
  for (const MeshProgram& m : programs_->mesh)
    if (m.id) glDeleteProgram(m.id);
  for (const UiProgram& u : programs_->ui)
    if (u.id) glDeleteProgram(u.id);
  delete programs_;
}

MeshProgram* Renderer::MeshProgramFor(int variant) {
  Programs& P = *programs_;
  MeshProgram& m = P.mesh[variant];
  if (!P.meshTried[variant]) {
    P.meshTried[variant] = true;
    std::string vs = shaders::MeshSource(shaders::kMeshVs, variant), fs = shaders::MeshSource(shaders::kMeshFs, variant);
    m.id = Link(vs.c_str(), fs.c_str(), "mesh");
    auto U = [&m](const char* n) { return glGetUniformLocation(m.id, n); };
    if (m.id) {
      m.viewProj = U("uViewProj"); m.model = U("uModel"); m.normalMat = U("uNormalMat"); m.color = U("uColor");
      m.toLight = U("uToLight"); m.lightColor = U("uLightColor"); m.ambientSky = U("uAmbientSky");
      m.ambientGround = U("uAmbientGround"); m.camPos = U("uCamPos"); m.camForward = U("uCamForward");
      m.fog = U("uFog"); m.fogColor = U("uFogColor"); m.lightViewProj = U("uLightViewProj");
      m.shadowBias = U("uShadowBias"); m.alpha = U("uAlpha"); m.shadowMap = U("uShadowMap");
    }
  }
  return m.id ? &m : nullptr;
}

bool Renderer::WorldPrograms() {
  Programs& P = *programs_;
  auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  if (!P.depthTried) {
    P.depthTried = true;
    P.depth = Link(shaders::kDepthVs, shaders::kDepthFs, "depth");
    P.d = {U(P.depth, "uLightViewProj"), U(P.depth, "uModel")};
  }
  if (!P.skyTried) {
    P.skyTried = true;
    P.sky = Link(shaders::kSkyVs, shaders::kSkyFs, "sky");
    P.s = {U(P.sky, "uInvViewProj"), U(P.sky, "uCamPos"), U(P.sky, "uZenith"), U(P.sky, "uHorizon"),
           U(P.sky, "uGround"), U(P.sky, "uToLight"), U(P.sky, "uSunColor"), U(P.sky, "uBand")};
  }
  return P.depth && P.sky;
}

GLuint Renderer::ParticleProgram() {
  Programs& P = *programs_;
  if (!P.particleTried) {
    P.particleTried = true;
    P.particle = Link(shaders::kParticleVs, shaders::kParticleFs, "particle");
    P.particleViewProj = glGetUniformLocation(P.particle, "uViewProj");
  }
  return P.particle;
}

UiProgram* Renderer::UiProgramFor(UiShader shader) {
  Programs& P = *programs_;
  int variant = static_cast<int>(shader) & 15;
  UiProgram& u = P.ui[variant];
  if (!P.uiTried[variant]) {
    P.uiTried[variant] = true;
    u.id = Link(shaders::kUiVs, shaders::UiFragmentSource(variant).c_str(), "ui");
    if (u.id) {
      u.screen = glGetUniformLocation(u.id, "uScreen");
      u.tex = glGetUniformLocation(u.id, "uTex");
      u.fontRows = glGetUniformLocation(u.id, "uFontRows");
    }
  }
  return u.id ? &u : nullptr;
}

// The plainest UI variant stands for all: if it builds, the others differ
// only by switches.
bool Renderer::CanBuildPrograms() { return ready_ && UiProgramFor(UiShader::Solid) != nullptr; }

bool Renderer::Init(const RendererSettings& settings) {
  if (ready_) return true;
  fonts_ = settings.fonts ? settings.fonts : &FontAtlas::Default();
  planner_.SetCutHidden(settings.cutHidden);
  planner_.SetTightShadows(settings.tightShadows);
  ui_.SetCutting(settings.cutUiPieces);
  // Every program is built when a frame first needs it, so a first frame
  // of UI alone (a splash) waits for none of the world's, and Init for none.
  programs_ = new Programs();

  // Shadow map: a depth texture compared in the shader (hardware PCF).
  shadowSize_ = std::max(settings.shadowMapSize, 256);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string_view r = name ? name : "";
  const bool software = r.find("llvmpipe") != r.npos || r.find("softpipe") != r.npos || r.find("SwiftShader") != r.npos;
  keepBuffers_ = settings.keepBuffers && software;
  bool cpu = settings.shadowDrawing == ShadowDrawing::Cpu;
  if (settings.shadowDrawing == ShadowDrawing::Automatic) cpu = software;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  if (cpu) {
    shadowRaster_ = std::make_unique<ShadowRaster>(shadowSize_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, shadowRaster_->texels());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowMapOk_ = glGetError() == GL_NO_ERROR;
  if (!cpu && shadowMapOk_) {
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowMapOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (!shadowMapOk_) {
    Log::Warning("Renderer: no shadow map on this device; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
    shadowRaster_.reset();
  }

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Until (or unless) fonts load, the atlas is one solid texel, so plain
  // quads, which read it as full coverage, still draw.
  const uint8_t solid = 255;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &solid);
  fontVersion_ = ~0u;
  fontRows_ = 0;

  // Sky grid: kSkyColumns x kSkyRows cells over the screen in NDC.
  {
    std::vector<float> grid;
    std::vector<uint16_t> idx;
    for (int y = 0; y <= kSkyRows; ++y)
      for (int x = 0; x <= kSkyColumns; ++x) {
        grid.push_back(-1.f + 2.f * x / kSkyColumns);
        grid.push_back(-1.f + 2.f * y / kSkyRows);
      }
    for (int y = 0; y < kSkyRows; ++y)
      for (int x = 0; x < kSkyColumns; ++x) {
        auto i = static_cast<uint16_t>(y * (kSkyColumns + 1) + x);
        auto j = static_cast<uint16_t>(i + kSkyColumns + 1);
        for (uint16_t k : {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(j + 1), i,
                           static_cast<uint16_t>(j + 1), j})
          idx.push_back(k);
      }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
  }

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  auto pstride = static_cast<GLsizei>(sizeof(ParticleVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(ParticleVertex, cx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, pstride, reinterpret_cast<void*>(offsetof(ParticleVertex, r)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  auto ustride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t off) { return reinterpret_cast<void*>(off); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ustride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ustride, at(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ustride, at(offsetof(UiVertex, localX)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, ustride, at(offsetof(UiVertex, radius)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, ustride, at(offsetof(UiVertex, fillRadial)));
  glBindVertexArray(0);

  particleVertices_.reserve(4096);
  ready_ = true;
  return true;
}

// ---------------------------------------------------------------- meshes and textures

MeshId Renderer::Upload(const MeshData& data) {
  if (!ready_ || data.indices.empty()) return 0;
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  m.indexCount = static_cast<int32_t>(data.indices.size());
  shadowKeyValid_ = false;  // an id may come back with other geometry
  ++contentVersion_;
  MeshId id = 0;
  for (size_t i = 0; i < meshes_.size() && !id; ++i)
    if (!meshes_[i].vao) id = static_cast<MeshId>(i + 1);
  if (shadowRaster_) shadowRaster_->SetMesh(id ? id : static_cast<MeshId>(meshes_.size() + 1), data);
  planner_.SetExtent(id ? id : static_cast<MeshId>(meshes_.size() + 1), MeshExtent::Of(data));
  if (id) {
    meshes_[id - 1] = m;
    return id;
  }
  meshes_.push_back(m);
  return static_cast<MeshId>(meshes_.size());
}

MeshId Renderer::CreateBox(Vec3 size) {
  MeshId id = Upload(MeshBuilder::Box(size));
  if (id) planner_.SetSolidBox(id);
  return id;
}
MeshId Renderer::CreateCylinder(float radius, float height, int segments) {
  return Upload(MeshBuilder::Cylinder(radius, height, segments));
}
MeshId Renderer::CreateSphere(float radius, int segments) { return Upload(MeshBuilder::Sphere(radius, segments)); }
MeshId Renderer::CreateCapsule(float radius, float height, int segments) {
  return Upload(MeshBuilder::Capsule(radius, height, segments));
}
MeshId Renderer::CreateExtrusion(std::span<const Vec2> polygon, float depth) {
  return Upload(MeshBuilder::Extrusion(polygon, depth));
}
MeshId Renderer::CreateMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  return Upload(MeshBuilder::FromTriangles(positions, indices));
}

void Renderer::DestroyMesh(MeshId id) {
  if (id == 0 || id > meshes_.size() || !meshes_[id - 1].vao) return;
  GpuMesh& m = meshes_[id - 1];
  shadowKeyValid_ = false;
  if (shadowRaster_) shadowRaster_->DropMesh(id);
  planner_.DropExtent(id);
  ++contentVersion_;
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = GpuMesh{};
}

const Renderer::GpuMesh* Renderer::Find(MeshId id) const {
  if (id == 0 || id > meshes_.size() || !meshes_[id - 1].vao) return nullptr;
  return &meshes_[id - 1];
}

TextureId Renderer::CreateTexture(std::span<const uint8_t> rgba, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Warning("Renderer: texture refused (size does not match its pixels)");
    return 0;
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The smaller levels are averaged here: Mesa's software renderer builds
  // glGenerateMipmap's blit programs on first use, about 70 ms of a first
  // frame that shows a picture.
  const uint8_t* src = rgba.data();
  for (int w = width, h = height, level = 1; w > 1 || h > 1; ++level) {
    int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    std::vector<uint8_t>& dst = mipScratch_[level & 1];
    dst.resize(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* a = src + (static_cast<size_t>(y0) * w + x0) * 4;
        const uint8_t* b = src + (static_cast<size_t>(y0) * w + x1) * 4;
        const uint8_t* c = src + (static_cast<size_t>(y1) * w + x0) * 4;
        const uint8_t* d = src + (static_cast<size_t>(y1) * w + x1) * 4;
        uint8_t* o = dst.data() + (static_cast<size_t>(y) * nw + x) * 4;
        for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = dst.data();
    w = nw;
    h = nh;
  }
  ++contentVersion_;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  for (size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i]) {
      textures_[i] = t;
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(t);
  return static_cast<TextureId>(textures_.size());
}

void Renderer::DestroyTexture(TextureId id) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
  glDeleteTextures(1, &textures_[id - 1]);
  textures_[id - 1] = 0;
  ++contentVersion_;
}

Vec2 Renderer::MeasureText(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  FontAtlas& f = fonts_ ? *fonts_ : FontAtlas::Default();
  return f.Measure(text, fontSize, bold, wrapWidth);
}

void Renderer::UploadFontAtlas() {
  if (fonts_->version() == fontVersion_ || !fonts_->loaded()) return;
  fontVersion_ = fonts_->version();
  // The texture holds the atlas's rows with glyphs at its top and the solid
  // rows at its bottom, as tall as they need (a power of two, so atlas
  // coordinates map onto it exactly; the UI's vertex shader moves them).
  // The driver zeroes every texel it makes: a full-size atlas was 4 MB,
  // the few sizes a screen shows take a quarter of it.
  constexpr int size = FontAtlas::kAtlasSize, solid = FontAtlas::kReservedRows;
  int glyphRows = std::min(fonts_->usedRows(), size - solid);
  int rows = 256;
  while (rows < size && rows - solid < glyphRows) rows *= 2;
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (rows != fontRows_) {
    fontRows_ = rows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, rows, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  }
  const uint8_t* pixels = fonts_->pixels();
  if (glyphRows > 0) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, glyphRows, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows - solid, size, solid, GL_RED, GL_UNSIGNED_BYTE,
                  pixels + static_cast<size_t>(size - solid) * size);
}

// ---------------------------------------------------------------- frame

Mat4 Renderer::ViewProjection(const CameraView& c, float aspect) { return ScenePlanner::ViewProjection(c, aspect); }

void Renderer::Prepare(const RenderFrame& frame, int width, int height) {
  stats_ = {};
  plan_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  // Build the UI first: it may bake glyphs that must reach the atlas texture.
  ui_.Build(frame.ui, *fonts_, width, height);
  plan_.world = frame.drawWorld && WorldPrograms();
  plan_.shadows = plan_.world && frame.light.shadows && shadowMapOk_;
  planner_.Plan(frame, width, height, plan_.world, plan_.shadows, shadowSize_, stats_);
  if (plan_.shadows && shadowRaster_) {
    // Drawn here, on the CPU; DrawPrepared uploads what changed.
    rasterCasters_.clear();
    for (uint32_t i : planner_.casters()) rasterCasters_.push_back({frame.meshes[i].mesh, frame.meshes[i].world});
    // Kept until uploaded: a plan that is not drawn leaves its changes to the next.
    for (const TexelRect& r : shadowRaster_->Update(planner_.lightViewProj(), rasterCasters_))
      shadowUploads_.push_back(r);
  }
  plan_.frame = &frame;
  plan_.width = width;
  plan_.height = height;
}

void Renderer::Render(const RenderFrame& frame, int width, int height) {
  Prepare(frame, width, height);
  DrawPrepared();
}

void Renderer::DrawPrepared() {
  if (!plan_.frame) return;
  const RenderFrame& frame = *plan_.frame;
  const int width = plan_.width, height = plan_.height;
  plan_.frame = nullptr;  // a plan serves one draw
  ++frameNumber_;
  UploadFontAtlas();
  if (plan_.shadows) DrawShadows(frame);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  // Below the horizon band the sky is its ground colour, so the clear paints
  // that part and the sky pass covers only what lies above it. Where clears
  // are skipped, the sky pass covers every row the boxes leave and writes
  // the far depth there, so each pixel gets this frame's colour and depth.
  Color bg = frame.drawWorld ? frame.sky.ground : frame.sky.horizon;
  skipClears_ = keepBuffers_ && plan_.world;
  // Another renderer drawing into the same window leaves depths of its own.
  static const Renderer* lastDrawer = nullptr;
  if (lastDrawer != this) depthHalvesValid_ = false;
  lastDrawer = this;
  if (skipClears_) {
    if (width != depthWidth_ || height != depthHeight_) depthHalvesValid_ = false;
    depthWidth_ = width;
    depthHeight_ = height;
    // Even frames map depth to [0, 0.5] and pass the smaller, odd ones to
    // [1, 0.5] and pass the greater: last frame's values all lose.
    depthReversed_ = !depthReversed_;
    glDepthRangef(depthReversed_ ? 1.f : 0.f, 0.5f);
    if (!depthHalvesValid_) {
      glClearDepthf(depthReversed_ ? 0.f : 1.f);
      glClear(GL_DEPTH_BUFFER_BIT);
      glClearDepthf(1.f);
    }
    depthHalvesValid_ = true;
  } else {
    depthHalvesValid_ = false;
    depthReversed_ = false;
    glDepthRangef(0.f, 1.f);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (plan_.world) {
    DrawMeshes(frame, planner_.viewProj(), planner_.lightViewProj(), width, height, false);
    DrawSky(frame, planner_.viewProj(), width, height);
    DrawMeshes(frame, planner_.viewProj(), planner_.lightViewProj(), width, height, true);
    DrawParticles(frame, planner_.viewProj());
  }
  DrawUi(frame, width, height);
  glBindVertexArray(0);
  // Hand the frame to the rasteriser now; the swap that shows it may come later.
  glFlush();
}

namespace {

// FNV-1a over the fields that reach the picture (not over raw structs,
// whose padding bytes are unspecified).
struct KeyHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(Quat q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
  void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
  void Add(const Mat4& m) { Bytes(m.m, sizeof m.m); }
  void Add(std::string_view s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

}  // namespace

uint64_t Renderer::FrameKey(const RenderFrame& f, int width, int height) const {
  KeyHash k;
  k.Add(width), k.Add(height), k.Add(contentVersion_), k.Add(fonts_ ? fonts_->version() : 0u);
  const CameraView& c = f.camera;
  k.Add(c.position), k.Add(c.rotation), k.Add(c.fovY), k.Add(c.nearZ), k.Add(c.farZ);
  const LightSetup& l = f.light;
  k.Add(l.direction), k.Add(l.color), k.Add(l.intensity), k.Add(l.ambientSky), k.Add(l.ambientGround);
  k.Add(l.shadows), k.Add(l.shadowDistance);
  const SkySetup& s = f.sky;
  k.Add(s.zenith), k.Add(s.horizon), k.Add(s.ground), k.Add(s.fogStart), k.Add(s.fogEnd), k.Add(s.sun);
  k.Add(f.drawWorld);
  k.Add(f.meshes.size());
  for (const MeshDraw& d : f.meshes) k.Add(d.mesh), k.Add(d.world), k.Add(d.color), k.Add(d.castShadow);
  k.Add(f.particles.size());
  for (const ParticleDraw& p : f.particles) k.Add(p.position), k.Add(p.size), k.Add(p.color);
  k.Add(f.ui.size());
  for (const UiDraw& u : f.ui) {
    k.Add(u.kind), k.Add(u.rect), k.Add(u.color), k.Add(u.sortOrder), k.Add(u.texture), k.Add(u.uv);
    k.Add(u.fill), k.Add(u.fillAmount), k.Add(u.fillFromEnd), k.Add(u.cornerRadius), k.Add(u.softness);
    k.Add(u.shade), k.Add(u.text), k.Add(u.fontSize), k.Add(u.align), k.Add(u.bold), k.Add(u.wrap);
  }
  return k.h;
}

void Renderer::Finish() {
  if (ready_) glFinish();
}

void Renderer::DrawShadows(const RenderFrame& frame) {
  if (shadowRaster_) return UploadShadowMap();
  if (shadowKeyValid_ && planner_.shadowKey() == shadowKey_) return;
  shadowKey_ = planner_.shadowKey();
  shadowKeyValid_ = true;
  stats_.shadowTexelsDrawn = shadowSize_ * shadowSize_;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthRangef(0.f, 1.f);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay at the far depth: a lookup beyond the map is
  // clamped onto them and reads "lit".
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  // The colour pass culls back faces too, so every mesh is closed or
  // one-sided towards its viewer; faces turned away from the sun lie behind
  // the lit ones and would only add depth writes that lose the test.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const Programs& P = *programs_;
  glUseProgram(P.depth);
  glUniformMatrix4fv(P.d.lightViewProj, 1, GL_FALSE, planner_.lightViewProj().m);
  for (uint32_t i : planner_.casters()) {
    const MeshDraw& d = frame.meshes[i];
    const GpuMesh* m = Find(d.mesh);
    glUniformMatrix4fv(P.d.model, 1, GL_FALSE, d.world.m);
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void Renderer::UploadShadowMap() {
  const std::vector<TexelRect>& changed = shadowUploads_;
  if (changed.empty()) return;
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, shadowSize_);
  for (const TexelRect& r : changed) {
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                    shadowRaster_->texels());
    stats_.shadowTexelsDrawn += r.Area();
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  shadowUploads_.clear();
}

MeshProgram* Renderer::UseMeshProgram(int variant, const RenderFrame& frame, const Mat4& viewProj,
                                      const Mat4& lightViewProj) {
  MeshProgram* p = MeshProgramFor(variant);
  if (!p) return nullptr;
  glUseProgram(p->id);
  if (p->frame == frameNumber_) return p;
  // Values shared by every mesh of the frame, set once per program and frame.
  p->frame = frameNumber_;
  const LightSetup& L = frame.light;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
  Set3(p->toLight, (-L.direction).Normalized());
  Set3(p->lightColor, Squared(L.color) * L.intensity);
  Set3(p->ambientSky, Squared(L.ambientSky));
  Set3(p->ambientGround, Squared(L.ambientGround));
  Set3(p->camPos, frame.camera.position);
  if (variant & (kMeshFogVertex | kMeshFogPixel)) {
    Set3(p->camForward, frame.camera.rotation * Vec3::Forward());
    float range = std::max(frame.sky.fogEnd - frame.sky.fogStart, 1.f);
    glUniform2f(p->fog, frame.sky.fogStart, 1.f / range);
    Color h = frame.sky.horizon;
    glUniform3f(p->fogColor, h.r, h.g, h.b);
  }
  if (variant & kMeshShadow) {
    glUniformMatrix4fv(p->lightViewProj, 1, GL_FALSE, lightViewProj.m);
    glUniform1f(p->shadowBias, planner_.shadowBias());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(p->shadowMap, 0);
  }
  return p;
}

void Renderer::DrawMesh(const MeshProgram& p, const MeshDraw& d) {
  const GpuMesh* m = Find(d.mesh);
  float nm[9];
  NormalMatrix(d.world, nm);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, d.world.m);
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
  glUniform4f(p.color, d.color.r, d.color.g, d.color.b, d.color.a);
  glUniform1f(p.alpha, d.color.a);
  glBindVertexArray(m->vao);
  glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

namespace {
// Receivers drawn whole with the shadow map: those that take at most this
// share of the screen, or whose pieces cover at least this share of them.
constexpr float kWholeReceiverShare = 0.01f;
constexpr float kWholeReceiverCover = 0.4f;
}  // namespace

void Renderer::DrawMeshes(const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj, int width,
                          int height, bool seeThrough) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(DepthTest(false));
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  // Each draw keeps to the rows its cut leaves (the scissor is off for none).
  int scissorY = 0;
  auto keepRows = [&](int y) {
    if (y == scissorY) return;
    if (y > 0) {
      if (scissorY == 0) glEnable(GL_SCISSOR_TEST);
      glScissor(0, y, width, height - y);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    scissorY = y;
  };

  // Shadowed pieces first, each inside the rects that shadows can reach; the
  // plain pass then draws everything a hair behind (a polygon offset), so it
  // fills the rest of the screen and never repaints a shadowed pixel.
  bool shadowPass = !planner_.shadowRects().empty();
  if (shadowPass && !seeThrough) {
    glEnable(GL_SCISSOR_TEST);
    shadedWhole_.assign(frame.meshes.size(), 0);
    const std::vector<ScenePlanner::ScreenRect>& rects = planner_.shadowRects();
    const float screenArea = static_cast<float>(width) * static_cast<float>(height);
    for (const ScenePlanner::Receiver& rc : planner_.receivers()) {
      const ScenePlanner::ScreenRect& s = rc.screen;
      // A small receiver, or one its pieces mostly cover, is drawn whole
      // with the map, once: a draw of its own for each piece and its plain
      // draw cost the game's thread more than the map's look-ups on the
      // pixels between its pieces. (The map leaves lit pixels as they are,
      // and these need no fog.)
      if (rc.fog == ScenePlanner::kNoFog && rc.rects > 0) {
        const float x0 = std::max(s.x0, 0.f), x1 = std::min(s.x1, static_cast<float>(width));
        const float y0 = std::max({s.y0, 0.f, static_cast<float>(rc.cutY)}), y1 = std::min(s.y1, static_cast<float>(height));
        const float own = std::max(x1 - x0, 0.f) * std::max(y1 - y0, 0.f);
        float pieces = 0;
        for (uint32_t k = rc.firstRect; k < rc.firstRect + rc.rects; ++k)
          pieces += (rects[k].x1 - rects[k].x0) * (rects[k].y1 - rects[k].y0);
        if (own <= kWholeReceiverShare * screenArea || pieces >= kWholeReceiverCover * own) {
          MeshProgram* p = UseMeshProgram(kMeshShadow, frame, viewProj, lightViewProj);
          if (!p) continue;
          glScissor(0, rc.cutY, width, height - rc.cutY);
          DrawMesh(*p, frame.meshes[rc.index]);
          shadedWhole_[rc.index] = 1;
          ++stats_.shadowedDraws;
          continue;
        }
      }
      for (uint32_t k = rc.firstRect; k < rc.firstRect + rc.rects; ++k) {
        const ScenePlanner::ScreenRect& r = rects[k];
        auto x0 = static_cast<GLint>(std::floor(r.x0)), y0 = static_cast<GLint>(std::floor(r.y0));
        auto x1 = static_cast<GLint>(std::ceil(r.x1)), y1 = static_cast<GLint>(std::ceil(r.y1));
        GLint from = std::max(y0, rc.cutY);
        if (from >= y1) continue;
        // Wholly inside the rect: every pixel it shows is drawn here, and its
        // plain draw (a hair behind) would lose every depth test.
        if (s.x0 >= static_cast<float>(x0) && s.x1 <= static_cast<float>(x1) &&
            std::max(s.y0, static_cast<float>(rc.cutY)) >= static_cast<float>(y0) && s.y1 <= static_cast<float>(y1))
          shadedWhole_[rc.index] = 1;
        MeshProgram* p = UseMeshProgram(kMeshShadow, frame, viewProj, lightViewProj);
        if (!p) continue;
        glScissor(x0, from, x1 - x0, y1 - from);
        DrawMesh(*p, frame.meshes[rc.index]);
        ++stats_.shadowedDraws;
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Behind is smaller in the upper half of the depth range.
    glPolygonOffset(0.f, depthReversed_ ? -2.f : 2.f);
  }
  int drawn = 0;
  // Opaque ones with depth writes; see-through ones blended on top, after
  // the sky, so that they show over it too.
  if (seeThrough) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  for (const ScenePlanner::Visible& v : planner_.visible()) {
    const MeshDraw& d = frame.meshes[v.index];
    if ((d.color.a < 1.f) != seeThrough || v.cutY >= height) continue;
    if (shadowPass && shadedWhole_[v.index]) {
      ++drawn;
      stats_.triangles += Find(d.mesh)->indexCount / 3;
      continue;
    }
    MeshProgram* p = UseMeshProgram(v.fog, frame, viewProj, lightViewProj);
    if (!p) continue;
    keepRows(v.cutY);
    DrawMesh(*p, d);
    ++drawn;
    stats_.triangles += Find(d.mesh)->indexCount / 3;
  }
  stats_.meshesDrawn += drawn;
  keepRows(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawSky(const RenderFrame& frame, const Mat4& viewProj, int width, int height) {
  const Programs& P = *programs_;
  Mat4 inv = viewProj.Inverse();
  // Only the grid rows that see above the horizon band: below it the sky is
  // the clear colour already.
  const Vec3 eye = frame.camera.position;
  int firstRow = kSkyRows, lastRow = -1;
  for (int y = 0; y <= kSkyRows; ++y) {
    bool above = false;
    for (int x = 0; x <= kSkyColumns && !above; x += 2) {
      float nx = -1.f + 2.f * static_cast<float>(x) / kSkyColumns, ny = -1.f + 2.f * static_cast<float>(y) / kSkyRows;
      float fx = inv.at(0, 0) * nx + inv.at(0, 1) * ny + inv.at(0, 2) + inv.at(0, 3);
      float fy = inv.at(1, 0) * nx + inv.at(1, 1) * ny + inv.at(1, 2) + inv.at(1, 3);
      float fz = inv.at(2, 0) * nx + inv.at(2, 1) * ny + inv.at(2, 2) + inv.at(2, 3);
      float fw = inv.at(3, 0) * nx + inv.at(3, 1) * ny + inv.at(3, 2) + inv.at(3, 3);
      Vec3 d = (Vec3{fx, fy, fz} * (1.f / fw) - eye).Normalized();
      above = d.y > -kSkyBand;
    }
    if (!above) continue;
    // The rows of cells on both sides of a grid line that sees the sky.
    firstRow = std::min(firstRow, std::max(y - 1, 0));
    lastRow = std::max(lastRow, std::min(y, kSkyRows - 1));
  }
  // Rows that boxes cover from the bottom of the screen up (the ground in
  // front of the horizon) need no sky: every box is nearer than the far plane.
  int cut = planner_.RowsCoveredFromBottom(width);
  if (cut > 0) {
    // Grid rows wholly below it are not drawn at all (GL's rows run bottom-up, as the grid's do).
    firstRow = std::max(firstRow, std::min(cut * kSkyRows / std::max(height, 1), kSkyRows - 1));
  }
  if (skipClears_) {
    // Nothing was cleared: every row above the boxes gets the sky, whose
    // colour below the horizon band is the ground colour the clear paints.
    firstRow = cut > 0 ? std::min(cut * kSkyRows / std::max(height, 1), kSkyRows - 1) : 0;
    lastRow = kSkyRows - 1;
  }
  if (lastRow < firstRow || cut >= height) return;
  if (cut > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, cut, width, height - cut);
  }
  glUseProgram(P.sky);
  glUniformMatrix4fv(P.s.invViewProj, 1, GL_FALSE, inv.m);
  Set3(P.s.camPos, eye);
  Set3(P.s.zenith, Squared(frame.sky.zenith));
  Set3(P.s.horizon, Squared(frame.sky.horizon));
  Set3(P.s.ground, Squared(frame.sky.ground));
  Set3(P.s.toLight, (-frame.light.direction).Normalized());
  Set3(P.s.sunColor, frame.sky.sun ? Squared(frame.light.color) * frame.light.intensity : Vec3{});
  glUniform1f(P.s.band, kSkyBand);
  // Drawn after the meshes at the far plane, so covered pixels cost little.
  // Its far depth is written where nothing was cleared (see keepBuffers).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(DepthTest(true));
  glDepthMask(skipClears_ ? GL_TRUE : GL_FALSE);
  glBindVertexArray(skyVao_);
  auto first = static_cast<uintptr_t>(firstRow) * kSkyColumns * 6 * sizeof(uint16_t);
  glDrawElements(GL_TRIANGLES, (lastRow - firstRow + 1) * kSkyColumns * 6, GL_UNSIGNED_SHORT,
                 reinterpret_cast<void*>(first));
  ++stats_.drawCalls;
  if (cut > 0) glDisable(GL_SCISSOR_TEST);
  glDepthFunc(DepthTest(false));
  glDepthMask(GL_TRUE);
}

uint32_t Renderer::DepthTest(bool orEqual) const {
  if (depthReversed_) return orEqual ? GL_GEQUAL : GL_GREATER;
  return orEqual ? GL_LEQUAL : GL_LESS;
}

void Renderer::DrawParticles(const RenderFrame& frame, const Mat4& viewProj) {
  if (frame.particles.empty()) return;
  const CameraView& cam = frame.camera;
  Vec3 right = cam.rotation * Vec3::Right(), up = cam.rotation * Vec3::Up();
  particleVertices_.clear();
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (const ParticleDraw& p : frame.particles) {
    if (p.color.a <= 0 || p.size <= 0) continue;
    float h = p.size * 0.5f;
    ParticleVertex v[4];
    for (int k = 0; k < 4; ++k) {
      v[k].position = p.position + right * (corners[k][0] * h) + up * (corners[k][1] * h);
      v[k].cx = corners[k][0];
      v[k].cy = corners[k][1];
      v[k].r = Byte(p.color.r);
      v[k].g = Byte(p.color.g);
      v[k].b = Byte(p.color.b);
      v[k].a = Byte(p.color.a);
    }
    for (int k : order) particleVertices_.push_back(v[k]);
  }
  if (particleVertices_.empty() || !ParticleProgram()) return;
  const Programs& P = *programs_;
  glUseProgram(P.particle);
  glUniformMatrix4fv(P.particleViewProj, 1, GL_FALSE, viewProj.m);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(DepthTest(false));
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_.particles = static_cast<int>(particleVertices_.size() / 6);
  ++stats_.drawCalls;
}

void Renderer::DrawUi(const RenderFrame& /*frame*/, int width, int height) {
  if (ui_.batches().empty()) return;
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices().size() * sizeof(UiVertex)),
               ui_.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.indices().size() * sizeof(uint32_t)),
               ui_.indices().data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  const UiProgram* current = nullptr;
  int blend = -1;  // the darkening blend (1) or the usual one (0), as set
  for (const UiBatch& b : ui_.batches()) {
    UiProgram* p = UiProgramFor(b.shader);
    if (!p) continue;
    if (blend != static_cast<int>(b.darken)) {
      blend = b.darken;
      glBlendFuncSeparate(b.darken ? GL_ZERO : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (p != current) {
      current = p;
      glUseProgram(p->id);
      if (p->frame != frameNumber_) {
        p->frame = frameNumber_;
        glUniform2f(p->screen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(p->tex, 0);
      }
    }
    if (UsesTexture(b.shader)) {
      GLuint tex = fontTexture_;
      if (b.texture != 0)
        tex = b.texture <= textures_.size() && textures_[b.texture - 1] ? textures_[b.texture - 1] : whiteTexture_;
      glBindTexture(GL_TEXTURE_2D, tex);
      int rows = tex == fontTexture_ ? fontRows_ : 0;
      glUniform3f(p->fontRows, static_cast<float>(FontAtlas::kAtlasSize),
                  static_cast<float>(FontAtlas::kAtlasSize - FontAtlas::kReservedRows), static_cast<float>(rows));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats_.uiBatches;
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace bw
