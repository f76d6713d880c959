/*
 * Queues modal pages one behind another and answers the buttons on them. A request enters through
 * ShowModal, which puts the page up at once or leaves it in `waiting_`. CloseModal starts the hide
 * motion and sets `freeAt_`, the time from which the next page may come. While pages wait, Pump
 * calls Advance once a frame, and Advance moves the front page of the queue into `modal_`. The
 * message, rotating and rating handlers only fill in or pick a page and then go through ShowModal
 * or Hide, so the order is decided in one place.
 */
#include "frontend/PopUpManager.hpp"

#include <algorithm>

#include "ads/JAllCalls.hpp"
#include "frontend/Settings.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "progress/GameData.hpp"

bw::Ref<PopUpManager> PopUpManager::instance;

void PopUpManager::OnCreate() { instance = this; }

void PopUpManager::PlayButton() {
  if (Settings* s = Settings::instance.get()) s->ButtonPlay("Button");
}

void PopUpManager::Hide(const bw::Ref<PageTween>& page, const char* what) {
  if (PageTween* p = page.get()) CloseModal(p);
  else bw::Log::Warning(std::string("the pop-up manager has no ") + what);
}

// ---------------------------------------------------------------- one modal page at a time

namespace {

// Seconds a page's show or hide motion takes, its delays included.
float MotionSeconds(const PageTween& page, bool showing) {
  // The steps start together, so the one that ends last decides: delays 0.2 and 0.4 with times 0.5
  // and 0.2 end at 0.7 and 0.6, which gives 0.7. A page without steps gives 0.
  float s = 0;
  for (const TweenComponentDetail& d : page.tweeContents) s = std::max(s, (showing ? d.inDelay : d.outDelay) + d.time);
  return s;
}

// A page whose sliding parts all rest at their off-screen place (or whose
// root is off) is not on screen.
bool RestsHidden(const PageTween& page) {
  if (!page.gameObject().activeInHierarchy()) return true;
  bool slides = false;
  for (const TweenComponentDetail& d : page.tweeContents) {
    if (d.tweenType != TweenType::moveTo || !d.tweenObj) continue;
    slides = true;
    if ((d.tweenObj->transform().localPosition() - d.GetDirection()).Length() > 1) return false;
  }
  // Without a moveTo part there is no position to judge by, so such a page counts as hidden only
  // when its root is inactive.
  return slides;
}

// Whether every sliding part of a page lies off the screen (a page hidden
// need not wait out its whole motion before the next comes).
bool OffScreen(const PageTween& page) {
  const float sw = static_cast<float>(bw::Device::ScreenWidth()), sh = static_cast<float>(bw::Device::ScreenHeight());
  for (const TweenComponentDetail& d : page.tweeContents) {
    if (d.tweenType != TweenType::moveTo || !d.tweenObj) continue;
    bw::UiRect r;
    // Touching an edge is already off: on a screen 1080 wide, a part at x = 1080 is gone, one at x
    // = 1079 still shows.
    if (bw::UiLayout::ScreenRectOf(*d.tweenObj, r) && !r.Empty() && r.x < sw && r.x + r.w > 0 && r.y < sh &&
        r.y + r.h > 0)
      return false;
  }
  return true;
}

}  // namespace

bool PopUpManager::Waiting(const PageTween* page) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [&](const bw::Ref<PageTween>& w) { return w.get() == page; });
}

void PopUpManager::ShowModal(PageTween* page, bool first) {
  if (!page) return;
  // No pump runs while nothing waits, so a modal page that slid away by its own control may still
  // be in `modal_`. Without this call the new page would queue behind it.
  Advance();
  if (modal_.get() == page) {
    page->TweenPage();  // already up: shown again as it stands
    return;
  }
  // A page stands in the queue once at most: a repeated request keeps its place, one with `first`
  // moves it to the front.
  if (Waiting(page)) {
    if (!first) return;
    std::erase_if(waiting_, [&](const bw::Ref<PageTween>& w) { return w.get() == page; });
  }
  // An empty `modal_` is not enough: the page closed last may still be sliding out, and even that
  // same page, asked for again, has to wait for it.
  if (!modal_ && waiting_.empty() && gameObject().engine().time() >= freeAt_) {
    PutUp(page);
    return;
  }
  if (first) waiting_.emplace_front(page);
  else waiting_.emplace_back(page);
  StartPump();
}

