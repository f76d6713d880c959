#pragma once
// Pictures that come back, kept by their frame key (Renderer::FrameKey), so
// a screen that goes back and forth between a few pictures (a beating
// button, a blinking light over a still menu) copies a picture it drew
// before into the window instead of drawing it again. A software rasteriser
// pays for every pixel of every pass of a drawing; copying a kept picture
// back costs a few per cent of that, keeping one less than half.
//
// So a picture is kept only once it came back: the second time its key is
// drawn within the last few drawings. A ride or a page sliding in, whose
// pictures never repeat, pays for no copy. The least recently used picture
// makes room for a new one.
//
// Needs the window's GL context current. Off (Show and Keep do nothing)
// where the window's framebuffer is multisampled, which a copy cannot be
// drawn into.
#include <cstdint>
#include <vector>

namespace bw {

class PictureCache {
 public:
  explicit PictureCache(int slots = 2);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Puts the picture kept under `key` into the window's framebuffer
  // (width x height pixels); false when none is kept at that size.
  bool Show(uint64_t key, int width, int height);
  // The window's framebuffer holds what was just drawn for `key`: kept when
  // the key was drawn before among the last kRecent drawings; true if so.
  bool Drawn(uint64_t key, int width, int height);
  // Keeps what the window's framebuffer holds now (the picture just drawn
  // for `key`), replacing the least recently used picture.
  void Keep(uint64_t key, int width, int height);
  bool Has(uint64_t key, int width, int height) const;
  // Frees every kept picture (a moving screen has no use for them).
  void Clear();
  int kept() const;

 private:
  struct Slot {
    uint32_t fbo = 0, colour = 0;
    int width = 0, height = 0;
    uint64_t key = 0;
    bool full = false;
    uint64_t used = 0;  // when last shown or kept, by the cache's own count
  };
  bool Usable();
  bool Size(Slot& s, int width, int height);  // false when it cannot be drawn into
  const Slot* Find(uint64_t key, int width, int height) const;
  static void Copy(uint32_t from, uint32_t to, int width, int height);

  static constexpr int kRecent = 8;
  std::vector<Slot> slots_;
  uint64_t recent_[kRecent] = {};  // keys of the last drawings, a ring
  int nextRecent_ = 0;
  uint64_t uses_ = 0;
  int usable_ = -1;         // -1: not yet asked
  bool blueFirst_ = false;  // pictures kept blue-first (the window's order on Mesa)
};

}  // namespace bw
