#include "scenes/InGame.hpp"

#include "ads/JAllCalls.hpp"
#include "scenes/Services.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/TweenFade.hpp"
#include "frontend/Settings.hpp"
#include "frontend/SoundManager.hpp"
#include "game/BikeFactory.hpp"
#include "game/GameManager.hpp"
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "game/EngineNote.hpp"
#include "game/RideCues.hpp"
#include "game/TrackStrip.hpp"
#include "game/RunClock.hpp"
#include "game/RunSetup.hpp"
#include "game/ShadowBike.hpp"
#include "game/SmoothFollow.hpp"
#include "platform/core/Engine.hpp"
#include "progress/GameData.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/StayBeside.hpp"
#include "scenes/AdObjects.hpp"
#include "scenes/RunFigures.hpp"
#include "scenes/TouchControlsFade.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/UiKit.hpp"
#include "services/RewardedOffer.hpp"
#include "services/RunShare.hpp"

namespace {

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Transform;
using bw::Vec2;
using bw::Vec3;
using Place = UiKit::Place;

// Where the hidden panels rest (local units); the level controller moves them.
constexpr Vec3 kPauseHidden{0, 3084, 0};
constexpr Vec3 kHelpHidden{-3290, -3290, 0};
constexpr float kPageSlide = 0.35f;     // seconds of a page's slide
constexpr float kBackdropFade = 0.25f;  // seconds of real time

// Anchors are fractions of the parent with y upwards, and the offset leads from there to the
// widget's centre. {0.5, 1} with offset {0, -40} and a height of 80 therefore touches the top edge
// exactly.
const Vec2 kCenter{0.5f, 0.5f};

// A panel slid to one side by a page's single moveTo step.
TweenComponentDetail SlideStep(GameObject& panel, TweenDirection from) {
  TweenComponentDetail d;
  d.tweenObj = &panel;
  d.tweenType = TweenType::moveTo;
  d.easeType = bw::Ease::CubicOut;
  d.tweenDirection = from;
  d.time = kPageSlide;
  // The direction is stored before GetDirection is asked for the offset. Parking the panel there
  // at once means it is already out of place when its page is first shown.
  panel.transform().SetLocalPosition(d.GetDirection());
  return d;
}

// A page root: full screen, hidden until its PageTween shows it.
PageTween& SlidingPage(Engine& e, const std::string& name, Transform* parent, GameObject*& panelOut, Place panelAt,
                       TweenDirection from, bool shade = true) {
  // The caller gets two results: the tween, which shows and hides the page, and through panelOut
  // the panel to put widgets on. The page holds the backdrop and the slide group as siblings, so
  // the shade can fade in place while the panel moves.
  GameObject& page = UiKit::Group(e, name, parent);
  page.SetActive(false);
  auto& tween = page.AddComponent<PageTween>();
  if (shade) {
    // The page root stays active once hidden, so its backdrop fades out and
    // stops taking touches rather than covering what comes next.
    GameObject& backdrop = UiKit::Group(e, name + "Backdrop", &page.transform());
    auto& group = backdrop.AddComponent<bw::CanvasGroup>();
    // Matches the hidden end of the fade, so a page that has not been shown yet neither darkens
    // the screen nor swallows touches.
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& fade = backdrop.AddComponent<TweenFade>();
    UiKit::Shade(e, &backdrop.transform());
    TweenComponentDetail d;
    d.tweenObj = &backdrop;
    d.tweenType = TweenType::FadeTo;
    d.fadeImage = &fade;
    d.time = kBackdropFade;
    tween.tweeContents.push_back(d);
  }
  // The tween moves this group and not the panel itself. The panel keeps the placement given by
  // panelAt, and the group's local position is free to be the slide offset.
  GameObject& slide = UiKit::Group(e, name + "Slide", &page.transform());
  GameObject& panel = UiKit::Panel(e, name + "Panel", &slide.transform(), panelAt, UiKit::kPanel, 28);
  tween.tweeContents.push_back(SlideStep(slide, from));
  panelOut = &panel;
  return tween;
}

void BuildHud(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& hud = UiKit::Group(e, "uiInGame", canvas);
  gm.uiInGame = &hud;
  Transform* h = &hud.transform();
  // The bar spans the screen, whatever its width; each reading sits at the
  // side or the middle it belongs to.
  GameObject& bar = UiKit::Panel(e, "TopBar", h, {{0.5f, 1}, {0, -40}, {0, 80}}, {0, 0, 0, 0.35f});
  bar.GetComponent<bw::Image>()->raycastTarget = false;
  auto* barRect = bar.GetComponent<bw::RectTransform>();
  barRect->anchorMin = {0, 1};
  barRect->anchorMax = {1, 1};
  gm.scoreText = &UiKit::Label(e, "scoreText", h, {{0, 1}, {174, -40}, {300, 60}}, "Score: 0", 34, UiKit::kText, true,
                               bw::Text::Align::MiddleLeft);
  gm.levelText = &UiKit::Label(e, "levelText", h, {{0.5f, 1}, {0, -40}, {240, 60}}, "Level 1", 36, UiKit::kAccent, true);
  if (RunClock* clock = gm.runClock.get()) {
    clock->clockText = &UiKit::Label(e, "runClockText", h, {{1, 1}, {-224, -40}, {220, 60}}, "0:00.00", 34,
                                     UiKit::kText, true, bw::Text::Align::MiddleRight);
    // On a dark pill of its own: the split's colours read on sky and hills alike.
    bw::Text& split = UiKit::Label(e, "splitText", h, {{0.5f, 1}, {0, -118}, {540, 54}}, "", 32, UiKit::kText, true);
    auto& pill = split.gameObject().AddComponent<bw::Image>();
    pill.color = {0.04f, 0.05f, 0.08f, 0.72f};
    pill.cornerRadius = 27;
    pill.raycastTarget = false;
    clock->splitText = &split;
  }
  UiKit::ButtonAt(e, "pauseBtn", h, {{1, 1}, {-56, -40}, {84, 64}}, "II", UiKit::kMuted, gm, "ShowPause");
  // The whole level in profile along the bottom, between the riding buttons.
  GameObject& strip = UiKit::Panel(e, "trackStrip", h, {{0.5f, 0}, {0, 44}, {460, 52}}, {0, 0, 0, 0.30f}, 6);
  strip.GetComponent<bw::Image>()->raycastTarget = false;
  hud.AddComponent<TrackStrip>().area = strip.GetComponent<bw::RectTransform>();
  // Flip, gate and finish cues rise from the bike.
  RideCues& cues = hud.AddComponent<RideCues>();
  bw::Text& cue = UiKit::Label(e, "rideCueText", h, {{0.5f, 0.55f}, {0, 70}, {520, 60}}, "", 40, UiKit::kGold, true);
  cue.gameObject().SetActive(false);
  cues.cueText = &cue;

  // The riding buttons fade out while keys or a gamepad ride and come back
  // at the first touch; faded, they still take touches.
  GameObject& touch = UiKit::Group(e, "touchControls", h);
  touch.AddComponent<bw::CanvasGroup>();
  touch.AddComponent<TouchControlsFade>();
  Transform* t = &touch.transform();
  const Color lean{0.30f, 0.33f, 0.42f, 0.85f};
  // Each riding button also names the key that does the same.
  auto ride = [&](const char* name, Place at, const char* caption, const char* key, Color color, const char* press,
                  const char* release) {
    bw::Button& b = UiKit::HoldButton(e, name, t, at, caption, color, gm, press, release);
    // The caption above the key's name, each in its own band of the button.
    auto* c = b.gameObject().GetComponentInChildren<bw::Text>(true)->GetComponent<bw::RectTransform>();
    c->SetAnchor({0.5f, 0.5f}, {at.size.x - 16, 56});
    c->SetAnchoredPosition({0, 14});
    UiKit::Label(e, "keyHint", &b.transform(), {{0.5f, 0}, {0, 24}, {150, 28}}, key, 18, {1, 1, 1, 0.7f});
  };
  ride("leanBackBtn", {{0, 0}, {110, 110}, {160, 160}}, "BACK", "A / Left", lean, "LeftRot", "StopLeftRot");
  ride("leanForwardBtn", {{0, 0}, {290, 110}, {160, 160}}, "FWD", "D / Right", lean, "RightRot", "StopRightRot");
  ride("brakeBtn", {{1, 0}, {-290, 110}, {160, 160}}, "BRAKE", "S / Down", {0.82f, 0.24f, 0.22f, 0.85f}, "StartBreak",
       "StopBrake");
  ride("accelerateBtn", {{1, 0}, {-110, 110}, {160, 160}}, "GAS", "W / Up", {0.22f, 0.70f, 0.32f, 0.85f}, "Accelerate",
       "StopAcceleration");
}

void BuildPause(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "pausePage", canvas);
  page.transform().SetLocalPosition(kPauseHidden);
  gm.pausePage = &page;
  UiKit::Shade(e, &page.transform());
  GameObject& panel = UiKit::Panel(e, "Panel", &page.transform(), {kCenter, {0, 0}, {520, 520}}, UiKit::kPanel, 28);
  panel.AddComponent<bw::StayBeside>().other = ExitPage2Card();  // the house ads come up with the pause
  Transform* p = &panel.transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -60}, {480, 70}}, "PAUSED", 52, UiKit::kAccent, true);
  UiKit::ButtonAt(e, "resumeBtn", p, {kCenter, {0, 110}, {360, 76}}, "RESUME", UiKit::kGo, gm, "Resume");
  UiKit::ButtonAt(e, "settingsBtn", p, {kCenter, {0, 20}, {360, 76}}, "SETTINGS", UiKit::kNeutral, gm, "ButtonSettings");
  UiKit::ButtonAt(e, "retryBtn", p, {kCenter, {0, -70}, {360, 76}}, "RETRY", UiKit::kNeutral, gm, "Retry", {std::string("pause")});
  UiKit::ButtonAt(e, "homeBtn", p, {kCenter, {0, -160}, {360, 76}}, "HOME", UiKit::kMuted, gm, "ButtonHome");
}

