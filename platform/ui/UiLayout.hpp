#pragma once
// Where every UI element is on the screen: the walk over all canvases that
// both the renderer and touch handling read. Rectangles are in screen pixels,
// origin top-left, y down. Rotations of UI elements are not laid out (UI
// rectangles stay axis-aligned); positions and scales of every transform up
// to the canvas are.
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bw {

class Button;
class Canvas;
class Image;
class RawImage;
class Text;

// One active element under an enabled canvas.
struct UiNode {
  GameObject* object = nullptr;
  UiRect screen;             // pixels
  float pixelsPerUnit = 1;   // screen pixels per local unit (font sizes, corner radii)
  float alpha = 1;           // the canvas groups' opacities multiplied
  int sortOrder = 0;         // of the canvas it is drawn with
  bool blocksRaycasts = true;  // no canvas group above lets touches through
  bool interactable = true;    // no canvas group above switches buttons off
  Image* image = nullptr;    // the enabled widgets on the object, if any
  RawImage* rawImage = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
};

class UiLayout {
 public:
  // Walks every active root canvas (creation order), each depth first, and
  // sorts by canvas sort order, keeping hierarchy order within one: the
  // result is back to front, the last node being the topmost. The vector is
  // reused, so a steady UI allocates nothing.
  const std::vector<UiNode>& Build(const Engine& engine);
  const std::vector<UiNode>& nodes() const { return nodes_; }

  // The screen rectangle of any object under a canvas, active or not; false
  // (and an empty rectangle) when no canvas is above it.
  static bool ScreenRectOf(const GameObject& o, UiRect& out);
  // The canvas whose screen `o` is laid out on (the outermost one above it).
  static Canvas* RootCanvasOf(const GameObject& o);

 private:
  // Local space of an element mapped to the screen: px = ox + kx * x,
  // py = oy - ky * y, and the element's own rectangle in that space.
  struct Frame {
    float ox = 0, oy = 0, kx = 1, ky = 1;
    UiRect local;
  };
  static Frame RootFrame(const Canvas& c);
  static Frame ChildFrame(const Frame& parent, const GameObject& child);
  static UiRect ToScreen(const Frame& f);
  void Walk(GameObject& g, const Frame& f, int sortOrder, float alpha, bool blocks, bool interactable);

  std::vector<UiNode> nodes_;
};

}  // namespace bw
