// Index: shared pieces, main page, coin bar, levels, bikes and ghosts,
// settings, daily rewards, pop-ups, loading.
#include "scenes/MenuPages.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frontend/AttentionPulse.hpp"
#include "frontend/DailyRewards.hpp"
#include "frontend/Menu.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/StayBeside.hpp"
#include "scenes/AdObjects.hpp"
#include "scenes/GarageCatalog.hpp"
#include "scenes/MenuServiceButtons.hpp"
#include "scenes/GarageFigures.hpp"
#include "game/LevelLibrary.hpp"
#include "game/RunClock.hpp"
#include "progress/GameData.hpp"
#include "scenes/UiKit.hpp"

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Transform;
using bw::Vec2;
using Place = UiKit::Place;

namespace {

// Anchors are fractions of the parent with y growing upwards, so a control tied to the top needs a
// negative y offset to move inwards and one tied to the bottom a positive one. The Place literals
// below read {anchor, offset, size}.
const Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1};
constexpr Color kGlass{0.06f, 0.08f, 0.13f, 0.72f};  // bars over the 3D scene
constexpr Color kDim{0, 0, 0, 0.5f};
// The main page's title band reaches this far down from the top (units);
// the pop-ups that come up over the main page start below it.
constexpr float kTitleBandBottom = 210;
// How far below the middle a pop-up of `height` goes to clear the band.
float ClearOfTitle(float height) { return kTitleBandBottom + 10 + height / 2 - 360; }

// The back button every garage page has in its top-left corner.
void BackButton(Engine& e, Transform* parent, Menu& menu) {
  // The centre sits 104 in and 58 down with a size of 168 by 76, which leaves a margin of 20 units
  // on the left and at the top. Click handlers are passed by name here and throughout, so renaming
  // a method such as BackClick means changing these strings too; the compiler will not notice.
  UiKit::IconButton(e, "backBtn", parent, {kTopLeft, {104, -58}, {168, 76}}, "left", "BACK", UiKit::kMuted, menu,
                    "BackClick");
}

// Shares the y offset of -58 with the back button, which keeps the two on one line.
void PageTitle(Engine& e, Transform* parent, const std::string& text) {
  UiKit::Label(e, "Title", parent, {kTop, {0, -58}, {640, 72}}, text, 46, UiKit::kText, true);
}

// A gradient picture for the level buttons: `top` to `bottom`, with a soft
// light band across the upper part.
std::shared_ptr<const bw::RawImage::Pixels> Gradient(Color top, Color bottom) {
  auto p = std::make_shared<bw::RawImage::Pixels>();
  p->width = p->height = 64;
  p->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // t runs from 0 in the first row to 1 in the last. The band is a bell curve centred at t =
      // 0.22, about row 14, that adds up to 0.12 to each colour channel.
      float t = y / 63.f;
      float band = std::exp(-std::pow((t - 0.22f) * 6, 2.f)) * 0.12f;
      uint8_t* q = &p->rgba[(y * 64 + x) * 4];
      auto mix = [&](float a, float b) {
        // Clamped because the band can push a bright channel past 1, which would not fit in a
        // byte. For the blue level picture, red in row 14 is 0.28 - 0.14 * 0.222 + 0.12 = 0.369,
        // stored as 94. The alpha of both colours is ignored: the picture is opaque.
        return static_cast<uint8_t>(std::lround(255 * std::clamp(a + (b - a) * t + band, 0.f, 1.f)));
      };
      q[0] = mix(top.r, bottom.r);
      q[1] = mix(top.g, bottom.g);
      q[2] = mix(top.b, bottom.b);
      q[3] = 255;
    }
  return p;
}

// A coin and its amount, side by side and centred on `at`.
bw::Text& CoinAmount(Engine& e, const std::string& name, Transform* parent, Place at, const std::string& amount,
                     int fontSize) {
  // The icon scales with the font and the label takes the rest of the row after a gap of 12. For
  // font 36 in a row 170 wide the icon is 39.6, the label 118.4 wide and shifted 25.8 to the
  // right, so it ends flush with the row's right edge. The label is returned so that the caller
  // can keep it and change the amount later.
  const float icon = fontSize * 1.1f;
  GameObject& row = e.CreateObject(name, parent);
  auto& rt = row.AddComponent<bw::RectTransform>();
  rt.SetAnchor(at.anchor, at.size);
  rt.SetAnchoredPosition(at.position);
  UiKit::Icon(e, "Coin", &row.transform(), {{0, 0.5f}, {icon / 2, 0}, {icon, icon}}, "coin", UiKit::kGold);
  return UiKit::Label(e, name + "Text", &row.transform(), {kCentre, {icon / 2 + 6, 0}, {at.size.x - icon - 12, at.size.y}},
                      amount, fontSize, UiKit::kGold, true, bw::Text::Align::MiddleLeft);
}

