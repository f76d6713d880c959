/*
 * Turns an icon's name into RGBA pixels by evaluating a distance formula at the centre of each
 * pixel. ShapeOf maps the name to a function built from the small distance helpers; std::min joins
 * parts and std::max with a negated distance cuts one out. Rasterize calls that function per pixel
 * and turns the distance into edge coverage. "glow" has no outline, so Has and Rasterize handle it
 * apart from ShapeOf. Nothing is cached except two constant point lists.
 */
#include "platform/render/Icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace bw {
namespace {

// Shapes as signed distances in a square from -1 to 1 (y up): negative
// inside, in the same units. Each icon also says how bright each point is,
// so a coin can carry its rim.
struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Projects p onto the line through a and b and clamps the result to the ends, which gives round
// caps once a width is subtracted. The ends must differ, as the squared length is a divisor.
float Segment(P p, P a, P b) {
  P pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
  return Len({pa.x - ba.x * h, pa.y - ba.y * h});
}

// The nearest segment wins, so joints come out rounded. With fewer than two points the distance
// stays huge and nothing is covered.
float Polyline(P p, std::initializer_list<P> pts, float halfWidth) {
  float d = 1e9f;
  const P* prev = nullptr;
  for (const P& q : pts) {
    if (prev) d = std::min(d, Segment(p, *prev, q));
    prev = &q;
  }
  return d - halfWidth;
}

// Signed distance to a closed polygon (either winding).
float Polygon(P p, const std::vector<P>& v) {
  // Squared distances are compared in the loop, so one square root at the end is enough.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    float h = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
    P b{w.x - e.x * h, w.y - e.y * h};
    d = std::min(d, Dot(b, b));
    // Each edge that crosses the horizontal ray from p flips the sign. One end is tested with >=
    // and the other with <, so a corner shared by two edges is not counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// `half` includes the rounding: the box is shrunk by r and grown back, so r should not exceed the
// smaller half extent.
float RoundBox(P p, P centre, P half, float r) {
  P q{std::abs(p.x - centre.x) - half.x + r, std::abs(p.y - centre.y) - half.y + r};
  P o{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return Len(o) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Circle(P p, P c, float r) { return Len(p - c) - r; }

// Ten corners, 36 degrees apart from the top, alternate between tip and notch.
std::vector<P> Star(float outer, float inner) {
  std::vector<P> v;
  for (int i = 0; i < 10; ++i) {
    float a = 1.5707963f + i * 3.14159265f / 5;
    float r = i % 2 ? inner : outer;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
  }
  return v;
}

struct Sample {
  float distance;
  float value = 1;  // brightness inside
};
using Shape = std::function<Sample(P)>;

// An unknown name gives an empty function, which Has reads as false.
Shape ShapeOf(std::string_view name) {
  if (name == "star") {
    // Static, so the returned function can use it without a capture after this call ends.
    static const std::vector<P> star = Star(0.97f, 0.42f);
    return [](P p) { return Sample{Polygon(p, star)}; };
  }
  if (name == "lock") {
    return [](P p) {
      float body = RoundBox(p, {0, -0.32f}, {0.66f, 0.52f}, 0.14f);
      // The shackle: a half ring with straight legs into the body.
      float r = 0.4f;
      P q{p.x, p.y - 0.22f};
      // The legs run down to -0.1 while the body's top edge is at 0.2, so the overlap leaves no
      // gap.
      float arc = q.y >= 0 ? std::abs(Len(q) - r) : std::min(Segment(p, {-r, 0.22f}, {-r, -0.1f}),
                                                             Segment(p, {r, 0.22f}, {r, -0.1f}));
      float d = std::min(body, arc - 0.12f);
      float hole = std::min(Circle(p, {0, -0.24f}, 0.13f), RoundBox(p, {0, -0.45f}, {0.05f, 0.18f}, 0.04f));
      return Sample{std::max(d, -hole)};
    };
  }
  if (name == "coin") {
    return [](P p) {
      float r = Len(p);
      float rim = std::abs(r - 0.7f) - 0.06f;
      // The rim is the ring between radii 0.64 and 0.76; it changes only the brightness, not the
      // outline.
      return Sample{r - 0.96f, rim < 0 ? 0.72f : 1.f};
    };
  }
  if (name == "switch_on" || name == "switch_off") {
    // A pill across the whole square: light when on, dark when off, so the
    // switch's dark-green "ON" and white "OFF" both read.
    const float value = name == "switch_on" ? 1.f : 0.3f;
    return [value](P p) { return Sample{RoundBox(p, {0, 0}, {0.96f, 0.9f}, 0.45f), value}; };
  }
  if (name == "close") return [](P p) { return Sample{std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}), Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f})) - 0.14f}; };
  if (name == "circle") return [](P p) { return Sample{Len(p) - 0.96f}; };
  if (name == "check") return [](P p) { return Sample{Polyline(p, {{-0.62f, 0.02f}, {-0.16f, -0.46f}, {0.66f, 0.52f}}, 0.15f)}; };
  if (name == "left") return [](P p) { return Sample{Polyline(p, {{0.28f, 0.62f}, {-0.32f, 0}, {0.28f, -0.62f}}, 0.17f)}; };
  if (name == "right") return [](P p) { return Sample{Polyline(p, {{-0.28f, 0.62f}, {0.32f, 0}, {-0.28f, -0.62f}}, 0.17f)}; };
  if (name == "gear") {
    return [](P p) {
      float a = std::atan2(p.y, p.x), r = Len(p);
      // Eight teeth per turn. Scaling the cosine and clamping it flattens tips and gaps, so the
      // radius runs between 0.58 and 0.9.
      float tooth = std::clamp(std::cos(a * 8) * 2.5f, -1.f, 1.f);
      float outer = r - (0.74f + 0.16f * tooth);
      return Sample{std::max(outer * 0.8f, -(r - 0.3f))};
    };
  }
  if (name == "note") {
    return [](P p) {
      float head = Circle(p, {-0.3f, -0.5f}, 0.27f);
      float stem = Segment(p, {-0.05f, -0.5f}, {-0.05f, 0.72f}) - 0.07f;
      float flag = Segment(p, {-0.05f, 0.72f}, {0.5f, 0.42f}) - 0.1f;
      return Sample{std::min({head, stem, flag})};
    };
  }
  if (name == "speaker") {
    static const std::vector<P> cone = {{-0.75f, 0.24f}, {-0.4f, 0.24f}, {0.02f, 0.62f},
                                        {0.02f, -0.62f}, {-0.4f, -0.24f}, {-0.75f, -0.24f}};
    return [](P p) {
      float d = Polygon(p, cone);
      P q{p.x - 0.02f, p.y};
      float a = std::atan2(q.y, q.x);
      // The waves exist only in a wedge of 0.8 radians either side of the x axis.
      if (std::abs(a) < 0.8f && q.x > 0)
        for (float r : {0.42f, 0.72f}) d = std::min(d, std::abs(Len(q) - r) - 0.07f);
      return Sample{d};
    };
  }
  return {};
}

}  // namespace

