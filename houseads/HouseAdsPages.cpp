/*
 * Builds the house-ad screens in code, as one tree of objects that outlasts scene loads. Build
 * adds the ad components to the root first, then passes them with a Kit to one builder per screen,
 * which creates the widgets and stores pointers to them in the components' fields. Buttons reach
 * their handlers on JAdsHandler by method name. The screens start inactive and their canvas
 * disabled, so nothing is seen until both are switched on. PlaceExitPage2Slots is for later, once
 * some slots of the second exit page have been made active.
 */
#include "houseads/HouseAdsPages.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "houseads/BigAd2017.hpp"
#include "houseads/JAdsHandler.hpp"
#include "houseads/JMoreGameList.hpp"
#include "houseads/SmallAd2017.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Vec2;

namespace {

// A store's look: white cards on a dimmed game, dark text, green installs.
constexpr Color kCard{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.13f, 0.14f, 0.17f, 1};
constexpr Color kSubtle{0.42f, 0.45f, 0.50f, 1};
constexpr Color kInstall{0.06f, 0.55f, 0.33f, 1};
constexpr Color kQuit{0.80f, 0.22f, 0.20f, 1};
constexpr Color kPlain{0.30f, 0.36f, 0.48f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kCardCorner = 26;
constexpr float kButtonCorner = 16;
constexpr int kExitPage2Slots = 4;  // the pictures the second exit page has room for

// Where a widget sits in its parent. The anchor is a point of the parent from {0, 0} at the bottom
// left to {1, 1} at the top right, and position is the offset from there to the widget's pivot,
// with y pointing up. Anchor {1, 1} with position {-52, -52} is thus 52 units in from both edges
// of the top right corner.
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
};

// Widget factory shared by the page builders. It keeps only a reference to the engine, which must
// outlive it. Each call adds a new child to the given parent, and later siblings are drawn over
// earlier ones, so the order of calls is the stacking order.
class Kit {
 public:
  explicit Kit(Engine& e) : e_(e) {}

  GameObject& Group(const std::string& name, GameObject& parent) {
    GameObject& o = e_.CreateObject(name, &parent.transform());
    o.AddComponent<bw::RectTransform>().Stretch();
    return o;
  }
  GameObject& Box(const std::string& name, GameObject& parent, const Place& at, Color color, float corner = 0) {
    GameObject& o = e_.CreateObject(name, &parent.transform());
    auto& r = o.AddComponent<bw::RectTransform>();
    r.SetAnchor(at.anchor, at.size);
    r.SetAnchoredPosition(at.position);
    auto& img = o.AddComponent<bw::Image>();
    img.color = color;
    img.cornerRadius = corner;
    return o;
  }
  // Dims the game and takes every touch meant for it.
  GameObject& Shade(GameObject& parent, float alpha = 0.72f) {
    // Call it before adding the page's other widgets, or the dimming lies over them.
    GameObject& o = Group("Shade", parent);
    o.AddComponent<bw::Image>().color = {0.02f, 0.03f, 0.06f, alpha};
    return o;
  }
  bw::Text& Label(const std::string& name, GameObject& parent, const Place& at, const std::string& text, int size,
                  Color color = kInk, bool bold = false) {
    GameObject& o = e_.CreateObject(name, &parent.transform());
    auto& r = o.AddComponent<bw::RectTransform>();
    r.SetAnchor(at.anchor, at.size);
    r.SetAnchoredPosition(at.position);
    auto& t = o.AddComponent<bw::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    return t;
  }
  bw::Button& ButtonAt(const std::string& name, GameObject& parent, const Place& at, const std::string& caption,
                       Color color, bw::Component* target = nullptr, const std::string& method = {}) {
    GameObject& o = Box(name, parent, at, color, kButtonCorner);
    auto& b = o.AddComponent<bw::Button>();
    // The caption is a child with the button's own size, so it stays centred on the button and
    // moves and hides with it.
    Label("Caption", o, {{0.5f, 0.5f}, {}, at.size}, caption, 26, kWhite, true);
    // The method is passed as a string, so the compiler does not notice when a handler is renamed.
    // Without a target the button gets no listener here, as with the download and check-now
    // buttons, whose pointers are stored in the ad components instead.
    if (target) b.AddListener(*target, method);
    return b;
  }
  // A picture slot: the placeholder until a downloaded sprite replaces it;
  // tapping it opens whatever the house ads bind to its button.
  bw::Image& PictureSlot(const std::string& name, GameObject& parent, const Place& at) {
    GameObject& o = Box(name, parent, at, kWhite, 14);
    o.AddComponent<bw::Button>();
    // Box has just added the Image, so this lookup finds one.
    auto& img = *o.GetComponent<bw::Image>();
    img.picture = HouseAdsPages::Placeholder();
    return img;
  }
  GameObject& Card(const std::string& name, GameObject& parent, Vec2 size) {
    return Box(name, parent, {{0.5f, 0.5f}, {}, size}, kCard, kCardCorner);
  }

