#include "platform/render/FontAtlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <fstream>
#include <iterator>

#include "platform/device/Log.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// stb's implementations stay private to this file.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace bw {
namespace {

// Pixel sizes that get their own bake; each is ~15 % above the previous.
constexpr std::array<float, 17> kLadder = {10, 12, 14, 16, 18, 21, 24, 28, 32, 37, 42, 48, 56, 64, 74, 86, 100};

// Codepoint ranges baked for every size: ASCII, Latin-1 and the common
// typographic punctuation (dashes, quotes, bullet, ellipsis, angle quotes) and
// the four arrows.
struct Range {
  uint32_t first, count;
};
constexpr std::array<Range, 4> kRanges = {{{32, 95}, {160, 96}, {0x2010, 43}, {0x2190, 4}}};
constexpr int kGlyphCount = 95 + 96 + 43 + 4;

int GlyphSlot(uint32_t cp) {
  int base = 0;
  for (const Range& r : kRanges) {
    if (cp >= r.first && cp < r.first + r.count) return base + static_cast<int>(cp - r.first);
    base += static_cast<int>(r.count);
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i], advancing i; bad bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

// A font file, mapped read-only where the system allows: only the tables
// and outlines read become resident, as the file's own pages, instead of a
// heap copy of both files (1.4 MB, of which baking reads a fraction).
struct FontAtlas::Face {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  void* mapped = nullptr;
  std::vector<unsigned char> copy;  // where the file could not be mapped
  stbtt_fontinfo info{};

  bool Open(const std::string& path) {
#if defined(__unix__)
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
          mapped = m;
          size = static_cast<size_t>(st.st_size);
          bytes = static_cast<const unsigned char*>(m);
        }
      }
      ::close(fd);
      if (mapped) return true;
    }
#endif
    std::ifstream in(path, std::ios::binary);
    copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    copy.shrink_to_fit();
    bytes = copy.data();
    size = copy.size();
    return size > 0;
  }

  ~Face() {
#if defined(__unix__)
    if (mapped) munmap(mapped, size);
#endif
  }
};

// The atlas's bytes as fresh zero pages from the system: the rows glyphs
// are baked into get written, the rest read as zero without ever becoming
// resident (a riding screen bakes a few hundred of the 2,048 rows).
struct FontAtlas::Pixels {
  uint8_t* data = nullptr;
  size_t size = 0;
  bool mapped = false;

  explicit Pixels(size_t bytes) : size(bytes) {
#if defined(__unix__)
    void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) {
      data = static_cast<uint8_t*>(m);
      mapped = true;
      return;
    }
#endif
    data = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!data) throw std::bad_alloc();
  }
  ~Pixels() {
#if defined(__unix__)
    if (mapped) {
      munmap(data, size);
      return;
    }
#endif
    std::free(data);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

};

struct FontAtlas::Bake {
  float size = 0;
  bool ok = false;
  float ascent = 0, lineHeight = 0, kernScale = 0;  // pixels at `size`
  const stbtt_fontinfo* info = nullptr;
  std::array<stbtt_packedchar, kGlyphCount> chars{};
};

struct FontAtlas::PackState {
  stbtt_pack_context ctx{};
};

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
  if (pack_) stbtt_PackEnd(&pack_->ctx);
}

