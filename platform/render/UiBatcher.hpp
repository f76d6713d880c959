#pragma once
// Turns the frame's UI list into a few draw batches: items sorted by
// sortOrder (then given order), quads and text in one vertex stream, a new
// batch only where a picture texture or the fragment program changes. Each
// piece goes to the cheapest program that draws it exactly: a rounded or
// soft quad is cut into its inside (plain) and the band along its edge (on
// whole pixels without blur only its corners), so large panels pay the
// outline maths only where it changes a pixel, and only glyphs and pictures
// read a texture; black pieces blend without their colour term. Nothing is
// drawn that would not show. A piece joins an
// earlier batch of its program when it overlaps nothing drawn in between
// (blending order matters only where pieces overlap), so a HUD's buttons,
// texts and panels take a few draws, not one per change of program.
// CPU only; buffers are reused, so a steady UI allocates nothing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

struct UiVertex {
  float x, y;             // pixels
  float u, v;             // texture coordinates
  uint8_t r, g, b, a;     // colour
  float localX, localY;   // pixels from the element's centre
  float halfW, halfH;     // half size of the whole element (fill clips geometry, not this)
  float radius, softness; // corner radius and edge blur, pixels
  float spare;            // keeps the attribute four wide
  float shade;            // vertical gradient strength
  float fillRadial;       // 1: radial fill
  float fillAmount;
  float fillReverse;
};

// Fragment program variants for UI pieces, as switch bits (see GlShaders.hpp).
enum class UiShader : uint8_t {
  Solid = 0,
  Glyph = 1,
  Picture = 2,
  Edge = 4,
  PictureEdge = 6,
  Radial = 12,
  PictureRadial = 14,
};
constexpr bool UsesTexture(UiShader s) { return (static_cast<int>(s) & 3) != 0; }

struct UiBatch {
  TextureId texture = 0;  // 0: the font atlas
  UiShader shader = UiShader::Solid;
  // Black pieces (a shade over what is behind): their colour adds nothing,
  // so the blend leaves the source term out, which is cheaper per pixel on
  // a software rasteriser and exact (nothing times alpha is nothing).
  bool darken = false;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiBatcher {
 public:
  // width x height: the screen, outside which nothing is drawn (0: no limit).
  void Build(const std::vector<UiDraw>& items, FontAtlas& fonts, int width = 0, int height = 0);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  // Off: every shaped quad is one piece through the edge program and every
  // piece is drawn in the given order, the picture the cut and merged
  // batches must match.
  void SetCutting(bool on) { cutting_ = on; }
  // True when nothing of `d` can reach a width x height screen (Build
  // leaves it out): its rect, soft edge and the text it lays out all lie
  // outside. False for a screen of no size.
  static bool OffScreen(const UiDraw& d, FontAtlas& fonts, float width, float height);

 private:
  void AddQuad(const UiDraw& d);
  void AddText(const UiDraw& d, FontAtlas& fonts, size_t slot);
  void Emit(TextureId texture, UiShader shader, const UiVertex (&corners)[4]);
  // One axis-aligned piece of a quad: positions, local offsets and picture
  // coordinates follow from the corners (x0, y0)-(x1, y1).
  void EmitPiece(const UiVertex& base, UiShader shader, TextureId texture, float x0, float y0, float x1, float y1,
                 Vec2 centre, const Rect& g, const Rect& guv);

  bool cutting_ = true;
  // The pieces of each batch (screen box and first vertex), put in index
  // order once all are placed; kept between frames, so they allocate nothing.
  struct Piece {
    float x0, y0, x1, y1;
    uint32_t base;
  };
  struct Open {
    float x0, y0, x1, y1;  // around all its pieces
    std::vector<Piece> pieces;
  };
  std::vector<Open> open_;
  std::vector<std::pair<int, int>> order_;  // (sortOrder, index)
  // The n-th text drawn last time and its glyphs: a HUD's texts mostly stay
  // as they were, and laying one out (kerning each pair) costs more than
  // all its quads.
  struct LaidOut {
    const FontAtlas* fonts = nullptr;
    uint32_t version = 0;
    std::string text;
    Rect rect;
    float fontSize = 0;
    bool bold = false, wrap = false;
    TextAlign align = TextAlign::UpperLeft;
    std::vector<GlyphQuad> glyphs;
  };
  std::vector<LaidOut> texts_;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
};

}  // namespace bw
