// rideshots: pictures of a level as a player sees it, taken while its
// recorded ride plays in the real game scene at 1280x720 (offscreen unless a
// display is set): each a set time before the bike reaches a place, and the
// completion page after the finish.
//
//   rideshots LEVEL DIR [--lead SECONDS] [--at X NAME]... [--complete NAME] [--shadow CAP]
// Writes DIR/NAME.png for every --at (the bike LEAD seconds, default 1, short
// of x = X metres) and for --complete (the page 4 s after the finish). With
// --shadow the riding bot first rides the level at speed cap CAP m/s; its
// run becomes the best one, whose shadow then rides along in the pictures.
// Exit status: 0 when every picture was written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameManager.hpp"
#include "game/InputTrack.hpp"
#include "scenes/LevelCheck.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/TrackPlayer.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "tools/fixtures/RecordedRideWindow.hpp"

namespace {

struct Shot {
  float x = 0;
  std::string name;
  bool done = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rideshots LEVEL DIR [--lead SECONDS] [--at X NAME]... [--complete NAME]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const std::string dir = argv[2];
  float lead = 1.f;
  std::vector<Shot> shots;
  std::string complete;
  float shadowCap = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--lead" && i + 1 < argc) lead = std::strtof(argv[++i], nullptr);
    else if (a == "--at" && i + 2 < argc) {
      shots.push_back({std::strtof(argv[i + 1], nullptr), argv[i + 2]});
      i += 2;
    } else if (a == "--complete" && i + 1 < argc) complete = argv[++i];
    else if (a == "--shadow" && i + 1 < argc) shadowCap = std::strtof(argv[++i], nullptr);
    else {
      std::fprintf(stderr, "rideshots: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  RecordedRideWindow ride;
  if (!ride.Open("rideshots", level)) return 1;
  InputTrack& track = ride.track;
  bw::Window* window = ride.window.get();
  bw::Renderer& renderer = ride.renderer;

  if (shadowCap > 0) {
    TrackBot bot;
    bot.maxSpeed = shadowCap;
    const LevelCheck::Outcome o = LevelCheck::Record(level, bot, track.bike, track.ghost);
    std::printf("shadow: the bot at %.0f m/s %s\n", shadowCap, o.finished ? "finished" : "did not finish");
    GameData::SetFirstTimeDone();
  }
  int failures = 0;
  {
    bw::Engine engine;
    TrackPlayer::Create(engine).track = &track;
    if (!engine.LoadSceneNow("InGame")) return 1;
    bw::SceneRenderer scene(renderer);
    bw::RenderFrame frame;
    auto save = [&](const std::string& name) {
      scene.Fill(engine, frame, window->pixelWidth(), window->pixelHeight());
      renderer.Render(frame, window->pixelWidth(), window->pixelHeight());
      const std::string path = dir + "/" + name + ".png";
      if (window->SaveScreenshot(path)) std::printf("%s\n", path.c_str());
      else ++failures;
      window->SwapBuffers();
    };
    int finishedAt = -1;
    for (int f = 0; f < 60 * 200; ++f) {
      engine.Frame(1.f / 60.f);
      GameManager* gm = GameManager::instance.get();
      Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
      if (bike && bike->body) {
        const float ahead = bike->body->position().x + bike->body->velocity().x * lead;
        for (Shot& s : shots)
          if (!s.done && ahead >= s.x) {
            s.done = true;
            save(s.name);
          }
      }
      if (gm && gm->runState.finish && finishedAt < 0) finishedAt = f;
      if (finishedAt >= 0 && f - finishedAt >= 4 * 60) {
        if (!complete.empty()) save(complete);
        break;
      }
      if (gm && gm->runState.crash) break;
    }
  }
  for (const Shot& s : shots)
    if (!s.done) {
      std::fprintf(stderr, "rideshots: the bike never came within %.1f s of x = %.1f\n", lead, s.x);
      ++failures;
    }
  return failures == 0 ? 0 : 1;
}
