#pragma once
// The real binary in a window on an X server of the test suite's own, large
// enough for a 2400x1080 window, driven as a player would. Screenshots go
// to pages-shots/ in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/Xvfb.hpp"

class WindowGame : public ::testing::Test {
 protected:
  using Json = nlohmann::json;

  static void SetUpTestSuite() { xvfb_ = std::make_unique<Xvfb>("2560x1440x24"); }
  static void TearDownTestSuite() { xvfb_.reset(); }
  void SetUp() override {
    if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb not available";
    std::filesystem::create_directories("pages-shots");
  }
  void TearDown() override {
    if (game_) {
      game_->Send({{"cmd", "quit"}});
      game_.reset();
    }
  }

  // Starts the game in `scene` with these arguments besides.
  void Start(const char* scene, std::vector<std::string> args) {
    args.insert(args.begin(), {"--window", "--scene", scene});
    game_ = std::make_unique<DriverProcess>(
        std::move(args), std::vector<std::string>{"DISPLAY=" + xvfb_->display(), "SDL_VIDEODRIVER=x11",
                                                  "ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy"});
  }
  Json Send(const Json& cmd) { return game_->Send(cmd); }
  Json Ok(const Json& cmd) {
    Json a = Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  // The window at `w` x `h`, settled, drawn to pages-shots/NAME-WxH.png; the file's path.
  std::string Screenshot(const std::string& name, int w, int h) {
    Ok({{"cmd", "resize"}, {"width", w}, {"height", h}});
    Ok({{"cmd", "step"}, {"frames", 3}});
    const std::string file =
        std::filesystem::absolute("pages-shots/" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    Ok({{"cmd", "screenshot"}, {"file", file}});
    return file;
  }

  static inline std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<DriverProcess> game_;
};
