#pragma once
// Named parameters that drive an element's animation states (a panel's "In"
// flag, a spinning wheel's speed). The states themselves are drawn by the
// renderer from these values; game code only sets and reads parameters.
// Reading a parameter that was never set gives false / 0.
#include <map>
#include <string>

#include "platform/core/Component.hpp"

namespace bw {

class Animator : public Component {
  BW_CLASS(Animator)
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;

  // Jumps to a named state.
  void Play(const std::string& state) { currentState = state; }
  std::string currentState;
  float speed = 1;  // playback rate; 0 holds the animation

  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace bw
