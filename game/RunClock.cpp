/*
 * Records a ride step by step and settles it at the finish. Each physics step first looks for a
 * new gate, then stores the held controls and the lean pose and counts the step. The frame update
 * notes whether the lean pose was moved, refreshes the clock text and counts the split display
 * down. The recording flag only goes from true to false, so a ride broken by a crash or a respawn
 * cannot become replayable again.
 */
#include "game/RunClock.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/GameManager.hpp"
#include "game/InputTrack.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"

namespace {

constexpr int kReserveSteps = 60 * 50 * 3;  // three minutes: no growth while riding

Motorcycle_Controller* LiveBike() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->playercontroller.get() : nullptr;
}

RunState* LiveRun() {
  GameManager* gm = GameManager::instance.get();
  return gm ? &gm->runState : nullptr;
}

// Gates are named "Checkpoint N" by the level builder, N from 1 along the level.
int GateNumber(const std::string& name) {
  // "Checkpoint 12" gives 12. Another name, or one without digits after the prefix, gives 0, which
  // PollGate skips.
  const std::string prefix = "Checkpoint ";
  return name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + prefix.size()) : 0;
}

}  // namespace

void RunClock::OnStart() {
  GameManager* gm = GameManager::instance.get();
  const RunSetup run = gm ? gm->runSetup : RunSetup{};
  level_ = run.level;
  record_.level = level_;
  record_.bike = run.bike;
  record_.ghost = run.ghost;
  record_.controls.reserve(kReserveSteps);
  record_.lean.reserve(kReserveSteps);
  RunRecord best;
  // A stored run that fails to parse or belongs to another level leaves bestSplits_ empty, so
  // BestSplit answers 0 and the gates show no difference.
  if (RunRecord::FromText(GameData::GetBestRun(level_), &best) && best.level == level_) bestSplits_ = best.splits;
  if (splitText) splitText->gameObject().SetActive(false);
  if (clockText) clockText->SetText(Format(0));
}

void RunClock::OnPhysicsStep() {
  if (finished_) return;
  Motorcycle_Controller* bike = LiveBike();
  if (!bike) return;
  PollGate();
  if (recording_ && bike->run().isControllable) {
    uint8_t c = bike->controls().Held();
    // The frames since the last step share one pose flag, stored here beside the held controls and
    // cleared below for the next step.
    if (poseDriven_) c |= RunRecord::kPoseDriven;
    record_.controls.push_back(c);
    record_.lean.push_back(bike->hips ? bike->hips->targetPosition() : bw::Vec3{});
  } else {
    // A crash: what follows is no ride a shadow could replay.
    recording_ = false;
  }
  poseDriven_ = false;
  sinceStep_ = 0;
  ++steps_;
}

void RunClock::OnUpdate() {
  const float dt = gameObject().engine().deltaTime();
  if (!finished_ && steps_ > 0) sinceStep_ += dt;
  // The bike's own frame update moves the lean pose exactly when this holds.
  if (Motorcycle_Controller* bike = LiveBike())
    if (bike->run().isControllable && bike->leftORright() && bike->hips) poseDriven_ = true;
  if (clockText) {
    const int hundredths = static_cast<int>(std::lround(seconds() * 100.f));
    // The text is set again only when the visible hundredths change, not every frame.
    if (hundredths != shownHundredths_) {
      shownHundredths_ = hundredths;
      clockText->SetText(Format(seconds()));
    }
  }
  if (splitLeft_ > 0) {
    splitLeft_ -= dt;
    if (splitLeft_ <= 0 && splitText) splitText->gameObject().SetActive(false);
  }
}

float RunClock::drawSeconds() const {
  if (steps_ == 0) return 0;
  // The cap keeps a late physics step from letting the drawing run ahead: with steps_ 10 and half
  // a step elapsed the result is 9.5 steps, and it never passes 10.
  const float through = finished_ ? RunRecord::kStep : std::min(sinceStep_, RunRecord::kStep);
  return static_cast<float>(steps_ - 1) * RunRecord::kStep + through;
}

float RunClock::BestSplit(int gate) const {
  return gate >= 1 && gate <= static_cast<int>(bestSplits_.size()) ? bestSplits_[gate - 1] : 0.f;
}

void RunClock::PollGate() {
  RunState* run = LiveRun();
  bw::Transform* gate = run ? run->lastPoint.get() : nullptr;
  if (!gate || gate == lastGate_) return;
  lastGate_ = gate;
  const int n = GateNumber(gate->gameObject().name());
  if (n <= 0) return;
  // Splits are indexed by gate, with 0 for none: passing gate 3 first makes the list 0, 0 and then
  // its time.
  if (static_cast<int>(record_.splits.size()) < n) record_.splits.resize(static_cast<size_t>(n), 0.f);
  // The first pass counts; a gate passed again after another one is no new split.
  if (record_.splits[n - 1] > 0) return;
  record_.splits[n - 1] = seconds();
  ShowSplit(n, seconds());
}

void RunClock::ShowSplit(int gate, float at) {
  if (!splitText) return;
  std::string text = "GATE " + std::to_string(gate) + "  " + Format(at);
  splitText->color = plainColor;
  if (const float best = BestSplit(gate); best > 0) {
    const float d = at - best;
    char diff[16];
    // At 8.42 against a best of 8.78, d is -0.36 and "-0.36" shows; the sign is chosen here
    // because the number is printed without one.
    std::snprintf(diff, sizeof diff, "  %c%.2f", d <= 0 ? '-' : '+', std::fabs(d));
    text += diff;
    splitText->color = d <= 0 ? aheadColor : behindColor;
  }
  splitText->SetText(text);
  splitText->gameObject().SetActive(true);
  splitLeft_ = splitShowSeconds;
}

RunClock::Result RunClock::Finish(int score) {
  if (finished_) return result_;
  finished_ = true;
  // A gate reached since the last physics step would otherwise be missed, because the steps stop
  // polling once finished_ is set.
  PollGate();
  result_.seconds = seconds();
  result_.best = GameData::GetBestTime(level_);
  result_.newBest = result_.best <= 0 || result_.seconds < result_.best - 1e-4f;
  GameData::Action bests;  // the time, its run and the score are stored as one
  if (result_.newBest) {
    GameData::SetBestTime(level_, result_.seconds);
    // The shadow always shows the run that holds the best time, or none.
    const bool replayable = recording_ && !respawned_ && record_.steps() == steps_;
    if (replayable) {
      record_.score = score;
      if (Motorcycle_Controller* bike = LiveBike(); bike && bike->body) record_.end = bike->body->position();
      record_.Stamp();
      GameData::SetBestRun(level_, record_.ToText());
    } else {
      GameData::SetBestRun(level_, "");
    }
  }
  // The best score is kept apart from the best time, so a slow run can still better it.
  if (score > GameData::GetBestScore(level_)) GameData::SetBestScore(level_, score);
  return result_;
}

void RunClock::Respawned() {
  respawned_ = true;
  recording_ = false;
}

std::string RunClock::Format(float seconds) {
  // Rounding to whole hundredths first makes the carry come out right: 59.996 becomes 6000 and
  // reads 1:00.00, while 83.456 becomes 8346 and reads 1:23.46.
  const long hundredths = std::lround(std::max(seconds, 0.f) * 100.f);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return buf;
}

BW_REFLECT(RunClock) {
  r.Method<&RunClock::Respawned>("Respawned").Field<&RunClock::splitShowSeconds>("splitShowSeconds");
}
