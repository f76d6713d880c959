// levelcheck: checks every shipped level file, plays each level's recorded
// track in the real game scene to show it still reaches the finish, and
// probes what each level asks of a player.
//
//   levelcheck                 check all levels, their tracks and their rise in difficulty
//   levelcheck --record N...   let the riding bot ride levels N and save the tracks
//   levelcheck --record all    record every level
//   levelcheck --probe N...    only the probes of levels N, with where they end
//   levelcheck --bikes         whether the riding bot finishes each level on each bike
//   levelcheck --trace N [bot] the bike's path every 0.1 s, on the throttle alone or ridden by the bot
// Per level it reports the recorded ride's time and score, whether the
// throttle alone finishes, whether a ride that holds its speed but never
// leans finishes, whether one that never leans in the air finishes, and how
// the run-out after the finish ends.
// Exit status: 0 when every level loads, every track finishes as recorded
// with a calm run-out, the first two levels finish on the throttle alone and
// no later one can be finished on the throttle alone or without leaning, from
// the middle of the list on a rider who holds the throttle and only levels
// the bike in the air does not finish, and the last third cannot be finished
// without leaning in the air, each with every bike.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/BikeFactory.hpp"
#include "game/InputTrack.hpp"
#include "scenes/LevelCheck.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/device/Log.hpp"

namespace {

constexpr int kGasLevels = 2;  // the levels a new player learns on the throttle alone

// The last third of the list: landings there need leaning in the air.
bool InLastThird(int level, int count) { return level >= count - count / 3; }

std::string Ending(const LevelCheck::Outcome& o) {
  char buf[96];
  if (o.finished) std::snprintf(buf, sizeof buf, "finishes in %.1f s", o.seconds());
  else std::snprintf(buf, sizeof buf, "%s at x = %.0f m", o.crashed ? "crashes" : o.stalled ? "stalls" : "stops", o.x);
  return buf;
}

int Record(const std::vector<int>& levels) {
  int failures = 0;
  for (int i : levels) {
    LevelCheck::Outcome o = LevelCheck::RecordBest(i);
    if (!o.finished) {
      std::printf("level %02d: the bot did not reach the finish (%s at step %d, x = %.1f m); nothing saved\n", i,
                  o.crashed ? "crashed" : "stopped", o.steps, o.x);
      ++failures;
      continue;
    }
    const std::string path = InputTrack::PathOf(i);
    if (!o.track.Save(path)) {
      std::printf("level %02d: cannot write %s\n", i, path.c_str());
      ++failures;
      continue;
    }
    std::printf("level %02d: recorded, finish at step %d (%.1f s) with score %d -> %s\n", i, o.steps, o.seconds(),
                o.score, path.c_str());
  }
  return failures == 0 ? 0 : 1;
}

// The first level from which a rider who only levels the bike in the air
// no longer finishes: the middle of the list.
int FirstSkillLevel(int count) { return count / 2; }

// The probes of one level, with every bike; returns the rules it breaks.
std::vector<std::string> Probe(int i, int count, std::string* line) {
  std::vector<std::string> broken;
  std::string gasLine, airLine;
  for (int b = 1; b <= BikeFactory::BikeCount(); ++b) {
    const std::string bike = "bike " + std::to_string(b);
    const LevelCheck::Outcome gas = LevelCheck::HoldGas(i, b);
    gasLine += (b > 1 ? ", " : "") + bike + " " + Ending(gas);
    if (i < kGasLevels && !gas.finished) broken.push_back("the throttle alone must finish it on " + bike);
    if (i >= kGasLevels && gas.finished) broken.push_back("the throttle alone must not finish it on " + bike);
    if (i >= FirstSkillLevel(count)) {
      const LevelCheck::Outcome air = LevelCheck::LevelInAir(i, b);
      airLine += (b > 1 ? ", " : "") + bike + " " + Ending(air);
      if (air.finished) broken.push_back("levelling the bike in the air must not finish it on " + bike);
    }
  }
  *line += "; GAS only: " + gasLine;
  if (!airLine.empty()) *line += "; level in the air: " + airLine;
  if (i >= kGasLevels) {
    const LevelCheck::Outcome still = LevelCheck::NoLean(i);
    *line += "; no lean: " + Ending(still);
    if (still.finished) broken.push_back("it must not be finished without leaning");
  }
  if (InLastThird(i, count)) {
    const LevelCheck::Outcome still = LevelCheck::NoAirControl(i);
    *line += "; no lean in the air: " + Ending(still);
    if (still.finished) broken.push_back("it must not be finished without leaning in the air");
  }
  return broken;
}

int Check(const std::vector<int>& only, bool probesOnly) {
  const int n = LevelLibrary::Count();
  if (n == 0) {
    std::printf("no levels in %s\n", LevelLibrary::Folder().c_str());
    return 1;
  }
  int failures = 0;
  std::vector<int> again;
  for (int i = 0; i < n; ++i) {
    if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end()) continue;
    LevelData level;
    std::string error;
    if (!LevelLibrary::LoadFile(LevelLibrary::PathOf(i), &level, &error)) {
      std::printf("level %02d: %s\n", i, error.c_str());
      ++failures;
      continue;
    }
    std::string line;
    std::vector<std::string> broken;
    if (!probesOnly) {
      LevelCheck::Verdict v = LevelCheck::Verify(i);
      char buf[160];
      if (v.ride.finished)
        std::snprintf(buf, sizeof buf, "recorded ride %.1f s, score %d, run-out %s (%.1f m/s at the page)",
                      v.ride.seconds(), v.ride.score, v.ride.calm ? "calm" : "NOT calm", v.ride.endSpeed);
      else
        std::snprintf(buf, sizeof buf, "recorded ride does not finish");
      line = buf;
      if (!v.message.empty()) line += " [" + v.message + "]";
      if (!v.finishes) ++failures;
      if (v.finishes && !v.ride.calm) broken.push_back("the run-out after the finish must end calmly");
      if (v.stale) again.push_back(i);
    }
    for (const std::string& b : Probe(i, n, &line)) broken.push_back(b);
    std::printf("level %02d %-14s %s\n", i, ("\"" + level.name + "\"").c_str(), line.c_str() + (line.rfind("; ", 0) == 0 ? 2 : 0));
    for (const std::string& b : broken) std::printf("  FAIL: %s\n", b.c_str());
    failures += static_cast<int>(broken.size());
  }
  if (!again.empty()) {
    std::string list;
    for (int i : again) list += " " + std::to_string(i);
    std::printf("record again with: levelcheck --record%s\n", list.c_str());
  }
  return failures == 0 ? 0 : 1;
}

