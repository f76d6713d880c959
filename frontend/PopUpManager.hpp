#pragma once
// The scene's pop-ups: the message pop-up (header, two lines, one action
// button whose label chooses its action), the rotating pop-up pages the menu
// shows by number, and the rating page with its row of stars. Every page is
// shown and hidden through its PageTween. Rating always sends the player to
// the game's store listing.
//
// Modal pages (these, and the daily-reward page the menu opens with) come
// one at a time: a page asked for while another is up waits until that one
// is closed and has slid off the screen, so two never stack. The message
// pop-up, the answer to what the player just did, goes ahead of the pages
// waiting; so does the next page of a run of rotating pages.
//
// Stored int "RATED": 1 once the player rated from the rating page; nothing
// resets it.
#include <deque>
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

  // ---- one modal page at a time
  // Shows `page` now when no modal page is up, else once the one up and
  // those waiting before it were closed; `first` puts it ahead of them.
  void ShowModal(PageTween* page, bool first = false);
  // Hides `page`; a page still waiting is dropped from the wait.
  void CloseModal(PageTween* page);
  // The modal page on screen (null when none), and whether `page` waits.
  PageTween* ModalUp() const { return modal_.get(); }
  bool Waiting(const PageTween* page) const;
  // Through the scene's live manager, or straight to the page when there is none.
  static void Open(PageTween* page, bool first = false);
  static void Close(PageTween* page);

 private:
  static void PlayButton();
  void Hide(const bw::Ref<PageTween>& page, const char* what);
  void PutUp(PageTween* page);
  // Notices a modal page hidden by its own controls, then puts the next one up.
  void Advance();
  void StartPump();
  bw::Sequence Pump();  // one frame at a time while pages wait

  bw::Ref<PageTween> modal_;
  double modalSince_ = 0;  // game time it was put up
  bw::Ref<PageTween> closing_;  // the page closed last, on its way out
  double freeAt_ = 0;           // game time it is gone at the latest
  std::deque<bw::Ref<PageTween>> waiting_;
  bool pumping_ = false;
  bool continuingRun_ = false;  // inside ButtonClose: the run's next page comes first
};
