#pragma once
// The scene's pop-ups: the message pop-up (header, two lines, one action
// button whose label chooses its action), the rotating pop-up pages the menu
// shows by number, and the rating page with its row of stars. Every page is
// shown and hidden through its PageTween. Rating always sends the player to
// the game's store listing.
//
// Stored int "RATED": 1 once the player rated from the rating page; nothing
// resets it.
#include <string>
#include <vector>

#include "frontend/PageTween.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

class PopUpManager : public bw::Component {
  BW_CLASS(PopUpManager)
 public:
  bw::Ref<bw::Text> header;
  bw::Ref<bw::Text> topContent;
  bw::Ref<bw::Text> bottomContent;
  bw::Ref<bw::Text> buttonText;  // "RATE" rates the game, anything else only closes
  bw::Ref<PageTween> popUpPage;
  bw::Ref<PageTween> ratePage;
  std::vector<bw::Ref<PageTween>> PopUpPages;  // the rotation, by position
  std::vector<bw::Ref<bw::Image>> stars;       // first star at position 0
  int32_t popUpId = 0;                          // the rotating page shown last

  static bw::Ref<PopUpManager> instance;

  void OnCreate() override;

  // ---- the message pop-up
  void PopUpContent(const std::string& Header, const std::string& TopContent, const std::string& BottomContent,
                    const std::string& ButtonText);
  void PopUpBackClick();
  void PopUpButtonClick();

  // ---- the rotating pages
  void ShowPopups(int popUpId);
  void ButtonClose();

  // ---- the rating page
  // Stars 0 and 1 close the page without rating; later stars rate.
  void ButtonStarClick(int starIndex);
  // Lights the stars 0..index, opens the store listing, closes the page 1 s later.
  void RateGame(int index);
  void ButtonRatePopUp();
  // Hides the rating page and stores "RATED" 1.
  void DisableRatePopup();
  void RateBackClick();

 private:
  static void PlayButton();
  void Hide(const bw::Ref<PageTween>& page, const char* what);
};