 private:
  Engine& e_;
};

// Makes the full-size root of one screen, switched off. Its children are added while it is
// inactive, and activating this one object brings up the whole screen.
GameObject& Page(Kit& k, const std::string& name, GameObject& canvas) {
  GameObject& p = k.Group(name, canvas);
  p.SetActive(false);
  return p;
}

void BuildExitPage(Kit& k, GameObject& canvas, JAdsHandler& h, JMoreGameList& games) {
  GameObject& page = Page(k, "exitPage", canvas);
  k.Shade(page);
  GameObject& card = k.Card("Card", page, {820, 580});
  k.Label("Title", card, {{0.5f, 1}, {0, -48}, {700, 56}}, "Leaving already?", 40, kInk, true);
  k.Label("Subtitle", card, {{0.5f, 1}, {0, -92}, {700, 32}}, "Before you go, one more ride from our garage", 24,
          kSubtle);
  games.exitSprite = &k.PictureSlot("exitSprite", card, {{0.5f, 0.5f}, {0, 14}, {740, 300}});
  // Has the same place and size as exitSprite and is made after it, so while active it covers the
  // picture exactly.
  GameObject& info = k.Box("exitPageInfo", card, {{0.5f, 0.5f}, {0, 14}, {740, 300}}, {0.05f, 0.06f, 0.09f, 0.86f}, 14);
  k.Label("Text", info, {{0.5f, 0.5f}, {}, {660, 260}},
          "A game by the makers of this one. Tap the picture to open its store page; nothing is installed until "
          "you choose to.",
          26, kWhite);
  info.SetActive(false);
  h.exitPageInfoContent = {&info};
  k.ButtonAt("Info", card, {{1, 1}, {-52, -52}, {56, 56}}, "i", kPlain, &h, "OnShowInfoExitPage");
  k.ButtonAt("Stay", card, {{0.5f, 0}, {-150, 64}, {260, 74}}, "KEEP PLAYING", kInstall, &h, "HideAll");
  k.ButtonAt("Quit", card, {{0.5f, 0}, {150, 64}, {260, 74}}, "QUIT", kQuit, &h, "QuitGame");
  h.exitPage = &page;
}

// Shown with a game page (the pause or settings panel), not over it: no
// shade of its own, a card at the right side of the screen, and the game's
// panel moves to the free part on the left (StayBeside). Slots show only
// once a game's picture is in them; PlaceExitPage2Slots lays out those.
void BuildExitPage2(Kit& k, GameObject& canvas, JAdsHandler& h, JMoreGameList& games) {
  GameObject& page = Page(k, "exitpage2", canvas);
  // Anchored to the middle of the screen's right edge. The offset is the margin plus half the
  // width because it places the card's centre, which leaves exactly the margin free at the right.
  GameObject& card = k.Box("Card", page, {{1, 0.5f}, {-HouseAdsPages::kExitPage2Margin - HouseAdsPages::kExitPage2Width / 2, 0},
                                          {HouseAdsPages::kExitPage2Width, 600}},
                           kCard, kCardCorner);
  k.Label("Title", card, {{0.5f, 1}, {-28, -48}, {470, 56}}, "More games you might like", 30, kInk, true);
  k.ButtonAt("Close", card, {{1, 1}, {-44, -44}, {56, 56}}, "X", kPlain, &h, "HideAll");
  // Each pass adds one entry to exitPics and one to downloadPics, so an index names a picture and
  // its own button. PlaceExitPage2Slots depends on that pairing. All slots start at the card's
  // centre and get their real positions there.
  for (int i = 0; i < kExitPage2Slots; ++i) {
    std::string n = std::to_string(i);
    bw::Image& pic = k.PictureSlot("exitPic" + n, card, {{0.5f, 0.5f}, {}, {260, 156}});
    bw::Button& d = k.ButtonAt("downloadPic" + n, card, {{0.5f, 0.5f}, {}, {230, 54}}, "DOWNLOAD", kInstall);
    pic.gameObject().SetActive(false);
    d.gameObject().SetActive(false);
    games.exitPics.push_back(&pic);
    games.downloadPics.push_back(d.GetComponent<bw::Image>());
  }
  h.exitpage2 = &page;
}

void BuildMoreGames(Kit& k, GameObject& canvas, JAdsHandler& h, JMoreGameList& games) {
  // Shade and card are siblings here, not parent and child, so each is switched off by itself and
  // both go into moreGameContent. Showing or hiding the screen means switching both.
  GameObject& shade = k.Shade(canvas, 0.78f);
  shade.SetName("moreGameShade");
  shade.SetActive(false);
  GameObject& card = k.Card("moreGamePage", canvas, {1200, 660});
  card.SetActive(false);
  k.Label("Title", card, {{0, 1}, {240, -44}, {440, 56}}, "More Games", 40, kInk, true);
  k.ButtonAt("Close", card, {{1, 1}, {-48, -44}, {56, 56}}, "X", kPlain, &h, "HideAll");
  games.featureSprite = &k.PictureSlot("featureSprite", card, {{0.5f, 1}, {0, -196}, {1120, 200}});
  for (int i = 0; i < HouseAdsPages::kIcons; ++i) {
    int col = i % 4, row = i / 4;
    // Four columns 280 apart, centred on the card, and rows 162 apart. Icon 5 has col 1 and row 1,
    // so x = -420 + 280 = -140 and y = -62 - 162 = -224. The card reaches down to -330 and a third
    // row would be centred at -386, so more than eight icons do not fit.
    float x = -420 + 280.f * col, y = -62 - 162.f * row;
    games.moreGameIcons.push_back(
        &k.PictureSlot("moreGameIcon" + std::to_string(i), card, {{0.5f, 0.5f}, {x, y}, {250, 144}}));
  }
  h.moreGameContent = {&shade, &card};
}

// Makes two separate screens, one with the news picture and one saying there is none. Both close
// through OnCloseNewsAds, and the handler holds a pointer to each.
void BuildNews(Kit& k, GameObject& canvas, JAdsHandler& h, BigAd2017& big) {
  GameObject& yes = Page(k, "newsAdsAvailable", canvas);
  k.Shade(yes);
  GameObject& card = k.Card("Card", yes, {900, 600});
  k.Label("Title", card, {{0.5f, 1}, {0, -46}, {760, 56}}, "What's new", 40, kInk, true);
  k.ButtonAt("Close", card, {{1, 1}, {-48, -48}, {56, 56}}, "X", kPlain, &h, "OnCloseNewsAds");
  big.newsAdPic = &k.PictureSlot("newsAdPic", card, {{0.5f, 0.5f}, {0, 10}, {820, 360}});
  big.checkNowNewsButton = &k.ButtonAt("checkNowNewsButton", card, {{0.5f, 0}, {0, 64}, {320, 74}}, "CHECK NOW", kInstall);
  h.newsAdsAvailable = &yes;

  GameObject& no = Page(k, "newsAdsUnAvailable", canvas);
  k.Shade(no);
  GameObject& empty = k.Card("Card", no, {720, 360});
  k.Label("Title", empty, {{0.5f, 1}, {0, -56}, {640, 56}}, "No news right now", 38, kInk, true);
  k.Label("Text", empty, {{0.5f, 0.5f}, {0, 6}, {600, 80}}, "Check back soon for new rides from our garage.", 26, kSubtle);
  k.ButtonAt("Ok", empty, {{0.5f, 0}, {0, 62}, {220, 70}}, "OK", kPlain, &h, "OnCloseNewsAds");
  h.newsAdsUnAvailable = &no;
}

void BuildBigAd(Kit& k, GameObject& canvas, JAdsHandler& h, BigAd2017& big) {
  GameObject& page = Page(k, "bigAd", canvas);
  k.Shade(page, 0.92f);
  bw::Image& pic = k.PictureSlot("bigAdPic", page, {{0.5f, 0.5f}, {0, -8}, {1180, 650}});
  // The picture has a switch of its own besides the page's, so activating the page alone does not
  // show the placeholder at full size.
  pic.gameObject().SetActive(false);
  big.bigAdPic = &pic;
  k.Box("Sponsored", page, {{0, 1}, {110, -30}, {180, 36}}, {0, 0, 0, 0.55f}, 10);
  k.Label("SponsoredText", page, {{0, 1}, {110, -30}, {180, 36}}, "SPONSORED", 20, kWhite, true);
  // Made after the picture, like the label, so it stays visible where the two overlap.
  k.ButtonAt("CloseBigAd", page, {{1, 1}, {-46, -40}, {60, 60}}, "X", {0.1f, 0.1f, 0.12f, 0.85f}, &h, "OnCloseBigAd");
  h.bigAd = &page;
}

void BuildSmallAd(Kit& k, GameObject& canvas, JAdsHandler& h, SmallAd2017& small) {
  // Only the picture takes touches; the game stays playable around it.
  GameObject& page = Page(k, "smallAd", canvas);
  GameObject& pic = k.PictureSlot("adPic", page, {{0, 1}, {24, -24}, {340, 106}}).gameObject();
  // With the pivot in the top left corner, the offset {24, -24} places that corner. From a centred
  // pivot the 340 wide picture would begin at 24 - 170 = -146, off the left edge.
  pic.GetComponent<bw::RectTransform>()->pivot = {0, 1};
  // A child of the picture, so the badge moves and hides with it.
  k.Box("Badge", pic, {{1, 1}, {-22, -14}, {40, 22}}, {0.98f, 0.75f, 0.15f, 1}, 6);
  k.Label("BadgeText", pic, {{1, 1}, {-22, -14}, {40, 22}}, "AD", 16, kInk, true);
  small.adPic = pic.GetComponent<bw::Image>();
  h.smallAd = &page;
}

void BuildFreeCredit(Kit& k, GameObject& canvas, JAdsHandler& h) {
  GameObject& page = Page(k, "freeCreditPage", canvas);
  k.Shade(page);
  GameObject& card = k.Card("Card", page, {900, 560});
  k.Label("Title", card, {{0.5f, 1}, {0, -46}, {760, 56}}, "Free credit", 40, kInk, true);
  k.ButtonAt("Close", card, {{1, 1}, {-48, -48}, {56, 56}}, "X", kPlain, &h, "HideAll");
  // Filled by the free-credit rewards.
  GameObject& content = k.Group("Content", card);
  // Group has already stretched this over the whole card. The second call insets it by 90, which
  // clears the title, whose box ends 46 + 28 = 74 units below the card's top.
  content.GetComponent<bw::RectTransform>()->Stretch(90);
  h.freeCreditPage = &page;
}

}  // namespace

