#include "platform/render/UiBatcher.hpp"

#include <algorithm>
#include <cmath>

namespace bw {
namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

bool UiBatcher::OffScreen(const UiDraw& d, FontAtlas& fonts, float width, float height) {
  if (width <= 0 || height <= 0) return false;
  // What it can cover: a quad its rect (and its soft edge); a text the
  // block it lays out, which may overflow the rect by its own size.
  float mx = d.softness + 2, my = mx;
  const Rect& r = d.rect;
  auto outside = [&] { return r.x + r.w + mx < 0 || r.x - mx > width || r.y + r.h + my < 0 || r.y - my > height; };
  if (!outside()) return false;
  if (d.kind == UiKind::Text) {
    Vec2 size = fonts.Measure(d.text, d.fontSize, d.bold, d.wrap ? r.w : 0);
    mx = std::max(size.x - r.w, 0.f) + d.fontSize;
    my = std::max(size.y - r.h, 0.f) + d.fontSize;
  }
  return outside();
}

void UiBatcher::Build(const std::vector<UiDraw>& items, FontAtlas& fonts, int width, int height) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  order_.clear();
  // Pages parked off the screen (slid away, waiting to slide in) draw nothing.
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // Nor does anything whose alpha rounds to nothing (a faded group), though
  // every pixel under it would still be blended.
  for (size_t i = 0; i < items.size(); ++i)
    if (Byte(items[i].color.a) > 0 && items[i].rect.w > 0 && items[i].rect.h > 0 && !OffScreen(items[i], fonts, w, h))
      order_.emplace_back(items[i].sortOrder, static_cast<int>(i));
  // (sortOrder, index) pairs are unique, so a plain sort is stable here.
  std::sort(order_.begin(), order_.end());
  size_t texts = 0;
  for (auto [sort, i] : order_) {
    const UiDraw& d = items[static_cast<size_t>(i)];
    if (d.kind == UiKind::Text)
      AddText(d, fonts, texts++);
    else
      AddQuad(d);
  }
  for (size_t j = 0; j < batches_.size(); ++j) {
    batches_[j].firstIndex = static_cast<uint32_t>(indices_.size());
    for (const Piece& p : open_[j].pieces)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(p.base + k);
    batches_[j].indexCount = static_cast<uint32_t>(indices_.size()) - batches_[j].firstIndex;
  }
}

void UiBatcher::Emit(TextureId texture, UiShader shader, const UiVertex (&c)[4]) {
  Piece piece{c[0].x, c[0].y, c[0].x, c[0].y, static_cast<uint32_t>(vertices_.size())};
  // The corners share one colour; the shade scales it, so black stays black.
  const bool darken = cutting_ && c[0].r == 0 && c[0].g == 0 && c[0].b == 0;
  for (const UiVertex& v : c) {
    piece.x0 = std::min(piece.x0, v.x), piece.x1 = std::max(piece.x1, v.x);
    piece.y0 = std::min(piece.y0, v.y), piece.y1 = std::max(piece.y1, v.y);
  }
  // Shared edges share no pixel centre, so only a strict overlap counts.
  auto overlaps = [&](float x0, float y0, float x1, float y1) {
    return piece.x0 < x1 && x0 < piece.x1 && piece.y0 < y1 && y0 < piece.y1;
  };
  // Back through the batches drawn since the latest one of this program: it
  // joins that one unless it overlaps one of their pieces.
  size_t at = batches_.size();
  for (size_t j = batches_.size(); j-- > 0;) {
    if (batches_[j].texture == texture && batches_[j].shader == shader && batches_[j].darken == darken) {
      at = j;
      break;
    }
    const Open& o = open_[j];
    if (!cutting_) break;
    if (overlaps(o.x0, o.y0, o.x1, o.y1) &&
        std::any_of(o.pieces.begin(), o.pieces.end(), [&](const Piece& p) { return overlaps(p.x0, p.y0, p.x1, p.y1); }))
      break;
  }
  if (at == batches_.size()) {
    batches_.push_back({texture, shader, darken, 0, 0});
    if (open_.size() < batches_.size()) open_.emplace_back();
    open_[at].pieces.clear();
    open_[at].x0 = piece.x0, open_[at].y0 = piece.y0, open_[at].x1 = piece.x1, open_[at].y1 = piece.y1;
  }
  Open& o = open_[at];
  o.x0 = std::min(o.x0, piece.x0), o.y0 = std::min(o.y0, piece.y0);
  o.x1 = std::max(o.x1, piece.x1), o.y1 = std::max(o.y1, piece.y1);
  o.pieces.push_back(piece);
  vertices_.insert(vertices_.end(), c, c + 4);
}