void PopUpManager::CloseModal(PageTween* page) {
  if (!page) return;
  std::erase_if(waiting_, [&](const bw::Ref<PageTween>& w) { return w.get() == page; });
  page->DeTweenPage();
  // Closing a page that is not the modal one must not free the slot or move `freeAt_`.
  if (modal_.get() != page) return;
  modal_.reset();
  closing_ = page;
  // The latest moment, not a fixed wait: closed at 10.0 with a hide motion of 0.6 s gives 10.6,
  // and Advance brings it forward if the page is off the screen sooner.
  freeAt_ = gameObject().engine().time() + MotionSeconds(*page, false);
  if (!waiting_.empty()) StartPump();
}

void PopUpManager::PutUp(PageTween* page) {
  modal_ = page;
  // Advance needs this time: during the show motion the parts may still lie at their off-screen
  // place, and RestsHidden alone would take the page for one already dismissed.
  modalSince_ = gameObject().engine().time();
  page->TweenPage();
}

void PopUpManager::Advance() {
  const double now = gameObject().engine().time();
  // Hidden without this manager (a page's own back control): free once it
  // has shown and slid away again.
  if (PageTween* m = modal_.get(); m && now > modalSince_ + MotionSeconds(*m, true) && RestsHidden(*m)) {
    modal_.reset();
    freeAt_ = now;
  }
  if (PageTween* c = closing_.get(); c && now < freeAt_ && OffScreen(*c)) freeAt_ = now;
  // Empty references are dropped on the way; the loop ends as soon as PutUp fills `modal_`.
  while (!modal_ && !waiting_.empty() && now >= freeAt_) {
    bw::Ref<PageTween> next = waiting_.front();
    waiting_.pop_front();
    if (next) PutUp(next.get());
  }
}

void PopUpManager::StartPump() {
  if (pumping_) return;
  pumping_ = true;
  StartSequence(Pump());
}

bw::Sequence PopUpManager::Pump() {
  // Keeps running while one page is up and others wait, which is how a page dismissed by its own
  // control makes room without a call to this class.
  while (!waiting_.empty()) {
    co_await bw::NextFrame();
    Advance();
  }
  pumping_ = false;
}

void PopUpManager::Open(PageTween* page, bool first) {
  if (PopUpManager* pm = instance.get()) pm->ShowModal(page, first);
  else if (page) page->TweenPage();
}

void PopUpManager::Close(PageTween* page) {
  if (PopUpManager* pm = instance.get()) pm->CloseModal(page);
  else if (page) page->DeTweenPage();
}

// ---------------------------------------------------------------- message pop-up

void PopUpManager::PopUpContent(const std::string& Header, const std::string& TopContent,
                                const std::string& BottomContent, const std::string& ButtonText) {
  // All messages share one page and one set of labels, so a new message overwrites one that is
  // still up or waiting.
  if (bw::Text* t = header.get()) t->SetText(Header);
  if (bw::Text* t = topContent.get()) t->SetText(TopContent);
  if (bw::Text* t = bottomContent.get()) t->SetText(BottomContent);
  if (bw::Text* t = buttonText.get()) t->SetText(ButtonText);
  if (PageTween* p = popUpPage.get()) ShowModal(p, true);
  else bw::Log::Warning("the pop-up manager has no popUpPage");
}

void PopUpManager::PopUpBackClick() {
  PlayButton();
  Hide(popUpPage, "popUpPage");
}

void PopUpManager::PopUpButtonClick() {
  PlayButton();
  // The match is exact: a label "Rate" would only close.
  bool rate = buttonText && buttonText->text == "RATE";
  PopUpBackClick();
  if (rate) JAllCalls::OnRate();
}

// ---------------------------------------------------------------- rotating pages