bool Icons::Has(std::string_view name) { return name == "glow" || static_cast<bool>(ShapeOf(name)); }

std::vector<uint8_t> Icons::Rasterize(std::string_view name, int size) {
  std::vector<uint8_t> out;
  if (size <= 0 || !Has(name)) return out;
  out.resize(static_cast<size_t>(size) * size * 4);
  const float px = 2.f / size;  // one pixel in shape units
  // Empty for "glow", so it must not be called on that branch.
  Shape shape = ShapeOf(name);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres and flips y, since rows run from the top: at size 4 the first pixel
      // is (-0.75, 0.75).
      P p{(x + 0.5f) * px - 1, 1 - (y + 0.5f) * px};
      float alpha, value = 1;
      if (name == "glow") {
        float r = std::min(Len(p), 1.f);
        alpha = (1 - r) * (1 - r);
      } else {
        Sample s = shape(p);
        // The distance in pixels becomes coverage: 0.5 on the outline, full from half a pixel
        // inside, none from half a pixel outside.
        alpha = std::clamp(0.5f - s.distance / px, 0.f, 1.f);
        value = s.value;
      }
      uint8_t* q = &out[(static_cast<size_t>(y) * size + x) * 4];
      q[0] = q[1] = q[2] = static_cast<uint8_t>(std::lround(255 * value));
      q[3] = static_cast<uint8_t>(std::lround(255 * alpha));
    }
  return out;
}

}  // namespace bw
