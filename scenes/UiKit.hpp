#pragma once
// Small builders for scene UI: panels, labels and buttons laid out in the
// canvas's reference units (1280 x 720, y up). Positions are the element's
// centre relative to its anchor point in the parent (0..1 each way).
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Reflect.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "frontend/TweenDirection.hpp"

class PageTween;

class UiKit {
 public:
  struct Place {
    bw::Vec2 anchor{0.5f, 0.5f};
    bw::Vec2 position{};
    bw::Vec2 size{100, 100};
  };

  // The whole 1280 x 720 reference is on every screen: a wider one gets more
  // units across, a taller one (4:3) more top to bottom, so what is anchored
  // to a side stays at that side and nothing laid out in the reference is
  // cut off, from 4:3 to 21:9.
  static bw::GameObject& Canvas(bw::Engine& e, const std::string& name, int sortOrder);
  // A full-size element with no picture (page roots and groups).
  static bw::GameObject& Group(bw::Engine& e, const std::string& name, bw::Transform* parent);
  static bw::GameObject& Panel(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                               bw::Color color, float cornerRadius = 0);
  // A full-size translucent backdrop that also stops touches to what lies below.
  static bw::GameObject& Shade(bw::Engine& e, bw::Transform* parent, float alpha = 0.6f);
  static bw::Text& Label(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                         const std::string& text, int fontSize, bw::Color color = {1, 1, 1, 1}, bool bold = false,
                         bw::Text::Align align = bw::Text::Align::MiddleCenter);
  // A rounded button with a centred caption; `onClick` targets `target`.
  static bw::Button& ButtonAt(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                              const std::string& caption, bw::Color color, bw::Component& target,
                              const std::string& method, std::vector<bw::Value> args = {});
  // A button showing a built-in icon (see platform/render/Icons.hpp) left of
  // its caption, or alone when the caption is empty.
  static bw::Button& IconButton(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                                const std::string& icon, const std::string& caption, bw::Color color,
                                bw::Component& target, const std::string& method, std::vector<bw::Value> args = {});
  // A built-in icon; it takes no touches.
  static bw::Image& Icon(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                         const std::string& sprite, bw::Color color);

  // A page shown and hidden by its PageTween: a full-screen root (inactive
  // until first shown) with an optional shade that fades in behind, and a
  // full-screen group `content` that slides in from `from`. Build the page
  // inside `content`.
  struct PageParts {
    PageTween* tween = nullptr;
    bw::GameObject* root = nullptr;
    bw::GameObject* content = nullptr;
  };
  static PageParts Page(bw::Engine& e, const std::string& name, bw::Transform* parent, TweenDirection from,
                        bool shade, float seconds = 0.35f);

  // A hold button (riding controls): press and release bindings, no click.
  static bw::Button& HoldButton(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                                const std::string& caption, bw::Color color, bw::Component& target,
                                const std::string& pressMethod, const std::string& releaseMethod);

  // Colours shared by the game's pages.
  static constexpr bw::Color kPanel{0.10f, 0.12f, 0.17f, 0.96f};
  static constexpr bw::Color kAccent{0.98f, 0.62f, 0.12f, 1};
  static constexpr bw::Color kGo{0.22f, 0.70f, 0.32f, 1};
  static constexpr bw::Color kStop{0.82f, 0.24f, 0.22f, 1};
  static constexpr bw::Color kNeutral{0.26f, 0.40f, 0.68f, 1};
  static constexpr bw::Color kMuted{0.34f, 0.36f, 0.42f, 1};
  static constexpr bw::Color kText{1, 1, 1, 1};
  static constexpr bw::Color kSoftText{0.80f, 0.84f, 0.92f, 1};
  static constexpr bw::Color kGold{1.00f, 0.80f, 0.22f, 1};
  static constexpr bw::Color kCard{0.17f, 0.20f, 0.28f, 1};
};