void BuildSettings(Engine& e, GameManager& gm, Settings& settings, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "settingsPage", canvas);
  page.transform().SetLocalScale({1, 0, 1});
  gm.settingsPage = &page;
  UiKit::Shade(e, &page.transform());
  GameObject& panel = UiKit::Panel(e, "Panel", &page.transform(), {kCenter, {0, 0}, {560, 440}}, UiKit::kPanel, 28);
  panel.AddComponent<bw::StayBeside>().other = ExitPage2Card();
  Transform* p = &panel.transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -60}, {480, 70}}, "SETTINGS", 48, UiKit::kAccent, true);
  UiKit::Label(e, "MusicCaption", p, {kCenter, {-110, 70}, {200, 60}}, "Music", 34);
  UiKit::Label(e, "SoundCaption", p, {kCenter, {-110, -30}, {200, 60}}, "Sound", 34);
  // The switches' pictures: light when on, dark when off, as in the menu.
  settings.onImage = "switch_on";
  settings.offImage = "switch_off";
  const Color switchTint{0.62f, 0.90f, 0.50f, 1};
  auto& music = UiKit::ButtonAt(e, "musicImg", p, {kCenter, {110, 70}, {160, 70}}, "ON", switchTint, settings,
                                "OnBtnClick", {std::string("music")});
  auto& sound = UiKit::ButtonAt(e, "soundImg", p, {kCenter, {110, -30}, {160, 70}}, "ON", switchTint, settings,
                                "OnBtnClick", {std::string("sound")});
  settings.musicImg = music.GetComponent<bw::Image>();
  settings.soundImg = sound.GetComponent<bw::Image>();
  settings.musicImg->cornerRadius = settings.soundImg->cornerRadius = 0;
  UiKit::ButtonAt(e, "backBtn", p, {{0.5f, 0}, {0, 70}, {300, 76}}, "BACK", UiKit::kMuted, gm, "ButtonSettingsBack");
}