FontAtlas& FontAtlas::Default() {
  // Loaded once, whichever thread asks first (start-up warms it on the
  // scene loader while the window opens); a second one waits for it.
  static FontAtlas& atlas = [] () -> FontAtlas& {
    static FontAtlas a;
    a.Load(kRegularPath, kBoldPath);
    return a;
  }();
  return atlas;
}

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath) {
  std::unique_ptr<Face> loadedFaces[2];
  const std::string* paths[2] = {&regularPath, &boldPath};
  for (int f = 0; f < 2; ++f) {
    auto face = std::make_unique<Face>();
    if (!face->Open(*paths[f]) || face->size < 12 ||
        !stbtt_InitFont(&face->info, face->bytes, stbtt_GetFontOffsetForIndex(face->bytes, 0))) {
      Log::Error("Font: cannot read a TrueType font from " + *paths[f]);
      return false;
    }
    loadedFaces[f] = std::move(face);
  }
  if (pack_) stbtt_PackEnd(&pack_->ctx);
  faces_[0] = std::move(loadedFaces[0]);
  faces_[1] = std::move(loadedFaces[1]);
  bakes_.clear();
  bakes_.resize(kLadder.size() * 2);
  pixels_ = std::make_unique<Pixels>(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  pack_ = std::make_unique<PackState>();
  // The bottom rows stay out of the packer: a solid block there lets
  // untextured UI share the atlas (and its draw call) with text.
  // Begun without the pixels, which the packer would clear all through
  // (writing every page); fresh pages are zero already.
  stbtt_PackBegin(&pack_->ctx, nullptr, kAtlasSize, kAtlasSize - kReservedRows, kAtlasSize, 2, nullptr);
  pack_->ctx.pixels = pixels_->data;
  for (int y = kAtlasSize - kReservedRows; y < kAtlasSize; ++y)
    for (int x = 0; x < kReservedRows; ++x) pixels_->data[static_cast<size_t>(y) * kAtlasSize + x] = 255;
  full_ = false;
  usedRows_ = 0;
  ++version_;
  return true;
}

bool FontAtlas::loaded() const { return faces_[0] != nullptr; }

const uint8_t* FontAtlas::pixels() const { return pixels_ ? pixels_->data : nullptr; }

FontAtlas::Bake* FontAtlas::BakeSize(int ladderIndex, bool bold) {
  auto& slot = bakes_[static_cast<size_t>(ladderIndex) * 2 + (bold ? 1 : 0)];
  if (slot) return slot->ok ? slot.get() : nullptr;
  slot = std::make_unique<Bake>();
  Bake& b = *slot;
  if (full_) return nullptr;
  const Face& face = *faces_[bold ? 1 : 0];
  b.size = kLadder[ladderIndex];
  b.info = &face.info;
  // Horizontal oversampling keeps small text sharp at sub-pixel positions.
  int over = b.size <= 42 ? 2 : 1;
  stbtt_PackSetOversampling(&pack_->ctx, over, 1);
  stbtt_pack_range ranges[kRanges.size()];
  int offset = 0;
  for (size_t r = 0; r < kRanges.size(); ++r) {
    ranges[r] = {};
    ranges[r].font_size = b.size;
    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
    ranges[r].num_chars = static_cast<int>(kRanges[r].count);
    ranges[r].chardata_for_range = b.chars.data() + offset;
    offset += static_cast<int>(kRanges[r].count);
  }
  if (!stbtt_PackFontRanges(&pack_->ctx, face.bytes, 0, ranges, static_cast<int>(kRanges.size()))) {
    full_ = true;
    Log::Warning("Font: glyph atlas is full; larger text sizes reuse smaller bakes");
    return nullptr;
  }
  float px = stbtt_ScaleForPixelHeight(&face.info, b.size);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  b.ascent = ascent * px;
  b.lineHeight = (ascent - descent + gap) * px;
  b.kernScale = px;
  b.ok = true;
  // The packer's padding of 2 around each glyph is read by filtering too.
  for (const stbtt_packedchar& c : b.chars)
    usedRows_ = std::max(usedRows_, std::min(c.y1 + 2, kAtlasSize - kReservedRows));
  ++version_;
  return &b;
}

FontAtlas::Bake* FontAtlas::FindBake(float fontSize, bool bold, float& scale) {
  if (!loaded() || fontSize <= 0) return nullptr;
  int pick = static_cast<int>(kLadder.size()) - 1;
  for (int i = 0; i < static_cast<int>(kLadder.size()); ++i)
    if (kLadder[i] >= fontSize * 0.99f) {
      pick = i;
      break;
    }
  // Fall back to smaller bakes if the atlas ran out of room, else to larger
  // ones already baked: a text is drawn at some sharpness, never left out.
  for (int i = pick; i >= 0; --i)
    if (Bake* b = BakeSize(i, bold)) {
      scale = fontSize / b->size;
      return b;
    }
  for (int i = pick + 1; i < static_cast<int>(kLadder.size()); ++i)
    if (Bake* b = BakeSize(i, bold)) {
      scale = fontSize / b->size;
      return b;
    }
  return nullptr;
}

float FontAtlas::Advance(Bake& b, uint32_t prev, uint32_t cp, float scale) const {
  int slot = GlyphSlot(cp);
  if (slot < 0) slot = GlyphSlot('?');
  float adv = b.chars[slot].xadvance;
  if (prev) adv += stbtt_GetCodepointKernAdvance(b.info, static_cast<int>(prev), static_cast<int>(cp)) * b.kernScale;
  return adv * scale;
}

float FontAtlas::LineHeight(float fontSize, bool bold) {
  float scale = 1;
  Bake* b = FindBake(fontSize, bold, scale);
  return b ? b->lineHeight * scale : 0.f;
}

float FontAtlas::BreakLines(std::string_view text, Bake& b, float scale, float wrapWidth) {
  lines_.clear();
  float widest = 0;
  size_t lineBegin = 0, i = 0;
  float width = 0;
  size_t lastSpace = std::string_view::npos;
  float widthAtSpace = 0;
  uint32_t prev = 0;
  auto finish = [&](size_t end, float w, size_t next) {
    lines_.push_back({lineBegin, end, w});
    widest = std::max(widest, w);
    lineBegin = next;
    width = 0;
    prev = 0;
    lastSpace = std::string_view::npos;
  };
  while (i < text.size()) {
    size_t at = i;
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      finish(at, width, i);
      continue;
    }
    float adv = Advance(b, prev, cp, scale);
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    } else if (wrapWidth > 0 && width + adv > wrapWidth && lastSpace != std::string_view::npos) {
      // Break at the last space; the word moves to the next line.
      size_t resume = lastSpace + 1;
      finish(lastSpace, widthAtSpace, resume);
      i = resume;
      continue;
    }
    width += adv;
    prev = cp;
  }
  finish(text.size(), width, text.size());
  return widest;
}