void UiBatcher::EmitPiece(const UiVertex& base, UiShader shader, TextureId texture, float x0, float y0, float x1,
                          float y1, Vec2 centre, const Rect& g, const Rect& guv) {
  if (x1 <= x0 || y1 <= y0) return;
  const float xs[2] = {x0, x1}, ys[2] = {y0, y1};
  const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  bool picture = texture != 0;
  Vec2 solid = FontAtlas::SolidUv();
  UiVertex c[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = base;
    c[k].x = xs[corner[k][0]];
    c[k].y = ys[corner[k][1]];
    c[k].localX = c[k].x - centre.x;
    c[k].localY = c[k].y - centre.y;
    if (picture) {
      float tx = g.w > 0 ? (c[k].x - g.x) / g.w : 0, ty = g.h > 0 ? (c[k].y - g.y) / g.h : 0;
      c[k].u = guv.x + guv.w * tx;
      c[k].v = guv.y + guv.h * ty;
    } else {
      c[k].u = solid.x;
      c[k].v = solid.y;
    }
  }
  Emit(texture, shader, c);
}

void UiBatcher::AddQuad(const UiDraw& d) {
  Rect r = d.rect;
  Rect uv = d.uv;
  float amount = std::clamp(d.fillAmount, 0.f, 1.f);
  if (d.fill != FillMethod::None && amount <= 0.f) return;
  // Linear fills cut the geometry; the rounded outline still follows the whole rect.
  Rect g = r, guv = uv;
  if (d.fill == FillMethod::Horizontal) {
    g.w = r.w * amount;
    guv.w = uv.w * amount;
    if (d.fillFromEnd) {
      g.x = r.x + r.w - g.w;
      guv.x = uv.x + uv.w - guv.w;
    }
  } else if (d.fill == FillMethod::Vertical) {
    g.h = r.h * amount;
    guv.h = uv.h * amount;
    if (!d.fillFromEnd) {  // from the bottom
      g.y = r.y + r.h - g.h;
      guv.y = uv.y + uv.h - guv.h;
    }
  }
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  UiVertex base{};
  base.r = Byte(d.color.r);
  base.g = Byte(d.color.g);
  base.b = Byte(d.color.b);
  base.a = Byte(d.color.a);
  base.halfW = r.w * 0.5f;
  base.halfH = r.h * 0.5f;
  base.radius = std::max(d.cornerRadius, 0.f);
  base.softness = std::max(d.softness, 0.f);
  base.shade = d.shade;
  base.fillRadial = d.fill == FillMethod::Radial360 ? 1.f : 0.f;
  base.fillAmount = amount;
  base.fillReverse = d.fillFromEnd ? 1.f : 0.f;
  // A soft edge spreads outside the rect.
  float grow = base.softness;
  float x0 = g.x - grow, x1 = g.x + g.w + grow, y0 = g.y - grow, y1 = g.y + g.h + grow;
  bool picture = d.texture != 0;
  const UiShader plain = picture ? UiShader::Picture : UiShader::Solid;
  const UiShader edge = picture ? UiShader::PictureEdge : UiShader::Edge;
  if (d.fill == FillMethod::Radial360) {
    EmitPiece(base, picture ? UiShader::PictureRadial : UiShader::Radial, d.texture, x0, y0, x1, y1, centre, g, guv);
    return;
  }
  // Square corners on a whole-pixel rect: the edge test would give full
  // coverage everywhere, so the plain program draws it exactly.
  float radius = std::min(base.radius, std::min(base.halfW, base.halfH));
  bool whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h);
  if (!cutting_) {
    EmitPiece(base, edge, d.texture, x0, y0, x1, y1, centre, g, guv);
    return;
  }
  if (radius <= 0.f && grow <= 0.f && whole) {
    EmitPiece(base, plain, d.texture, x0, y0, x1, y1, centre, g, guv);
    return;
  }
  // Rounded corners on a whole-pixel rect without blur: along the straight
  // sides every pixel centre lies half a pixel or more inside, which the
  // edge test covers fully, so only the corner squares need it (a pixel of
  // margin kept). The middle column and the two side strips go plain.
  const float c = radius + 1.f;
  if (whole && grow <= 0.f && r.w - 2 * c >= 8.f && r.h - 2 * c >= 8.f) {
    // Clamped into the geometry, which a linear fill may have cut.
    const float cx0 = std::clamp(r.x + c, x0, x1), cx1 = std::clamp(r.x + r.w - c, x0, x1);
    const float cy0 = std::clamp(r.y + c, y0, y1), cy1 = std::clamp(r.y + r.h - c, y0, y1);
    EmitPiece(base, plain, d.texture, cx0, y0, cx1, y1, centre, g, guv);
    EmitPiece(base, plain, d.texture, x0, cy0, cx0, cy1, centre, g, guv);
    EmitPiece(base, plain, d.texture, cx1, cy0, x1, cy1, centre, g, guv);
    EmitPiece(base, edge, d.texture, x0, y0, cx0, cy0, centre, g, guv);
    EmitPiece(base, edge, d.texture, cx1, y0, x1, cy0, centre, g, guv);
    EmitPiece(base, edge, d.texture, x0, cy1, cx0, y1, centre, g, guv);
    EmitPiece(base, edge, d.texture, cx1, cy1, x1, y1, centre, g, guv);
    return;
  }
  // Inside the band the edge test gives full coverage (distance below
  // -max(0.5, softness)), so that part goes plain; a pixel of margin is kept.
  float band = radius + std::max(grow, 0.5f) + 1.f;
  float ix0 = std::max(x0, r.x + band), ix1 = std::min(x1, r.x + r.w - band);
  float iy0 = std::max(y0, r.y + band), iy1 = std::min(y1, r.y + r.h - band);
  if (ix1 - ix0 < 16.f || iy1 - iy0 < 16.f) {
    EmitPiece(base, edge, d.texture, x0, y0, x1, y1, centre, g, guv);
    return;
  }
  EmitPiece(base, plain, d.texture, ix0, iy0, ix1, iy1, centre, g, guv);
  EmitPiece(base, edge, d.texture, x0, y0, x1, iy0, centre, g, guv);
  EmitPiece(base, edge, d.texture, x0, iy1, x1, y1, centre, g, guv);
  EmitPiece(base, edge, d.texture, x0, iy0, ix0, iy1, centre, g, guv);
  EmitPiece(base, edge, d.texture, ix1, iy0, x1, iy1, centre, g, guv);
}