void BuildHelp(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "helpPage", canvas);
  page.transform().SetLocalPosition(kHelpHidden);
  gm.helpPage = &page;
  UiKit::Shade(e, &page.transform(), 0.7f);
  GameObject& panel = UiKit::Panel(e, "Panel", &page.transform(), {kCenter, {0, 0}, {820, 560}}, UiKit::kPanel, 28);
  Transform* p = &panel.transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -60}, {760, 70}}, "HOW TO RIDE", 50, UiKit::kAccent, true);
  // The loop below runs to a fixed 4, so a line added here needs that bound changed too.
  const char* lines[] = {"GAS drives the rear wheel, BRAKE slows it down.",
                         "BACK lifts the nose, FWD pushes it down:",
                         "balance over jumps and land on both wheels.",
                         "Flip in the air for points, pass the gates to save your place."};
  // The lines step down by 60 from 110, giving 110, 50, -10 and -70. The last one ends at -98,
  // clear of the button, whose top edge is at -170 in this 560 high panel.
  for (int i = 0; i < 4; ++i)
    UiKit::Label(e, "Line" + std::to_string(i + 1), p, {kCenter, {0, 110.f - 60.f * i}, {760, 56}}, lines[i], 28);
  UiKit::ButtonAt(e, "closeBtn", p, {{0.5f, 0}, {0, 70}, {320, 80}}, "GOT IT", UiKit::kGo, gm, "HelpDeTween");
}

