// levelcheck: checks every shipped level file, and plays each level's
// recorded track in the real game scene to show it still reaches the finish.
//
//   levelcheck                 check all levels and their tracks
//   levelcheck --record N...   let the riding bot ride levels N and save the tracks
//   levelcheck --record all    record every level
// Exit status: 0 when every level loads and every track finishes as recorded.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/InputTrack.hpp"
#include "game/LevelCheck.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/device/Log.hpp"

namespace {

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
    std::printf("level %02d: recorded, finish at step %d with score %d -> %s\n", i, o.steps, o.score, path.c_str());
  }
  return failures == 0 ? 0 : 1;
}

int Check() {
  const int n = LevelLibrary::Count();
  if (n == 0) {
    std::printf("no levels in %s\n", LevelLibrary::Folder().c_str());
    return 1;
  }
  int failures = 0;
  std::vector<int> again;
  for (int i = 0; i < n; ++i) {
    LevelData level;
    std::string error;
    if (!LevelLibrary::LoadFile(LevelLibrary::PathOf(i), &level, &error)) {
      std::printf("level %02d: %s\n", i, error.c_str());
      ++failures;
      continue;
    }
    LevelCheck::Verdict v = LevelCheck::Verify(i);
    std::printf("level %02d \"%s\": %s\n", i, level.name.c_str(), v.message.empty() ? "finishes as recorded" : v.message.c_str());
    if (!v.finishes) ++failures;
    if (v.stale) again.push_back(i);
  }
  if (!again.empty()) {
    std::string list;
    for (int i : again) list += " " + std::to_string(i);
    std::printf("record again with: levelcheck --record%s\n", list.c_str());
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // No sound card is needed to check levels.
  setenv("ALSOFT_DRIVERS", "null", 0);
  bw::Log::SetEcho(std::getenv("LEVELCHECK_LOG") != nullptr);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Check();
  if (args[0] == "--record") {
    std::vector<int> levels;
    for (size_t k = 1; k < args.size(); ++k) {
      if (args[k] == "all")
        for (int i = 0; i < LevelLibrary::Count(); ++i) levels.push_back(i);
      else
        levels.push_back(std::atoi(args[k].c_str()));
    }
    if (levels.empty()) {
      std::fprintf(stderr, "levelcheck --record: name the levels (numbers or \"all\")\n");
      return 2;
    }
    return Record(levels);
  }
  std::fprintf(stderr, "usage: levelcheck [--record N... | --record all]\n");
  return 2;
}
