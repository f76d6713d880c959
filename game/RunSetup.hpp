#pragma once
// What one level run rides: the level (index from 0) and the bike and rider
// figure (numbers from 1). The game scene is handed one when it is loaded
// (RunRequest); the garage stores the player's choice, and a scene loaded
// with none handed rides that stored choice.
#include <optional>
#include <utility>

#include "platform/core/Engine.hpp"

struct RunSetup {
  int level = 0;
  int bike = 1;
  int ghost = 1;
};

// The run the next load of the game scene rides: set before the load, taken
// (and so cleared) by the scene as it is built.
class RunRequest : public bw::EngineService {
 public:
  explicit RunRequest(bw::Engine&) {}
  static void Ask(bw::Engine& e, const RunSetup& run) { e.Service<RunRequest>().next_ = run; }
  static std::optional<RunSetup> Take(bw::Engine& e) {
    RunRequest* r = e.FindService<RunRequest>();
    return r ? std::exchange(r->next_, std::nullopt) : std::nullopt;
  }

 private:
  std::optional<RunSetup> next_;
};