// The outcome panels sit low enough that the banner (top centre) and the
// small house ad (top left) come up clear of them.
constexpr float kOutcomeDrop = -60;

void BuildComplete(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "levelCompletePage", canvas);
  page.SetActive(false);
  gm.levelCompletePage = &page;
  UiKit::Shade(e, &page.transform());
  GameObject& panel =
      UiKit::Panel(e, "Panel", &page.transform(), {kCenter, {0, kOutcomeDrop}, {600, 540}}, UiKit::kPanel, 28);
  Transform* p = &panel.transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -48}, {560, 64}}, "LEVEL COMPLETE", 46, UiKit::kAccent, true);
  const char* rows[] = {"Time", "Score", "Reward", "Total"};
  bw::Ref<bw::Text>* fields[] = {&gm.levelCompleteTimeText, &gm.levelCompleteScoreText, &gm.rewardText, &gm.totalText};
  const char* names[] = {"levelCompleteTimeText", "levelCompleteScoreText", "rewardText", "totalText"};
  for (int i = 0; i < 4; ++i) {
    const float y = 150.f - 46.f * i;
    UiKit::Label(e, std::string(rows[i]) + "Caption", p, {kCenter, {-120, y}, {220, 44}}, rows[i], 32);
    *fields[i] = &UiKit::Label(e, names[i], p, {kCenter, {120, y}, {240, 44}}, "0", 34, UiKit::kAccent, true);
  }
  gm.bestTimeText = &UiKit::Label(e, "bestTimeText", p, {kCenter, {0, -40}, {540, 48}}, "", 32, UiKit::kGo, true);
  gm.claim2xBtn = &UiKit::ButtonAt(e, "claim2xBtn", p, {kCenter, {0, -112}, {360, 76}}, "CLAIM 2X", UiKit::kAccent, gm,
                                   "ButtonClaim2x").gameObject();
  gm.nextLevelBtn = &UiKit::ButtonAt(e, "nextLevelBtn", p, {kCenter, {0, -112}, {360, 76}}, "NEXT", UiKit::kGo, gm,
                                     "NextLevel").gameObject();
  UiKit::ButtonAt(e, "retryBtn", p, {kCenter, {-200, -204}, {180, 68}}, "RETRY", UiKit::kNeutral, gm, "Retry",
                  {std::string("level complete")});
  UiKit::ButtonAt(e, "homeBtn", p, {kCenter, {0, -204}, {180, 68}}, "HOME", UiKit::kMuted, gm, "ButtonHome");
  // The run as the page shows it, through the share sheet.
  auto& share = UiKit::ButtonAt(e, "shareRunBtn", p, {kCenter, {200, -204}, {180, 68}}, "SHARE", UiKit::kAccent, gm,
                                "ButtonHome");
  auto& runShare = share.gameObject().AddComponent<RunShare>();
  runShare.timeText = gm.levelCompleteTimeText;
  runShare.scoreText = gm.levelCompleteScoreText;
  share.RemoveAllListeners();
  share.AddListener(runShare, "ShareRun");
}