// A panel in the middle of a shaded page (`drop` units lower), with its title.
GameObject& Dialog(Engine& e, Transform* parent, const std::string& name, Vec2 size, const std::string& title,
                   float drop = 0, Color titleColor = UiKit::kAccent) {
  // A positive drop lowers the panel, hence the minus sign: y grows upwards here.
  GameObject& panel = UiKit::Panel(e, name, parent, {kCentre, {0, -drop}, size}, UiKit::kPanel, 28);
  UiKit::Label(e, "Title", &panel.transform(), {kTop, {0, -56}, {size.x - 80, 64}}, title, 42, titleColor, true);
  return panel;
}

}  // namespace

namespace {

// What a level button says besides its number: the name from the level
// file and the best time stored for it ("" until it is finished).
struct LevelTile {
  std::string name;
  std::string best;
};
std::vector<LevelTile> LevelTiles(int count) {
  // A negative count gives an empty list; without the max, the cast to size_t would turn it into a
  // huge size.
  std::vector<LevelTile> out(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Loads the level just for its name, so building the page costs one load per level.
    out[i].name = LevelLibrary::Load(i).name;
    const float best = GameData::GetBestTime(i);
    if (best > 0) out[i].best = RunClock::Format(best);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- main page

void MenuPages::Main(Engine& e, Transform* canvas, Menu& menu) {
  UiKit::PageParts page = UiKit::Page(e, "menuPage", canvas, TweenDirection::down, false);
  menu.menuPage = page.tween;
  Transform* c = &page.content->transform();
  // The band is 160 high with its centre 130 below the top, so it spans 50 to 210 and ends at
  // kTitleBandBottom. The centre is a fixed number: changing the constant alone would shift the
  // lower edge by half the change, so adjust both together.
  UiKit::Panel(e, "TitleBand", c, {kTop, {0, -130}, {980, kTitleBandBottom - 50}}, kGlass, 36)
      .GetComponent<bw::Image>()
      ->raycastTarget = false;
  UiKit::Label(e, "title", c, {kTop, {0, -110}, {940, 104}}, "BRINDLEWISP", 96, UiKit::kAccent, true);
  UiKit::Label(e, "subtitle", c, {kTop, {0, -186}, {900, 40}}, "flip it, land it, ride on", 30, UiKit::kSoftText);
  // The button helper returns the button, not its caption, so the text is looked up among the
  // children to enlarge it.
  UiKit::ButtonAt(e, "playBtn", c, {kBottom, {0, 235}, {420, 116}}, "PLAY", UiKit::kGo, menu, "OnPlay")
      .GetComponentInChildren<bw::Text>(true)->fontSize = 56;
  UiKit::IconButton(e, "settingsBtn", c, {kBottom, {0, 104}, {320, 80}}, "gear", "SETTINGS", UiKit::kNeutral, menu,
                    "ButtonSettingsClick");
  BuildMenuServiceButtons(e, c, canvas);
}

// ---------------------------------------------------------------- coin bar

void MenuPages::CoinBar(Engine& e, Transform* canvas, Menu& menu) {
  // The coin bar is a page with a tween of its own, so the menu can move it independently of the
  // page shown below it. Its y offset of -58 lines it up with the back button and title of the
  // garage pages.
  UiKit::PageParts page = UiKit::Page(e, "currencyBar", canvas, TweenDirection::up, false, 0.3f);
  menu.currencyBar = page.tween;
  GameObject& bar = UiKit::Panel(e, "CoinPanel", &page.content->transform(), {kTopRight, {-130, -58}, {210, 76}},
                                 kGlass, 38);
  menu.coinstext = &CoinAmount(e, "coins", &bar.transform(), {kCentre, {0, 0}, {170, 64}}, "0", 36);
}

// ---------------------------------------------------------------- level selection

void MenuPages::Levels(Engine& e, Transform* canvas, Menu& menu, int levelCount) {
  UiKit::PageParts page = UiKit::Page(e, "levelSelectionPage", canvas, TweenDirection::right, false);
  menu.levelSelectionPage = page.tween;
  Transform* c = &page.content->transform();
  BackButton(e, c, menu);
  PageTitle(e, c, "SELECT LEVEL");

  // A grid of up to six a row, shrunk to fit when the levels need more rows.
  const int n = std::max(levelCount, 0);
  // Columns never drop below one, so an empty level list does not divide by zero and still gets a
  // grid one cell in size. The rows are rounded up: 8 levels give 6 columns and (8 + 5) / 6 = 2
  // rows.
  const int columns = std::clamp(n, 1, 6), rows = std::max(1, (n + columns - 1) / columns);
  const float gapX = 26, gapY = 24, maxW = 156, maxH = 128;
  const float areaW = 1160, areaH = 720 - 120 - 70;
  // Height is settled first and the width follows in the same 156 to 128 proportion, unless the
  // columns need it narrower. Up to three rows keep the full 128; four rows leave (490 - 72) / 4 =
  // 104.5 high and about 127 wide.
  const float cellH = std::min(maxH, (areaH - 40 - gapY * (rows - 1)) / rows);
  const float cellW = std::min({maxW, cellH * maxW / maxH, (areaW - 40 - gapX * (columns - 1)) / columns});
  const float gridW = columns * cellW + (columns - 1) * gapX, gridH = rows * cellH + (rows - 1) * gapY;
  GameObject& panel = UiKit::Panel(e, "levelGrid", c, {kCentre, {0, -20}, {gridW + 60, gridH + 60}}, kGlass, 30);
  UiKit::Label(e, "Hint", c, {kBottom, {0, 42}, {900, 40}}, "Finish a level to open the next one.", 26,
               UiKit::kText);
  Transform* grid = &panel.transform();

  auto normal = Gradient({0.28f, 0.42f, 0.72f, 1}, {0.14f, 0.20f, 0.38f, 1});
  const std::vector<LevelTile> tiles = LevelTiles(n);
  // Handed to the menu for the chosen level, while the blue picture goes to the buttons below.
  // Both are made once and shared by pointer, so the number of levels adds no pixel data.
  menu.selectedlevl = Gradient({1.0f, 0.78f, 0.25f, 1}, {0.86f, 0.44f, 0.10f, 1});
  // Made before the level buttons so that it lies behind them. Being 20 larger than a cell, it
  // shows as a rim of 10 on each side.
  GameObject& glow = UiKit::Panel(e, "levelGlow", grid, {kCentre, {0, 0}, {cellW + 20, cellH + 20}}, UiKit::kGold, 26);
  glow.GetComponent<bw::Image>()->raycastTarget = false;
  menu.levelGlow = &glow;

  for (int i = 0; i < n; ++i) {
    const int col = i % columns, row = i / columns;
    // Cells fill from the top left, row by row, centred on the panel. With 8 levels the grid is
    // 1066 by 280, and the eighth (i = 7, column 1, row 1) lands at x = -533 + 78 + 182 = -273 and
    // y = 140 - 64 - 152 = -76.
    const Vec2 at{-gridW / 2 + cellW / 2 + col * (cellW + gapX), gridH / 2 - cellH / 2 - row * (cellH + gapY)};
    // The object name counts from 1 like the number on the button, but the click passes the index
    // from 0.
    auto& b = UiKit::ButtonAt(e, "level" + std::to_string(i + 1), grid, {kCentre, at, {cellW, cellH}}, "",
                              UiKit::kCard, menu, "OnLevelClick", {bw::Value(i)});
    Transform* bt = &b.transform();
    GameObject& pic = e.CreateObject("levelImage", bt);
    pic.AddComponent<bw::RectTransform>().Stretch(7);
    auto& raw = pic.AddComponent<bw::RawImage>();
    raw.pixels = normal;
    // Filled in level order, as is lockimgs below, so one level index serves both lists. Keep the
    // two pushes in step.
    menu.levelsimage.push_back(&raw);
    // The caption made by the button helper is empty; the number, the
    // level's name and its best time go on top of the picture, the lock in
    // the top right corner clear of the number.
    UiKit::Label(e, "number", bt, {kCentre, {0, cellH * 0.2f}, {cellW * 0.46f, cellH * 0.4f}}, std::to_string(i + 1),
                 static_cast<int>(cellH * 0.32f), UiKit::kText, true);
    UiKit::Label(e, "levelName", bt, {kCentre, {0, -cellH * 0.12f}, {cellW - 14, cellH * 0.2f}}, tiles[i].name,
                 static_cast<int>(cellH * 0.17f), UiKit::kText, false);
    UiKit::Label(e, "bestTime", bt, {kCentre, {0, -cellH * 0.33f}, {cellW - 14, cellH * 0.18f}}, tiles[i].best,
                 static_cast<int>(cellH * 0.15f), UiKit::kGold, true);
    GameObject& lock = UiKit::Group(e, "lock", bt);
    // The shade is 14 smaller than the cell both ways, matching the picture's inset of 7 a side,
    // so it darkens the picture and leaves the card's border as it is. Shade and icon share one
    // group, so a single object shows or hides the lock.
    UiKit::Panel(e, "Dim", &lock.transform(), {kCentre, {0, 0}, {cellW - 14, cellH - 14}}, kDim);
    const float side = cellH * 0.24f;
    UiKit::Icon(e, "LockIcon", &lock.transform(), {kTopRight, {-side / 2 - 8, -side / 2 - 8}, {side, side}}, "lock",
                {0.92f, 0.93f, 0.96f, 1});
    menu.lockimgs.push_back(&lock);
  }
}

// ---------------------------------------------------------------- garage

namespace {

// Pointers to the parts of a garage page that change while it is in use. The scene owns the
// objects; Garage hands the pointers back so that Bikes and Ghosts can store them in their own
// Menu fields.
struct GarageControls {
  bw::Text* title;
  bw::GameObject* buy;
  bw::Text* price;
  bw::Text* selectText;
};

// The shared layout of the bike and ghost pages: the model stands in the
// middle of the screen between the arrows; its name, its figures (bikes
// only), the buy and the choose buttons sit below it.
GarageControls Garage(Engine& e, Transform* c, Menu& menu, const std::string& title, const char* prev,
                      const char* next, const char* buy, const char* choose, const std::string& chooseCaption,
                      GarageFigures::Kind kind) {
  const bool bars = kind == GarageFigures::Kind::Bike;
  // The bike page lifts the name to make room for the three bars under it. The band behind
  // follows: its centre at nameY / 2 + 26 and height of nameY + 52 keep its lower edge on the
  // bottom of the page and its top 52 above the name's centre, at 300 for bikes and 232 for
  // ghosts.
  const float nameY = bars ? 248 : 180;
  BackButton(e, c, menu);
  PageTitle(e, c, title);
  UiKit::IconButton(e, "prevBtn", c, {kCentre, {-430, 40}, {104, 104}}, "left", "", UiKit::kMuted, menu, prev);
  UiKit::IconButton(e, "nextBtn", c, {kCentre, {430, 40}, {104, 104}}, "right", "", UiKit::kMuted, menu, next);
  GameObject& band = UiKit::Panel(e, "InfoBand", c, {kBottom, {0, nameY / 2 + 26}, {760, nameY + 52}}, kGlass, 34);
  band.GetComponent<bw::Image>()->raycastTarget = false;
  GarageControls g{};
  g.title = &UiKit::Label(e, "itemName", c, {kBottom, {0, nameY}, {700, 48}}, "", 40, UiKit::kText, true);
  auto& figures = c->gameObject().AddComponent<GarageFigures>();
  figures.kind = kind;
  if (bars) {
    figures.figures = GarageFigures::Load();
    const char* names[] = {"SPEED", "ACCELERATION", "HANDLING"};
    for (int k = 0; k < 3; ++k) {
      // Gives -245, 0 and 245: bars 220 wide with 25 between them.
      const float x = -245.f + 245.f * k;
      UiKit::Label(e, std::string(names[k]) + "Caption", c, {kBottom, {x, 196}, {220, 26}}, names[k], 20,
                   UiKit::kSoftText, true);
      UiKit::Panel(e, std::string(names[k]) + "Track", c, {kBottom, {x, 170}, {220, 14}}, {1, 1, 1, 0.12f}, 7)
          .GetComponent<bw::Image>()
          ->raycastTarget = false;
      // Lies exactly over its track, so the part that is not filled shows the track. The bars are
      // pushed in the order speed, acceleration, handling, and GarageFigures has to be given its
      // figures in that same order.
      GameObject& bar = UiKit::Panel(e, std::string(names[k]) + "Bar", c, {kBottom, {x, 170}, {220, 14}}, UiKit::kGo, 7);
      auto* img = bar.GetComponent<bw::Image>();
      img->raycastTarget = false;
      img->fillMethod = bw::Image::Fill::Horizontal;
      figures.bars.push_back(img);
    }
  }
  // Where the buy button is, shown just when there is nothing to buy.
  GameObject& owned = UiKit::Panel(e, "ownedBadge", c, {kBottom, {-180, 84}, {320, 88}}, {1, 1, 1, 0.08f}, 22);
  owned.GetComponent<bw::Image>()->raycastTarget = false;
  UiKit::Icon(e, "Check", &owned.transform(), {kCentre, {-70, 0}, {40, 40}}, "check", UiKit::kGo);
  UiKit::Label(e, "Caption", &owned.transform(), {kCentre, {30, 0}, {140, 60}}, "OWNED", 32, UiKit::kSoftText, true);
  auto& buyBtn = UiKit::ButtonAt(e, "buyBtn", c, {kBottom, {-180, 84}, {320, 88}}, "", UiKit::kAccent, menu, buy);
  // The button's own caption is left empty because it carries two texts: BUY spans 13 to 123 from
  // the left edge and the coin with its price 133 to 303, inside a width of 320.
  UiKit::Label(e, "BuyCaption", &buyBtn.transform(), {{0, 0.5f}, {68, 0}, {110, 60}}, "BUY", 32, UiKit::kText, true);
  g.price = &CoinAmount(e, "price", &buyBtn.transform(), {kCentre, {58, 0}, {170, 60}}, "0", 32);
  g.price->color = UiKit::kText;
  // Starts disabled, so the button is still until the Animator is switched on. The wheel on the
  // loading page leaves its Animator enabled and beats from the start.
  buyBtn.gameObject().AddComponent<bw::Animator>().SetEnabled(false);
  buyBtn.gameObject().AddComponent<AttentionPulse>();
  g.buy = &buyBtn.gameObject();
  figures.buyImage = buyBtn.GetComponent<bw::Image>();
  figures.buyColor = UiKit::kAccent;
  figures.shortColor = UiKit::kMuted;
  figures.ownedBadge = &owned;
  auto& chooseBtn = UiKit::ButtonAt(e, "chooseBtn", c, {kBottom, {180, 84}, {320, 88}}, chooseCaption, UiKit::kGo,
                                    menu, choose);
  g.selectText = chooseBtn.gameObject().GetComponentInChildren<bw::Text>(true);
  return g;
}

}  // namespace

// Builds the shared garage layout, then copies its controls into the bike fields of the menu;
// Ghosts does the same for the ghost fields. The handler names are matched as text, so their odd
// capitals and spelling have to stay as they are in Menu.
void MenuPages::Bikes(Engine& e, Transform* canvas, Menu& menu, const GarageCatalog& garage) {
  UiKit::PageParts page = UiKit::Page(e, "bikeSelectionPage", canvas, TweenDirection::right, false);
  menu.bikeSelectionPage = page.tween;
  GarageControls g = Garage(e, &page.content->transform(), menu, "CHOOSE YOUR BIKE", "OnPreBike", "ONNextBike",
                            "BuyBike", "OnBikeSelection", "SELECT", GarageFigures::Kind::Bike);
  menu.bikeTitle = g.title;
  menu.buybikebutton = g.buy;
  menu.bikeprice = g.price;
  menu.bikeSelectText = g.selectText;
  menu.bikeNames = garage.bikeNames;
  // Names and prices are copied whole and in the garage's order, so one index has to mean the same
  // bike in both. Assigning replaces the old list, so building the page again does not append a
  // second set.
  menu.bikepriceval.assign(garage.bikePrices.begin(), garage.bikePrices.end());
}

// Passing Kind::Ghost leaves out the bars and the loading of figures, and sets the name lower. The
// texts and handlers are the other differences from the bike page.
void MenuPages::Ghosts(Engine& e, Transform* canvas, Menu& menu, const GarageCatalog& garage) {
  UiKit::PageParts page = UiKit::Page(e, "ghostSelectionPage", canvas, TweenDirection::right, false);
  menu.ghostSelectionPage = page.tween;
  GarageControls g = Garage(e, &page.content->transform(), menu, "CHOOSE YOUR GHOST", "OnPreGost", "ONNextGost",
                            "BuyGost", "OnGostSelection", "RIDE", GarageFigures::Kind::Ghost);
  menu.gostTitle = g.title;
  menu.buygostbutton = g.buy;
  menu.gostprice = g.price;
  menu.gostSelectText = g.selectText;
  menu.gostNames = garage.ghostNames;
  menu.gostpriceval.assign(garage.ghostPrices.begin(), garage.ghostPrices.end());
}

// ---------------------------------------------------------------- settings

void MenuPages::SettingsPage(Engine& e, Transform* canvas, Menu& menu, Settings& settings) {
  UiKit::PageParts page = UiKit::Page(e, "settingsPage", canvas, TweenDirection::down, true);
  menu.settingsPage = page.tween;
  // For a height of 470 the drop is 210 + 10 + 235 - 360 = 95. On a canvas 720 high this puts the
  // panel's top edge 220 below the top, 10 clear of the title band.
  GameObject& panel = Dialog(e, &page.content->transform(), "Panel", {600, 470}, "SETTINGS", ClearOfTitle(470));
  panel.AddComponent<bw::StayBeside>().other = ExitPage2Card();  // the house ads come up with the settings
  Transform* p = &panel.transform();
  settings.onImage = "switch_on";
  settings.offImage = "switch_off";
  struct Row {
    const char* icon;
    const char* caption;
    const char* key;
    float y;
  };
  // The key does three jobs: it names the row's objects, is the argument OnBtnClick receives, and
  // decides which image field of Settings is filled. Another key than "music" falls through to
  // soundImg, so a third row needs a field and a case of its own.
  for (const Row& r : {Row{"note", "Music", "music", 80}, Row{"speaker", "Sound", "sound", -30}}) {
    UiKit::Icon(e, std::string(r.key) + "Icon", p, {kCentre, {-200, r.y}, {52, 52}}, r.icon, UiKit::kSoftText);
    UiKit::Label(e, std::string(r.key) + "Caption", p, {kCentre, {-60, r.y}, {200, 60}}, r.caption, 36, UiKit::kText,
                 false, bw::Text::Align::MiddleLeft);
    auto& sw = UiKit::ButtonAt(e, std::string(r.key) + "Img", p, {kCentre, {160, r.y}, {170, 74}}, "ON",
                               {0.62f, 0.90f, 0.50f, 1}, settings, "OnBtnClick", {std::string(r.key)});
    auto* img = sw.GetComponent<bw::Image>();
    img->cornerRadius = 0;  // the switch picture has its own shape
    (std::string(r.key) == "music" ? settings.musicImg : settings.soundImg) = img;
  }
  // Closing goes through the menu, although the switches above report to Settings.
  UiKit::IconButton(e, "backBtn", p, {kBottom, {0, 70}, {260, 80}}, "left", "BACK", UiKit::kMuted, menu, "BackClick");
}

// ---------------------------------------------------------------- daily rewards

void MenuPages::Rewards(Engine& e, Transform* canvas, Menu& menu, DailyRewards& rewards) {
  // Menu keeps the page's tween, but the clicks on this page, closing included, go to
  // DailyRewards.
  UiKit::PageParts page = UiKit::Page(e, "dailyRewardsPage", canvas, TweenDirection::down, true);
  menu.dailyRewardsPage = page.tween;
  GameObject& panel = Dialog(e, &page.content->transform(), "Panel", {1140, 540}, "DAILY REWARDS", 30);
  Transform* p = &panel.transform();
  // The way out without claiming, where every page has its back control.
  UiKit::IconButton(e, "backBtn", &page.content->transform(), {kTopLeft, {104, -58}, {168, 76}}, "left", "BACK",
                    UiKit::kMuted, rewards, "ButtonClose");
  UiKit::Label(e, "Hint", p, {kTop, {0, -112}, {1000, 40}}, "Come back every day: each day pays more than the last.",
               26, UiKit::kSoftText);
  const int entries = static_cast<int>(std::size(DailyRewards::kCoins));
  // Five entries take 5 * 192 + 4 * 20 = 1040 of the panel's 1140, with card centres from -424 to
  // 424. A sixth would need 1252 and stick out, so a longer reward list needs narrower cards or a
  // wider panel.
  const float w = 192, gap = 20, total = entries * w + (entries - 1) * gap;
  for (int i = 0; i < entries; ++i) {
    const float x = -total / 2 + w / 2 + i * (w + gap);
    GameObject& card = UiKit::Panel(e, "Day" + std::to_string(i + 1), p, {kCentre, {x, -50}, {w, 330}}, UiKit::kCard, 22);
    Transform* ct = &card.transform();
    UiKit::Label(e, "Caption", ct, {kTop, {0, -36}, {w, 48}}, "DAY " + std::to_string(i + 1), 32, UiKit::kText, true);
    // Grows by 8 a day: 64 on the first day, 96 on the fifth.
    const float coin = 64 + 8 * i;  // the bigger the day, the bigger the coin
    UiKit::Icon(e, "Coin", ct, {kCentre, {0, 38}, {coin, coin}}, "coin", UiKit::kGold);
    UiKit::Label(e, "Amount", ct, {kCentre, {0, -40}, {w, 50}}, std::to_string(DailyRewards::kCoins[i]), 38,
                 UiKit::kGold, true);
    auto& claim = UiKit::ButtonAt(e, "claimBtn", ct, {kBottom, {0, 52}, {w - 28, 70}}, "LOCKED", UiKit::kGo, rewards,
                                  "ButtonClaim", {bw::Value(i)});
    claim.gameObject().AddComponent<bw::Animator>().SetEnabled(false);
    claim.gameObject().AddComponent<AttentionPulse>();
    bw::Text* label = claim.gameObject().GetComponentInChildren<bw::Text>(true);
    label->gameObject().SetName("claimText");
    label->fontSize = 28;
    // Labels are pushed in day order, so position i belongs to the same day as the index i that
    // the claim button passes. LOCKED is the text until DailyRewards changes it.
    rewards.claimText.push_back(label);
  }
}

// ---------------------------------------------------------------- pop-ups

namespace {

// The texts are plain literals that quote game numbers, such as the daily amounts which the
// rewards page reads from DailyRewards::kCoins. A change there does not reach these words, so
// update both.
struct Tip {
  const char* icon;
  const char* title;
  const char* text;
};
// The rotating pages: things worth knowing, one at a time.
constexpr Tip kTips[4] = {
    {"star", "FLIP FOR POINTS",
     "Lean back in the air for a back flip, forward for a front flip. Every flip you land adds to your score, and a "
     "higher score pays more coins at the finish."},
    {"check", "GATES SAVE YOUR RUN",
     "Ride through a checkpoint gate to add 100 points and keep your place. Crash after a gate and one short video "
     "puts you back on it with the score you had there."},
    {"coin", "A GIFT EVERY DAY",
     "Open the game once a day for the daily reward. Five days pay 100, 200, 350, 550 and 700 coins, then the "
     "calendar starts again."},
    {"gear", "NEW RIDES IN THE GARAGE",
     "Pick a level and the garage opens: browse with the arrows, buy faster bikes and new ghost riders with your "
     "coins, and ride the ones you own."},
};

}  // namespace

// Builds three kinds of pop-up for PopUpManager: the four tips, the rating page, and one general
// page whose texts are filled in later. Clicks on them go to the manager, not to Menu.
void MenuPages::PopUps(Engine& e, Transform* canvas, PopUpManager& pm) {
  // The count has to agree with the size of kTips, as a larger one would read past its end.
  for (int i = 0; i < 4; ++i) {
    UiKit::PageParts page = UiKit::Page(e, "PopUpPage" + std::to_string(i), canvas, TweenDirection::up, true);
    GameObject& panel = Dialog(e, &page.content->transform(), "Panel", {820, 420}, kTips[i].title, ClearOfTitle(420));
    Transform* p = &panel.transform();
    UiKit::Icon(e, "Icon", p, {kCentre, {-300, 30}, {110, 110}}, kTips[i].icon, UiKit::kGold);
    UiKit::Label(e, "Text", p, {kCentre, {70, 24}, {580, 190}}, kTips[i].text, 28, UiKit::kText, false,
                 bw::Text::Align::MiddleLeft);
    UiKit::ButtonAt(e, "closeBtn", p, {kBottom, {0, 66}, {300, 82}}, "GOT IT", UiKit::kGo, pm, "ButtonClose");
    pm.PopUpPages.push_back(page.tween);
  }

  {
    UiKit::PageParts page = UiKit::Page(e, "ratePage", canvas, TweenDirection::up, true);
    pm.ratePage = page.tween;
    GameObject& panel =
        Dialog(e, &page.content->transform(), "Panel", {760, 470}, "ENJOYING THE RIDE?", ClearOfTitle(470));
    Transform* p = &panel.transform();
    UiKit::Label(e, "Text", p, {kCentre, {0, 100}, {660, 80}},
                 "Tap a star to rate us. Your rating helps other riders find the game.", 28, UiKit::kSoftText);
    for (int i = 0; i < 5; ++i) {
      // Five stars 112 apart, from x = -224 to 224, passing 0 to 4. The button's background is all
      // but transparent, so the star is what shows while the tap area stays 96 by 96.
      auto& star = UiKit::IconButton(e, "star" + std::to_string(i + 1), p, {kCentre, {(i - 2) * 112.f, 0}, {96, 96}},
                                     "star", "", {0, 0, 0, 0.001f}, pm, "ButtonStarClick", {bw::Value(i)});
      // The star itself is the picture: big, dim until lit.
      bw::Image* icon = star.gameObject().GetComponentsInChildren<bw::Image>(true).back();
      icon->GetComponent<bw::RectTransform>()->SetAnchor(kCentre, {88, 88});
      icon->color = {0.42f, 0.45f, 0.52f, 1};
      pm.stars.push_back(icon);
    }
    UiKit::ButtonAt(e, "rateBtn", p, {kBottom, {-150, 70}, {260, 80}}, "RATE NOW", UiKit::kGo, pm, "ButtonRatePopUp");
    UiKit::ButtonAt(e, "laterBtn", p, {kBottom, {150, 70}, {260, 80}}, "NOT NOW", UiKit::kMuted, pm, "RateBackClick");
  }

  {
    UiKit::PageParts page = UiKit::Page(e, "popUpPage", canvas, TweenDirection::up, true);
    pm.popUpPage = page.tween;
    // Made without Dialog because the header has to be kept for later changes and Dialog does not
    // hand its title back. The drop is applied by hand: ClearOfTitle(440) is 80.
    GameObject& panel = UiKit::Panel(e, "Panel", &page.content->transform(), {kCentre, {0, -ClearOfTitle(440)}, {840, 440}},
                                     UiKit::kPanel, 28);
    Transform* p = &panel.transform();
    // Narrower than the panel to clear the close button: the header ends 740 from the panel's left
    // edge and the button begins at 758.
    pm.header = &UiKit::Label(e, "header", p, {kTop, {0, -58}, {640, 64}}, "", 42, UiKit::kAccent, true);
    pm.topContent = &UiKit::Label(e, "topContent", p, {kCentre, {0, 50}, {780, 90}}, "", 29, UiKit::kText, true);
    pm.bottomContent = &UiKit::Label(e, "bottomContent", p, {kCentre, {0, -40}, {740, 80}}, "", 27, UiKit::kSoftText);
    auto& action = UiKit::ButtonAt(e, "actionBtn", p, {kBottom, {0, 70}, {300, 82}}, "OK", UiKit::kGo, pm,
                                   "PopUpButtonClick");
    pm.buttonText = action.gameObject().GetComponentInChildren<bw::Text>(true);
    pm.buttonText->gameObject().SetName("buttonText");
    UiKit::IconButton(e, "closeBtn", p, {kTopRight, {-50, -50}, {64, 64}}, "close", "", UiKit::kMuted, pm,
                      "PopUpBackClick");
  }
}

// ---------------------------------------------------------------- loading

void MenuPages::Loading(Engine& e, Transform* canvas, Menu& menu) {
  UiKit::PageParts page = UiKit::Page(e, "loadingPage", canvas, TweenDirection::up, false, 0.3f);
  menu.loadingPage = page.tween;
  Transform* c = &page.content->transform();
  // Fully opaque and created first, so it hides the scene while the wheel and the texts made after
  // it stay visible.
  GameObject& back = UiKit::Group(e, "Backdrop", c);
  back.AddComponent<bw::Image>().color = {0.05f, 0.06f, 0.10f, 1};
  bw::Image& wheel = UiKit::Icon(e, "Wheel", c, {kCentre, {0, 150}, {110, 110}}, "gear", UiKit::kAccent);
  wheel.gameObject().AddComponent<bw::Animator>();  // beats while the level loads
  wheel.gameObject().AddComponent<AttentionPulse>().amount = 0.12f;
  UiKit::Label(e, "Caption", c, {kCentre, {0, 30}, {800, 110}}, "LOADING", 76, UiKit::kAccent, true);
  UiKit::Label(e, "Tip", c, {kCentre, {0, -50}, {900, 50}}, "Land on both wheels: the bike keeps its speed.", 30,
               UiKit::kSoftText);
}