// Lays out the active slots in index order and closes the gaps left by inactive ones. It reads
// each slot's own active flag, so it also works while the page is hidden. Positions are not
// updated by themselves: call it again after slots are switched on or off. With no active slot it
// does nothing.
void HouseAdsPages::PlaceExitPage2Slots(JMoreGameList& games) {
  // Two a row under the title; a lone last game sits in the middle of its row.
  std::vector<int> shown;
  for (size_t i = 0; i < games.exitPics.size(); ++i)
    if (const bw::Image* pic = games.exitPics[i].get(); pic && pic->gameObject().activeSelf())
      shown.push_back(static_cast<int>(i));
  const int n = static_cast<int>(shown.size());
  const int rows = (n + 1) / 2;
  for (int k = 0; k < n; ++k) {
    // With three games, n = 3 and rows = 2. Games 0 and 1 get row 0 and inRow 2, so x is -140 and
    // 140; game 2 gets row 1 and inRow = min(2, 3 - 2) = 1, so x is 0.
    const int row = k / 2, inRow = std::min(2, n - row * 2);
    const float x = inRow == 1 ? 0.f : (k % 2 == 0 ? -140.f : 140.f);
    // Handles two rows at most: a third would land on the second at -115. Raising kExitPage2Slots
    // above 4 therefore needs a new layout here.
    const float y = rows == 1 ? 0.f : (row == 0 ? 125.f : -115.f);
    const size_t i = static_cast<size_t>(shown[k]);
    games.exitPics[i]->GetComponent<bw::RectTransform>()->SetAnchoredPosition({x, y});
    // The index is checked before the lookup, so a picture without a button is still placed. The
    // 118 between centres leaves 13 units between the two: 118 less half the picture (78) and half
    // the button (27).
    if (bw::Image* d = i < games.downloadPics.size() ? games.downloadPics[i].get() : nullptr)
      d->GetComponent<bw::RectTransform>()->SetAnchoredPosition({x, y - 118});
  }
}