void BuildFailed(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "levelFailedPage", canvas);
  page.SetActive(false);
  gm.levelFailedPage = &page;
  UiKit::Shade(e, &page.transform());
  GameObject& panel =
      UiKit::Panel(e, "Panel", &page.transform(), {kCenter, {0, kOutcomeDrop}, {560, 480}}, UiKit::kPanel, 28);
  Transform* p = &panel.transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -60}, {520, 72}}, "LEVEL FAILED", 50, UiKit::kStop, true);
  // How far the run got: filled each time the page comes up.
  auto& figures = page.AddComponent<RunFigures>();
  const char* rows[] = {"Time", "Distance"};
  bw::Ref<bw::Text>* fields[] = {&figures.timeText, &figures.distanceText};
  const char* names[] = {"failTimeText", "failDistanceText"};
  for (int i = 0; i < 2; ++i) {
    const float y = 100.f - 48.f * i;
    UiKit::Label(e, std::string(rows[i]) + "Caption", p, {kCenter, {-110, y}, {220, 46}}, rows[i], 32);
    *fields[i] = &UiKit::Label(e, names[i], p, {kCenter, {120, y}, {240, 46}}, "-", 34, UiKit::kAccent, true);
  }
  UiKit::ButtonAt(e, "retryBtn", p, {kCenter, {0, -60}, {360, 80}}, "RETRY", UiKit::kGo, gm, "Retry",
                  {std::string("level failed")});
  UiKit::ButtonAt(e, "homeBtn", p, {kCenter, {0, -160}, {360, 76}}, "HOME", UiKit::kMuted, gm, "ButtonHome");
}

void BuildSaveMe(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject* panel = nullptr;
  gm.saveMePage = &SlidingPage(e, "saveMePage", canvas, panel, {kCenter, {0, 50}, {560, 520}}, TweenDirection::down);
  Transform* p = &panel->transform();
  UiKit::Label(e, "Title", p, {{0.5f, 1}, {0, -60}, {520, 70}}, "SAVE ME?", 50, UiKit::kAccent, true);
  UiKit::Panel(e, "Ring", p, {kCenter, {0, 60}, {180, 180}}, {0.2f, 0.22f, 0.28f, 1}, 90);
  GameObject& timer = UiKit::Panel(e, "saveMeTimer", p, {kCenter, {0, 60}, {180, 180}}, UiKit::kAccent, 90);
  auto& fill = *timer.GetComponent<bw::Image>();
  fill.fillMethod = bw::Image::Fill::Radial;
  fill.raycastTarget = false;
  gm.saveMeTimer = &fill;
  gm.saveMeSeconds = &UiKit::Label(e, "saveMeSeconds", p, {kCenter, {0, 60}, {160, 120}}, "4", 80, UiKit::kText, true);
  auto& watch =
      UiKit::ButtonAt(e, "continueBtn", p, {kCenter, {0, -95}, {380, 80}}, "WATCH VIDEO", UiKit::kGo, gm, "ContinueAtSaveMe");
  // The panel and its buttons sit above the toasts' place, on a 20:9 screen
  // too (644 units tall), so a "Reward Unavailable" never covers NO THANKS.
  UiKit::ButtonAt(e, "noBtn", p, {kCenter, {0, -175}, {260, 64}}, "NO THANKS", UiKit::kMuted, gm, "NoAtSaveMe");
  // Where no video can be had, the page says why in the video button's place.
  auto& offer = panel->AddComponent<RewardedOffer>();
  offer.offerButton = &watch.gameObject();
  offer.reason = &UiKit::Label(e, "noVideoText", p, {kCenter, {0, -95}, {500, 80}}, "", 26, UiKit::kSoftText);
  offer.reason->gameObject().SetActive(false);
}

