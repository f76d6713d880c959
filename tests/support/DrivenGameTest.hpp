#pragma once
// A test fixture around one driven game process: the process, quit at the
// end of each test, and the two calls every driver test makes (a command
// that must succeed, and stepping game time).
#include <gtest/gtest.h>

#include <memory>

#include "support/DriverProcess.hpp"

class DrivenGameTest : public ::testing::Test {
 protected:
  using Json = nlohmann::json;

  void TearDown() override {
    if (game_) game_->Send({{"cmd", "quit"}});
  }
  Json Ok(const Json& cmd) {
    Json a = game_->Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  void Step(double seconds) { Ok({{"cmd", "step"}, {"seconds", seconds}}); }

  std::unique_ptr<DriverProcess> game_;
};
