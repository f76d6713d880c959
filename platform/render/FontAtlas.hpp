#pragma once
// Text from TrueType fonts: glyphs baked on first use into one coverage
// atlas (8 bits per pixel), at a ladder of pixel sizes so any requested size
// is drawn from a bake at most ~15 % larger (crisp, never blurred upwards).
// CPU only: layout and measuring work headless; the Renderer uploads pixels()
// whenever version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, origin top-left
  float s0, t0, s1, t1;  // atlas coordinates 0..1
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 2048;
  static constexpr int kReservedRows = 8;
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The process's atlas with DejaVu Sans regular and bold, loaded on first use.
  static FontAtlas& Default();

  // Reads both font files; false (with one log line) if either is missing or
  // not a font. Without fonts, text measures as zero and draws nothing.
  bool Load(const std::string& regularPath, const std::string& boldPath);
  bool loaded() const;

  // Pixels from one baseline to the next.
  float LineHeight(float fontSize, bool bold);
  // Width of the widest line and height of all lines, in pixels. With
  // wrapWidth > 0 lines break at spaces to fit it.
  Vec2 Measure(std::string_view text, float fontSize, bool bold, float wrapWidth = 0);
  // Appends the glyphs of `text` aligned inside `rect` to `out`.
  void Layout(std::string_view text, Rect rect, float fontSize, bool bold, TextAlign align, bool wrap,
              std::vector<GlyphQuad>& out);

  // kAtlasSize rows of kAtlasSize coverage bytes; null before Load. Rows
  // no glyph was baked into were never written and take no memory.
  const uint8_t* pixels() const;
  // Atlas coordinates of a fully covered texel.
  static Vec2 SolidUv() {
    return {kReservedRows * 0.5f / kAtlasSize, (kAtlasSize - kReservedRows * 0.5f) / kAtlasSize};
  }
  // Changes whenever new glyphs were baked.
  uint32_t version() const { return version_; }
  // Rows from the top that hold baked glyphs (with their padding); the rows
  // below them, down to the reserved ones, were never written.
  int usedRows() const { return usedRows_; }

 private:
  struct Bake;
  struct Face;
  struct Line {
    size_t begin, end;
    float width;
  };
  Bake* FindBake(float fontSize, bool bold, float& scale);
  Bake* BakeSize(int ladderIndex, bool bold);
  // Splits into lines_ and returns the widest.
  float BreakLines(std::string_view text, Bake& b, float scale, float wrapWidth);
  float Advance(Bake& b, uint32_t prev, uint32_t cp, float scale) const;

  std::unique_ptr<Face> faces_[2];
  std::vector<std::unique_ptr<Bake>> bakes_;  // by ladder index * 2 + bold
  struct Pixels;
  std::unique_ptr<Pixels> pixels_;
  std::vector<Line> lines_;
  struct PackState;
  std::unique_ptr<PackState> pack_;
  uint32_t version_ = 0;
  int usedRows_ = 0;
  bool full_ = false;
};

}  // namespace bw