void BuildPopUp(Engine& e, Transform* canvas) {
  // The manager sits on a root of its own and not on the page, because the page starts inactive
  // while the manager must be reachable to open it.
  GameObject& root = UiKit::Group(e, "PopUpManager", canvas);
  auto& pm = root.AddComponent<PopUpManager>();
  GameObject* panel = nullptr;
  pm.popUpPage = &SlidingPage(e, "popUpPage", &root.transform(), panel, {kCenter, {0, 0}, {700, 440}}, TweenDirection::up);
  Transform* p = &panel->transform();
  pm.header = &UiKit::Label(e, "header", p, {{0.5f, 1}, {0, -60}, {660, 70}}, "", 46, UiKit::kAccent, true);
  pm.topContent = &UiKit::Label(e, "topContent", p, {kCenter, {0, 50}, {640, 100}}, "", 30);
  pm.bottomContent = &UiKit::Label(e, "bottomContent", p, {kCenter, {0, -35}, {640, 60}}, "", 28);
  auto& action = UiKit::ButtonAt(e, "actionBtn", p, {kCenter, {-100, -140}, {220, 76}}, "OK", UiKit::kGo, pm,
                                 "PopUpButtonClick");
  // The button helper makes the caption itself, so it has to be looked up afterwards. The page is
  // still inactive at this point, hence the true argument that includes inactive objects.
  pm.buttonText = action.gameObject().GetComponentInChildren<bw::Text>(true);
  pm.buttonText->gameObject().SetName("buttonText");
  UiKit::ButtonAt(e, "closeBtn", p, {kCenter, {140, -140}, {200, 76}}, "LATER", UiKit::kMuted, pm, "PopUpBackClick");
}

void BuildLoading(Engine& e, GameManager& gm, Transform* canvas) {
  GameObject& page = UiKit::Group(e, "loadingPage", canvas);
  page.SetActive(false);
  GameObject& slide = UiKit::Group(e, "loadingSlide", &page.transform());
  // Over the whole screen, whatever its shape.
  GameObject& back = UiKit::Group(e, "Backdrop", &slide.transform());
  back.AddComponent<bw::Image>().color = {0.06f, 0.07f, 0.10f, 1};
  UiKit::Label(e, "Caption", &back.transform(), {kCenter, {0, 0}, {600, 100}}, "LOADING...", 60, UiKit::kAccent, true);
  auto& tween = page.AddComponent<PageTween>();
  tween.tweeContents.push_back(SlideStep(slide, TweenDirection::up));
  gm.loadingPage = &tween;
}

bw::Prefab CelebrationTemplate() {
  // Nothing is created here. The prefab keeps the function, and an effect object comes into being
  // when the prefab is instantiated.
  return bw::Prefab("fxpre", [](Engine& e) -> GameObject& {
    GameObject& o = e.CreateObject("FinishFx");
    auto& p = o.AddComponent<bw::ParticleEmitter>();
    p.playOnStart = true;
    // At 60 particles a second, each living 1.5 seconds, about 90 are alive at once. The end
    // colour has alpha 0, so they fade out and do not vanish abruptly.
    p.rate = 60;
    p.lifetime = 1.5f;
    p.startSpeed = 6;
    p.spread = 50;
    p.startColor = {1, 0.85f, 0.2f, 1};
    p.endColor = {1, 0.3f, 0.6f, 0};
    p.gravity = {0, -6, 0};
    return o;
  });
}

}  // namespace

