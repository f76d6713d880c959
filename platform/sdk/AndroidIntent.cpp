/*
 * Stores an intent's action, type and extras through setters that return the intent for chaining,
 * and wraps one intent in another for choosers.
 */
#include "platform/sdk/AndroidIntent.hpp"

namespace bw {

AndroidIntent& AndroidIntent::SetAction(std::string action) {
  action_ = std::move(action);
  return *this;
}

AndroidIntent& AndroidIntent::SetType(std::string type) {
  type_ = std::move(type);
  return *this;
}

AndroidIntent& AndroidIntent::PutExtra(const std::string& name, std::string value) {
  // Putting the same name again replaces the value.
  extras_[name] = std::move(value);
  return *this;
}

std::string AndroidIntent::Extra(const std::string& name) const {
  auto it = extras_.find(name);
  return it == extras_.end() ? std::string() : it->second;
}

AndroidIntent AndroidIntent::CreateChooser(const AndroidIntent& target, const std::string& title) {
  AndroidIntent chooser(ACTION_CHOOSER);
  chooser.PutExtra(EXTRA_TITLE, title);
  // A copy, so the chooser stays valid when the caller changes or destroys its intent.
  chooser.target_ = std::make_shared<const AndroidIntent>(target);
  return chooser;
}

}  // namespace bw
