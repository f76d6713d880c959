#pragma once
// An Android intent as the platform's intent bridge builds it: an action, a
// MIME type and string extras. A chooser is an intent that wraps another
// with a title. Started through AndroidActivity.
#include <map>
#include <memory>
#include <string>

namespace bw {

class AndroidIntent {
 public:
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";

  AndroidIntent() = default;
  explicit AndroidIntent(std::string action) : action_(std::move(action)) {}

  AndroidIntent& SetAction(std::string action);
  AndroidIntent& SetType(std::string type);
  AndroidIntent& PutExtra(const std::string& name, std::string value);

  const std::string& action() const { return action_; }
  const std::string& type() const { return type_; }
  // The extra's value; empty when it was never put.
  std::string Extra(const std::string& name) const;
  bool HasExtra(const std::string& name) const { return extras_.count(name) > 0; }
  // The intent a chooser wraps; null for any other intent.
  const AndroidIntent* target() const { return target_.get(); }

  // A chooser titled `title` that lets the user pick an app for `target`.
  static AndroidIntent CreateChooser(const AndroidIntent& target, const std::string& title);

 private:
  std::string action_;
  std::string type_;
  std::map<std::string, std::string> extras_;
  std::shared_ptr<const AndroidIntent> target_;
};

}  // namespace bw
