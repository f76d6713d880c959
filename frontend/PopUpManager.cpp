#include "frontend/PopUpManager.hpp"

#include "ads/JAllCalls.hpp"
#include "frontend/Settings.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "progress/GameData.hpp"

bw::Ref<PopUpManager> PopUpManager::instance;

void PopUpManager::OnCreate() { instance = this; }

void PopUpManager::PlayButton() {
  if (Settings* s = Settings::instance.get()) s->ButtonPlay("Button");
}

void PopUpManager::Hide(const bw::Ref<PageTween>& page, const char* what) {
  if (PageTween* p = page.get()) p->DeTweenPage();
  else bw::Log::Warning(std::string("the pop-up manager has no ") + what);
}

// ---------------------------------------------------------------- message pop-up

void PopUpManager::PopUpContent(const std::string& Header, const std::string& TopContent,
                                const std::string& BottomContent, const std::string& ButtonText) {
  if (bw::Text* t = header.get()) t->SetText(Header);
  if (bw::Text* t = topContent.get()) t->SetText(TopContent);
  if (bw::Text* t = bottomContent.get()) t->SetText(BottomContent);
  if (bw::Text* t = buttonText.get()) t->SetText(ButtonText);
  if (PageTween* p = popUpPage.get()) p->TweenPage();
  else bw::Log::Warning("the pop-up manager has no popUpPage");
}

void PopUpManager::PopUpBackClick() {
  PlayButton();
  Hide(popUpPage, "popUpPage");
}

void PopUpManager::PopUpButtonClick() {
  PlayButton();
  bool rate = buttonText && buttonText->text == "RATE";
  PopUpBackClick();
  if (rate) JAllCalls::OnRate();
}

// ---------------------------------------------------------------- rotating pages

void PopUpManager::ShowPopups(int id) {
  popUpId = id;
  if (id < 0 || id >= static_cast<int>(PopUpPages.size()) || !PopUpPages[id]) {
    bw::Log::Warning("no pop-up page " + std::to_string(id));
    return;
  }
  PopUpPages[id]->TweenPage();
}

void PopUpManager::ButtonClose() {
  PlayButton();
  if (popUpId >= 0 && popUpId < static_cast<int>(PopUpPages.size())) Hide(PopUpPages[popUpId], "such pop-up page");
  else bw::Log::Warning("no pop-up page " + std::to_string(popUpId));
  // The menu decides whether the rotation goes on; it is reached by name.
  if (bw::Component* menu = gameObject().engine().FindComponentByClass("Menu"))
    if (!bw::CallByName(*menu, "CallBackPopUpClosed", {}))
      bw::Log::Warning("the menu has no operation CallBackPopUpClosed");
}

// ---------------------------------------------------------------- rating page

void PopUpManager::ButtonStarClick(int starIndex) {
  if (starIndex > 1) {
    bw::Log::Info(std::to_string(starIndex) + "In Else");
    RateGame(starIndex);
  } else {
    bw::Log::Info(std::to_string(starIndex) + "In If");
    RateBackClick();
  }
}

void PopUpManager::RateGame(int index) {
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
