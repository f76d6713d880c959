/*
 * Runs a button's binding lists: a click calls its list on every call, while presses and releases
 * go through a count of holders, so overlapping fingers give one press and one release.
 */
#include "platform/ui/Button.hpp"

namespace bw {

namespace {
void CallAll(const std::vector<Binding>& list) {
  std::vector<Binding> copy = list;
  for (const Binding& b : copy) b.Call();
}
}  // namespace

bool Button::HasBinding(std::string_view label) const {
  for (const auto* list : {&onClick, &onPress, &onRelease})
    for (const Binding& b : *list)
      if (b.Label() == label) return true;
  return false;
}

std::vector<std::string> Button::BindingLabels() const {
  std::vector<std::string> out;
  for (const auto* list : {&onClick, &onPress, &onRelease})
    for (const Binding& b : *list) out.push_back(b.Label());
  return out;
}

void Button::Click() { CallAll(onClick); }

void Button::Hold() {
  // The count rises before the listeners run, so pressed() is already true inside them. Two
  // fingers take it 0, 1, 2, 1, 0.
  if (holds_++ == 0) CallAll(onPress);
}

void Button::LetGo() {
  // An unmatched LetGo is dropped; a negative count would make the next Hold miss its press.
  if (holds_ == 0) return;
  if (--holds_ == 0) CallAll(onRelease);
}

BW_REFLECT(Button) {
  r.Field<&Button::interactable>("interactable").Method<&Button::pressed>("pressed");
}

}  // namespace bw