void UiBatcher::AddText(const UiDraw& d, FontAtlas& fonts, size_t slot) {
  if (texts_.size() <= slot) texts_.resize(slot + 1);
  LaidOut& t = texts_[slot];
  if (t.fonts != &fonts || t.version != fonts.version() || t.text != d.text || !(t.rect == d.rect) ||
      t.fontSize != d.fontSize || t.bold != d.bold || t.wrap != d.wrap || t.align != d.align) {
    t.glyphs.clear();
    fonts.Layout(d.text, d.rect, d.fontSize, d.bold, d.align, d.wrap, t.glyphs);
    // After the layout, which may have baked new glyphs.
    t.fonts = &fonts, t.version = fonts.version();
    t.text.assign(d.text);
    t.rect = d.rect, t.fontSize = d.fontSize, t.bold = d.bold, t.wrap = d.wrap, t.align = d.align;
  }
  UiVertex base{};
  base.r = Byte(d.color.r);
  base.g = Byte(d.color.g);
  base.b = Byte(d.color.b);
  base.a = Byte(d.color.a);
  base.fillAmount = 1.f;
  // halfW = 0 turns the rounded-rect test off for glyphs.
  for (const GlyphQuad& q : t.glyphs) {
    if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a blank glyph covers no pixel
    UiVertex c[4] = {base, base, base, base};
    c[0].x = q.x0; c[0].y = q.y0; c[0].u = q.s0; c[0].v = q.t0;
    c[1].x = q.x1; c[1].y = q.y0; c[1].u = q.s1; c[1].v = q.t0;
    c[2].x = q.x1; c[2].y = q.y1; c[2].u = q.s1; c[2].v = q.t1;
    c[3].x = q.x0; c[3].y = q.y1; c[3].u = q.s0; c[3].v = q.t1;
    Emit(0, UiShader::Glyph, c);
  }
}

}  // namespace bw