Vec2 FontAtlas::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  float scale = 1;
  Bake* b = FindBake(fontSize, bold, scale);
  if (!b || text.empty()) return {};
  float w = BreakLines(text, *b, scale, wrapWidth);
  return {w, b->lineHeight * scale * static_cast<float>(lines_.size())};
}

void FontAtlas::Layout(std::string_view text, Rect rect, float fontSize, bool bold, TextAlign align, bool wrap,
                       std::vector<GlyphQuad>& out) {
  float scale = 1;
  Bake* b = FindBake(fontSize, bold, scale);
  if (!b || text.empty()) return;
  BreakLines(text, *b, scale, wrap ? rect.w : 0);
  int a = static_cast<int>(align);
  int col = a % 3, row = a / 3;
  float lineH = b->lineHeight * scale;
  float total = lineH * static_cast<float>(lines_.size());
  float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - total) * 0.5f : rect.y + rect.h - total;
  const float inv = 1.f / kAtlasSize;
  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.w - line.width) * 0.5f : rect.x + rect.w - line.width;
    // Whole-pixel baselines and line starts keep stems sharp.
    x = std::round(x);
    float baseline = std::round(top + lineH * static_cast<float>(l) + b->ascent * scale);
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = NextCodepoint(text, i);
      int slot = GlyphSlot(cp);
      if (slot < 0) slot = GlyphSlot('?');
      if (prev) x += stbtt_GetCodepointKernAdvance(b->info, static_cast<int>(prev), static_cast<int>(cp)) * b->kernScale * scale;
      const stbtt_packedchar& c = b->chars[slot];
      if (c.x1 > c.x0)
        out.push_back({x + c.xoff * scale, baseline + c.yoff * scale, x + c.xoff2 * scale, baseline + c.yoff2 * scale,
                       c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv});
      x += c.xadvance * scale;
      prev = cp;
    }
  }
}

}  // namespace bw