void InGame::Build(Engine& e) {
  Engine::ConstructionScope scope(e);
  BuildPersistentServices(e);

  GameObject& settingsObject = e.CreateObject("Settings");
  Settings& settings = settingsObject.AddComponent<Settings>();

  GameObject& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 3, 12});
  auto& view = camera.AddComponent<bw::Camera>();
  view.fieldOfView = 50;
  view.farClip = 600;
  auto& follow = camera.AddComponent<SmoothFollow>();
  // From a little above and looking a little ahead, so ramps and gaps are
  // on screen a second before the bike reaches them.
  follow.distance = 11;
  follow.height = 4.f;
  follow.heightDamping = 2.5f;
  follow.lookAhead = 0.6f;
  follow.maxLookAhead = 7.f;
  // A deadly beam ahead comes into the picture with the bike some two
  // seconds of riding before the bike gets under it, in time to slow down.
  follow.hazardSeconds = 2.f;
  // In flight, halfway to the landing and pulled back, so it is on screen
  // before the touch-down.
  follow.airFraming = 0.5f;

  GameObject& sun = e.CreateObject("Sun");
  sun.transform().SetRotation(bw::Quat::Euler(-50, -30, 0));
  sun.AddComponent<bw::DirectionalLight>();
  BikeFactory::CreateFlipParticles(e);

  GameObject& spawn = e.CreateObject("spawnPointForMotorCycle");
  spawn.transform().SetPosition({0, LevelBuilder::kBikeLift, 0});

  // Before any bike: the clock samples each step's controls ahead of the bike's own step.
  GameObject& clockObject = e.CreateObject("RunClock");
  RunClock& clock = clockObject.AddComponent<RunClock>();
  e.CreateObject("EngineNote").AddComponent<EngineNote>();
  GameObject& shadowObject = e.CreateObject("ShadowBike");
  shadowObject.AddComponent<ShadowBike>().clock = &clock;

  GameObject& gmObject = e.CreateObject("GameManager");
  GameManager& gm = gmObject.AddComponent<GameManager>();
  // The run this load was handed; a load by name alone rides the player's stored choice.
  gm.runSetup = RunRequest::Take(e).value_or(RunSetup{GameData::GetLevel(), GameData::GetBikeNo(), GameData::GetPlayerNo()});
  gm.runClock = &clock;
  gm.spawnPointForMotorCycle = &spawn;
  for (int i = 0, n = LevelLibrary::Count(); i < n; ++i) gm.levels.push_back(LevelBuilder::LevelPrefab(i));
  gm.motorCycles.emplace_back();  // bike numbers start at 1
  for (int i = 1, n = BikeFactory::BikeCount(); i <= n; ++i) gm.motorCycles.push_back(BikeFactory::BikePrefab(i));
  gm.fxpre = CelebrationTemplate();

  GameObject& canvas = UiKit::Canvas(e, "Canvas", 0);
  Transform* c = &canvas.transform();
  BuildHud(e, gm, c);
  BuildComplete(e, gm, c);
  BuildFailed(e, gm, c);
  BuildSaveMe(e, gm, c);
  BuildPause(e, gm, c);
  BuildSettings(e, gm, settings, c);
  BuildHelp(e, gm, c);
  BuildPopUp(e, c);
  BuildLoading(e, gm, c);
}

// Runs during static initialisation and ties the scene name to Build. Nothing refers to this
// object by name, so a linker may leave it out if this code is moved into a static library.
static const bw::SceneRegistrar kInGame(InGame::kSceneName, &InGame::Build);
