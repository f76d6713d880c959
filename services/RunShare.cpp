/*
 * Composes the share text from the stored level and the page's labels, and sets the button's state
 * once, when the page is enabled.
 */
#include "services/RunShare.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "progress/GameData.hpp"
#include "services/JFacebook.hpp"

void RunShare::OnEnable() {
  if (bw::Button* b = GetComponent<bw::Button>()) b->interactable = static_cast<bool>(JFacebook::instance);
}

// Level index 4, time "0:42" and score "300" give "level 5", "in 0:42" and "with 300 points". A
// missing or empty label just leaves out its part.
std::string RunShare::Message() const {
  std::string m = "I finished level " + std::to_string(GameData::GetLevel() + 1) + " of Brindlewisp";
  if (const bw::Text* t = timeText.get(); t && !t->GetText().empty()) m += " in " + t->GetText();
  if (const bw::Text* s = scoreText.get(); s && !s->GetText().empty()) m += " with " + s->GetText() + " points";
  return m + ". Can you beat it? ";
}

void RunShare::ShareRun() {
  if (JFacebook* f = JFacebook::instance.get()) f->ShareMessage(Message());
}

BW_REFLECT(RunShare) { r.Method<&RunShare::ShareRun>("ShareRun"); }