void PopUpManager::ShowPopups(int id) {
  // Stored before the check, because ButtonClose takes the page to hide from here.
  popUpId = id;
  if (id < 0 || id >= static_cast<int>(PopUpPages.size()) || !PopUpPages[id]) {
    bw::Log::Warning("no pop-up page " + std::to_string(id));
    return;
  }
  ShowModal(PopUpPages[id].get(), continuingRun_);
}

void PopUpManager::ButtonClose() {
  PlayButton();
  if (popUpId >= 0 && popUpId < static_cast<int>(PopUpPages.size())) Hide(PopUpPages[popUpId], "such pop-up page");
  else bw::Log::Warning("no pop-up page " + std::to_string(popUpId));
  // The menu decides whether the rotation goes on; it is reached by name.
  continuingRun_ = true;
  // By now the closed page is out of the modal slot, so a page the menu asks for through
  // ShowPopups goes to the front of the queue and comes once the old one is gone.
  if (bw::Component* menu = gameObject().engine().FindComponentByClass("Menu"))
    if (!bw::CallByName(*menu, "CallBackPopUpClosed", {}))
      bw::Log::Warning("the menu has no operation CallBackPopUpClosed");
  continuingRun_ = false;
}

// ---------------------------------------------------------------- rating page

void PopUpManager::ButtonStarClick(int starIndex) {
  // Positions count from 0: the third star, 2, is the first that rates, while the second, 1, ends
  // in RateBackClick and leaves "RATED" as it was.
  if (starIndex > 1) {
    bw::Log::Info(std::to_string(starIndex) + "In Else");
    RateGame(starIndex);
  } else {
    bw::Log::Info(std::to_string(starIndex) + "In If");
    RateBackClick();
  }
}

void PopUpManager::RateGame(int index) {
  // `index` is included, so 2 lights three stars. A missing star ends the lighting, not the
  // rating: the store listing still opens.
  for (int i = 0; i <= index; ++i) {
    bw::Log::Info(std::to_string(i));
    if (i < static_cast<int>(stars.size()) && stars[i]) {
      stars[i]->color = bw::Color::FromBytes(255, 255, 255, 255);
    } else {
      bw::Log::Warning("the rating page has no star " + std::to_string(i));
      break;
    }
  }
  JAllCalls::OnRate();
  // The delay keeps the lit stars in view for a moment.
  Invoke("DisableRatePopup", 1);
}

void PopUpManager::ButtonRatePopUp() {
  JAllCalls::OnRate();
  Invoke("DisableRatePopup", 1);
}

void PopUpManager::DisableRatePopup() {
  Hide(ratePage, "ratePage");
  GameData::SetRated();
}

void PopUpManager::RateBackClick() { Hide(ratePage, "ratePage"); }

// Invoke passes "DisableRatePopup" as a string, so renaming that method means changing the calls
// as well as its entry here.
BW_REFLECT(PopUpManager) {
  r.Method<&PopUpManager::PopUpContent>("PopUpContent")
      .Method<&PopUpManager::PopUpBackClick>("PopUpBackClick")
      .Method<&PopUpManager::PopUpButtonClick>("PopUpButtonClick")
      .Method<&PopUpManager::ShowPopups>("ShowPopups")
      .Method<&PopUpManager::ButtonClose>("ButtonClose")
      .Method<&PopUpManager::ButtonStarClick>("ButtonStarClick")
      .Method<&PopUpManager::RateGame>("RateGame")
      .Method<&PopUpManager::ButtonRatePopUp>("ButtonRatePopUp")
      .Method<&PopUpManager::DisableRatePopup>("DisableRatePopup")
      .Method<&PopUpManager::RateBackClick>("RateBackClick")
      .Field<&PopUpManager::popUpId>("popUpId")
      .Field<&PopUpManager::header>("header")
      .Field<&PopUpManager::topContent>("topContent")
      .Field<&PopUpManager::bottomContent>("bottomContent")
      .Field<&PopUpManager::buttonText>("buttonText")
      .Field<&PopUpManager::popUpPage>("popUpPage")
      .Field<&PopUpManager::ratePage>("ratePage")
      .Field<&PopUpManager::PopUpPages>("PopUpPages")
      .Field<&PopUpManager::stars>("stars")
      .Field<&PopUpManager::instance>("instance");
}
