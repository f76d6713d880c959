#pragma once
// The automation driver: one JSON command in, one JSON answer out.
// Frames advance only on `step`, 1/60 s of real time each.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {
class Engine;
class GameObject;
}  // namespace bw

class Driver {
 public:
  using Json = nlohmann::json;
  using Command = std::function<Json(const Json&)>;

  // The longest command line taken; a longer one is answered with an error
  // (the line reader keeps no more than one byte past it).
  static constexpr size_t kMaxLineBytes = 1 << 20;

  explicit Driver(bw::Engine& engine);
  // Handles one line, a blank one included; never throws.
  std::string Handle(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Lets other layers (window, simulated SDKs) add commands. A command reads
  // its fields with the readers below; what they throw becomes its answer.
  void Add(const std::string& name, Command c) { commands_[name] = std::move(c); }
  // Advances frames as the step command does (the window mode renders them).
  std::function<void(int frames)> stepper;

  // Field readers. Each throws std::invalid_argument with one line naming
  // the field when it is missing (if required), of another kind, or out of
  // range, so a number never wraps into something the script did not send.
  static bool Has(const Json& cmd, const char* field) { return cmd.contains(field); }
  static std::string Text(const Json& cmd, const char* field);
  static std::string Text(const Json& cmd, const char* field, const std::string& absent);
  static bool Flag(const Json& cmd, const char* field);
  static bool Flag(const Json& cmd, const char* field, bool absent);
  // A whole number in [lo, hi]; 3.0 counts as whole, 2.5 does not.
  static long long Whole(const Json& cmd, const char* field, long long lo, long long hi);
  static long long Whole(const Json& cmd, const char* field, long long lo, long long hi, long long absent);
  // A finite number in [lo, hi].
  static double Number(const Json& cmd, const char* field, double lo, double hi);

 private:
  Json Scene(const Json&);
  Json Step(const Json&);
  Json Tap(const Json&, int kind);
  Json Key(const Json&);
  Json Get(const Json&);
  Json Find(const Json&);
  Json Tree(const Json&);
  Json Inspect(const Json&);
  Json Call(const Json&);
  Json Prefs(const Json&);
  Json SetPref(const Json&);
  Json Log(const Json&);
  Json Focus(const Json&);
  Json Clock(const Json&);
  Json Quit(const Json&);
  bw::GameObject* Target(const Json& cmd, std::string& error) const;

  bw::Engine& engine_;
  std::map<std::string, Command> commands_;
  bool quit_ = false;
};
