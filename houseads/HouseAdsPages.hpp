#pragma once
// The house ads' scene content: the presenter's object with its three
// house-ad components, the picture holder template, the ads camera and the
// ads canvas with every house-ad page, laid out in 1280 x 720 reference
// units like a store's promotion pages. Each page and field object carries
// the name of the field that refers to it (exitPage, exitpage2, bigAd, ...).
// Everything starts hidden; the presenter shows it.
#include <memory>

namespace bw {
class Engine;
class GameObject;
struct Sprite;
}  // namespace bw
class JAdsHandler;
class JMoreGameList;

class HouseAdsPages {
 public:
  // Builds it all and keeps it across scene loads (a configuration that
  // arrives after the first scene change still finds the presenter).
  static JAdsHandler& Build(bw::Engine& e);

  // Places the second exit page's filled slots (pictures with their
  // download buttons) on its card; empty ones stay hidden.
  static void PlaceExitPage2Slots(JMoreGameList& games);

  // What a picture slot shows until a downloaded picture replaces it.
  static std::shared_ptr<const bw::Sprite> Placeholder();

  // Sort order of the ads canvas: above every page of the game.
  static constexpr int kSortOrder = 100;
  // Icons on the more-games page; list games beyond them are not shown there.
  static constexpr int kIcons = 8;
  // The second exit page's card at the right side of the screen (reference
  // units): its width and its gap to the screen's edge.
  static constexpr float kExitPage2Width = 600;
  static constexpr float kExitPage2Margin = 24;
};
