#include "platform/render/PictureCache.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace bw {
namespace {

// GL_BGRA_EXT of EXT_texture_format_BGRA8888 (its header builds on gl2.h, not gl3.h).
constexpr GLenum kBgra = 0x80E1;

}  // namespace

PictureCache::PictureCache(int slots) : slots_(static_cast<size_t>(std::max(slots, 0))) {}

PictureCache::~PictureCache() { Clear(); }

bool PictureCache::Usable() {
  if (usable_ < 0) {
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    usable_ = samples == 0 && !slots_.empty();
    // The window's pixels are blue-first on Mesa's software renderer; kept
    // pictures in the same order come back by a plain copy of memory,
    // where any other order is converted pixel by pixel.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count && !blueFirst_; ++i) {
      const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      blueFirst_ = name && std::strcmp(name, "GL_EXT_texture_format_BGRA8888") == 0;
    }
  }
  return usable_ == 1;
}

const PictureCache::Slot* PictureCache::Find(uint64_t key, int width, int height) const {
  for (const Slot& s : slots_)
    if (s.full && s.key == key && s.width == width && s.height == height) return &s;
  return nullptr;
}

bool PictureCache::Has(uint64_t key, int width, int height) const { return Find(key, width, height) != nullptr; }

void PictureCache::Copy(uint32_t from, uint32_t to, int width, int height) {
  // The scissor would cut the copy short, and the renderer leaves it as it likes.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Upside down both ways, so a kept picture comes back the right way up.
  // Mesa stores the window's rows top-down and a framebuffer object's
  // bottom-up: the turn in the call cancels the one it makes, and the copy
  // is a plain copy of rows instead of a textured draw of every pixel.
  glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

bool PictureCache::Show(uint64_t key, int width, int height) {
  if (width <= 0 || height <= 0 || !Usable()) return false;
  Slot* s = const_cast<Slot*>(Find(key, width, height));
  if (!s) return false;
  Copy(s->fbo, 0, width, height);
  glFlush();
  s->used = ++uses_;
  return true;
}

bool PictureCache::Size(Slot& s, int width, int height) {
  if (!s.fbo) glGenFramebuffers(1, &s.fbo);
  if (s.colour) glDeleteTextures(1, &s.colour);  // storage of a fixed size: a new one
  glGenTextures(1, &s.colour);
  glBindTexture(GL_TEXTURE_2D, s.colour);
  if (blueFirst_) glTexImage2D(GL_TEXTURE_2D, 0, kBgra, width, height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
  else glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.colour, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.width = width;
  s.height = height;
  return complete;
}

bool PictureCache::Drawn(uint64_t key, int width, int height) {
  bool again = false;
  for (uint64_t k : recent_) again = again || k == key;
  if (!again) {
    recent_[nextRecent_] = key;
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    return false;
  }
  Keep(key, width, height);
  return Has(key, width, height);
}

void PictureCache::Keep(uint64_t key, int width, int height) {
  if (width <= 0 || height <= 0 || !Usable()) return;
  Slot* s = const_cast<Slot*>(Find(key, width, height));
  if (!s) {
    // An empty slot first, else the one used longest ago.
    s = &*std::min_element(slots_.begin(), slots_.end(),
                           [](const Slot& a, const Slot& b) { return a.full != b.full ? !a.full : a.used < b.used; });
    s->full = false;
    if ((s->width != width || s->height != height) && !Size(*s, width, height)) {
      Clear();
      usable_ = 0;  // this driver cannot draw into one: show nothing kept
      return;
    }
  }
  Copy(0, s->fbo, width, height);
  s->key = key;
  s->full = true;
  s->used = ++uses_;
}

void PictureCache::Clear() {
  for (Slot& s : slots_) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.colour) glDeleteTextures(1, &s.colour);
    s = Slot{};
  }
}

int PictureCache::kept() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.full; }));
}

}  // namespace bw