std::vector<int> Levels(const std::vector<std::string>& args) {
  std::vector<int> levels;
  for (const std::string& a : args) {
    if (a == "all")
      for (int i = 0; i < LevelLibrary::Count(); ++i) levels.push_back(i);
    else
      levels.push_back(std::atoi(a.c_str()));
  }
  return levels;
}

}  // namespace

int main(int argc, char** argv) {
  // No sound card is needed to check levels.
  setenv("ALSOFT_DRIVERS", "null", 0);
  bw::Log::SetEcho(std::getenv("LEVELCHECK_LOG") != nullptr);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Check({}, false);
  const std::vector<int> levels = Levels({args.begin() + 1, args.end()});
  if (args[0] == "--trace" && args.size() >= 2) {
    // levelcheck --trace N [bot]: the frame's path every 0.1 s, throttle alone or the bot.
    LevelCheck::watch = [](const Motorcycle_Controller& b, int f) {
      if (f % 6 || !b.body) return;
      const bw::Vec3 p = b.body->position(), v = b.body->velocity();
      float z = b.body->rotation().EulerAngles().z;
      std::printf("t %5.1f x %6.1f y %5.1f pitch %5.0f v %5.1f %5.1f %s%s%s%s\n", f / 60.f, p.x, p.y, z > 180 ? z - 360 : z,
                  v.x, v.y, b.inAir ? "air " : "", b.accelerate() ? "A" : "", b.left() ? "L" : "", b.right() ? "F" : "");
    };
    const int level = std::atoi(args[1].c_str());
    LevelCheck::Outcome o = args.size() > 2 ? LevelCheck::Record(level, TrackBot{}) : LevelCheck::HoldGas(level);
    std::printf("%s\n", Ending(o).c_str());
    return 0;
  }
  if (args[0] == "--bikes") {
    // Whether the riding bot finishes every level on every bike (a report; no rule).
    for (int i = 0; i < LevelLibrary::Count(); ++i) {
      std::printf("level %02d:", i);
      for (int b = 1; b <= BikeFactory::BikeCount(); ++b)
        std::printf(" bike %d %s;", b, Ending(LevelCheck::RecordBest(i, b)).c_str());
      std::printf("\n");
    }
    return 0;
  }
  if (args[0] == "--record" || args[0] == "--probe") {
    if (levels.empty()) {
      std::fprintf(stderr, "levelcheck %s: name the levels (numbers or \"all\")\n", args[0].c_str());
      return 2;
    }
    return args[0] == "--record" ? Record(levels) : Check(levels, true);
  }
  std::fprintf(stderr, "usage: levelcheck [--record N... | --record all | --probe N...]\n");
  return 2;
}