// The tile is built on the first call and kept for the whole run; later calls return the same
// sprite, so all picture slots share one texture.
std::shared_ptr<const bw::Sprite> HouseAdsPages::Placeholder() {
  // A soft grey-blue tile, lighter at the top.
  static const std::shared_ptr<const bw::Sprite> tile = [] {
    auto t = std::make_shared<bw::Texture>();
    t->width = 4;
    t->height = 16;
    t->rgba.resize(4 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 4; ++x) {
        uint8_t* p = &t->rgba[(y * 4 + x) * 4];
        // Each row is 2 darker than the one above in all three colours, from 232, 236, 246 in row
        // 0 to 202, 206, 216 in row 15, so the casts stay within a byte.
        p[0] = static_cast<uint8_t>(232 - 2 * y);
        p[1] = static_cast<uint8_t>(236 - 2 * y);
        p[2] = static_cast<uint8_t>(246 - 2 * y);
        p[3] = 255;
      }
    return bw::Sprite::Whole(t);
  }();
  return tile;
}

JAdsHandler& HouseAdsPages::Build(Engine& e) {
  Engine::ConstructionScope scope(e);
  GameObject& root = e.CreateObject("HouseAds");
  // Everything made below hangs under this root, so the whole tree stays together through scene
  // loads.
  root.KeepAcrossLoads();
  // The components come before the pages because the page builders write widget pointers into
  // their fields.
  BigAd2017& big = root.AddComponent<BigAd2017>();
  SmallAd2017& small = root.AddComponent<SmallAd2017>();
  JMoreGameList& games = root.AddComponent<JMoreGameList>();
  JAdsHandler& h = root.AddComponent<JAdsHandler>();

  GameObject& holders = e.CreateObject("Holders", &root.transform());
  GameObject& holder = e.CreateObject("GuiTextuerHolder", &holders.transform());
  holder.AddComponent<bw::PictureHolder>();
  // The template itself stays inactive. The games list and the big ad are given the same object,
  // so a change to it reaches both.
  holder.SetActive(false);
  games.GuiTextuerHolder = &holder;
  big.GuiTextuerHolder = &holder;

  GameObject& camera = e.CreateObject("camera_Ads", &root.transform());
  camera.AddComponent<bw::Camera>().drawsWorld = false;
  camera.SetActive(false);
  h.camera_Ads = &camera;

  GameObject& canvasObject = e.CreateObject("canvas_Ads", &root.transform());
  auto& canvas = canvasObject.AddComponent<bw::Canvas>();
  canvas.sortOrder = kSortOrder;
  canvas.expand = true;  // every card whole on a 4:3 and a 21:9 screen
  canvas.SetEnabled(false);
  h.canvas_Ads = &canvas;

  Kit k(e);
  // The order of these calls is the stacking order on the canvas: the small ad comes first and so
  // lies beneath the other screens.
  BuildSmallAd(k, canvasObject, h, small);
  BuildMoreGames(k, canvasObject, h, games);
  BuildExitPage(k, canvasObject, h, games);
  BuildExitPage2(k, canvasObject, h, games);
  BuildNews(k, canvasObject, h, big);
  BuildBigAd(k, canvasObject, h, big);
  BuildFreeCredit(k, canvasObject, h);
  return h;
}
