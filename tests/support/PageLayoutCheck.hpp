#pragma once
// What a player sees of one page, checked on the laid-out screen: every
// element that shows something (a text, a button, an icon or picture) lies
// inside the screen, and no two of them overlap unless one is inside the
// other (a caption on its button). Panels, shades and raw pictures behind
// them are only backgrounds. Answers one line per fault, "" when the page is sound.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"

namespace page_layout {

inline bool Under(const bw::GameObject& o, const bw::GameObject& root) {
  for (const bw::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

inline bool Shows(const bw::UiNode& n) {
  if (n.alpha < 0.02f) return false;
  if (n.text && !n.text->text.empty() && n.text->color.a > 0) return true;
  if (n.button) return true;
  // Raw images are pictures behind (a level button's face): backgrounds too.
  return n.image && (!n.image->sprite.empty() || n.image->picture);
}

inline bool Meets(const bw::UiRect& a, const bw::UiRect& b) {
  const float slack = 0.5f;  // shared edges are no overlap
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

inline std::string Describe(const bw::UiRect& r) {
  return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h));
}

// The elements of `root` that show something, as laid out now.
inline std::vector<bw::UiNode> Shown(bw::Engine& e, const bw::GameObject& root) {
  bw::UiLayout layout;
  std::vector<bw::UiNode> out;
  for (const bw::UiNode& n : layout.Build(e))
    if (Under(*n.object, root) && Shows(n)) out.push_back(n);
  return out;
}

// The pages on screen together (a page and the coin bar over it) count as one.
inline std::string Faults(bw::Engine& e, const std::vector<const bw::GameObject*>& roots) {
  const float w = static_cast<float>(bw::Device::ScreenWidth()), h = static_cast<float>(bw::Device::ScreenHeight());
  std::vector<bw::UiNode> shown;
  std::string out;
  for (const bw::GameObject* root : roots) {
    std::vector<bw::UiNode> mine = Shown(e, *root);
    if (mine.empty()) out += root->Path() + ": nothing shown\n";
    shown.insert(shown.end(), mine.begin(), mine.end());
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const bw::UiRect r = shown[i].screen;
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > w + 0.5f || r.y + r.h > h + 0.5f)
      out += shown[i].object->Path() + " off screen at " + Describe(r) + "\n";
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const bw::GameObject &a = *shown[i].object, &b = *shown[j].object;
      if (Under(a, b) || Under(b, a) || !Meets(r, shown[j].screen)) continue;
      out += a.Path() + " (" + Describe(r) + ") overlaps " + b.Path() + " (" + Describe(shown[j].screen) + ")\n";
    }
  }
  return out;
}
inline std::string Faults(bw::Engine& e, const bw::GameObject& root) { return Faults(e, {&root}); }

// The screen sizes every page is checked at: 16:9, about 20:9, 4:3, 21:9.
struct ScreenSize {
  int w, h;
};
inline const std::vector<ScreenSize>& Sizes() {
  static const std::vector<ScreenSize> s = {{1280, 720}, {2400, 1080}, {1024, 768}, {2520, 1080}};
  return s;
}

}  // namespace page_layout
