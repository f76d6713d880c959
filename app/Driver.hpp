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

  explicit Driver(bw::Engine& engine);
  // Handles one line; never throws.
  std::string Handle(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Lets other layers (window, simulated SDKs) add commands.
  void Add(const std::string& name, Command c) { commands_[name] = std::move(c); }
  // Advances frames as the step command does (the window mode renders them).
  std::function<void(int frames)> stepper;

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
