#include "platform/render/ScreenBackground.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace bw {
namespace {

// The colour as the UI's vertices carry it (bytes), so the clear writes
// the pixels the UI program would.
float AsByte(float v) { return std::round(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f; }

bool CoversOpaquely(const UiDraw& d, int width, int height) {
  const Rect& r = d.rect;
  return d.kind == UiKind::Quad && d.texture == 0 && d.fill == FillMethod::None && d.cornerRadius <= 0 &&
         d.softness <= 0 && d.shade == 0 && AsByte(d.color.a) >= 1.f && r.x <= 0 && r.y <= 0 &&
         r.x + r.w >= static_cast<float>(width) && r.y + r.h >= static_cast<float>(height);
}

}  // namespace

std::optional<Color> ScreenBackground(const RenderFrame& frame, int width, int height) {
  if (frame.drawWorld || width <= 0 || height <= 0) return std::nullopt;
  Color c = frame.sky.horizon;
  // Drawn by sortOrder, then as given: the last such quad is on top.
  int best = INT_MIN;
  for (const UiDraw& d : frame.ui)
    if (d.sortOrder >= best && CoversOpaquely(d, width, height)) {
      best = d.sortOrder;
      c = d.color;
    }
  return Color(AsByte(c.r), AsByte(c.g), AsByte(c.b));
}

bool ClearToScreenBackground(const RenderFrame& frame, int width, int height) {
  std::optional<Color> c = ScreenBackground(frame, width, height);
  if (!c) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c->r, c->g, c->b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

}  // namespace bw
