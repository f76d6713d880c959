#pragma once
// A hand-stepped engine with every process-wide service back at its start
// (store, settings, clock, device, simulated SDKs, the facade's statics),
// and small builders for the objects a case needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/JAllCalls.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/sdk/Toasts.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

class ServicesFixture : public ::testing::Test {
 protected:
  bw::Engine engine;
  int mark = 0;

  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Prefs::DeleteAll();
    bw::Config::Clear();
    bw::Clock::Reset();
    bw::Device::Reset();
    bw::PlatformSdk::ResetAll();
    JAllCalls::ResetStatics();
    mark = bw::Log::Count();
  }
  void TearDown() override {
    bw::PlatformSdk::ResetAll();
    bw::Config::Clear();
    bw::Clock::Reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  template <class T>
  T& Add(const char* name, bw::Transform* parent = nullptr) {
    bw::Engine::ConstructionScope scope(engine);
    return engine.CreateObject(name, parent).AddComponent<T>();
  }
  // A button on its own canvas, centred, that a tap can reach.
  bw::Button& AddButton(const char* name) {
    bw::Engine::ConstructionScope scope(engine);
    bw::GameObject& canvas = engine.CreateObject(std::string(name) + "Canvas");
    canvas.AddComponent<bw::Canvas>();
    bw::GameObject& o = engine.CreateObject(name, &canvas.transform());
    o.AddComponent<bw::RectTransform>().SetAnchor({0.5f, 0.5f}, {200, 80});
    return o.AddComponent<bw::Button>();
  }

  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const bw::LogLine& l : bw::Log::Since(mark)) out.push_back(l.text);
    return out;
  }
  int Logged(const std::string& text) const {
    int n = 0;
    for (const std::string& t : LogTexts()) n += t == text;
    return n;
  }
  std::vector<std::string> ToastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : bw::Toasts::All()) out.push_back(t.text);
    return out;
  }
  // A fresh data folder for the simulated SDKs, removed after the test.
  std::string DataDir() {
    if (dir_.empty()) {
      char pattern[] = "/tmp/bw-services-XXXXXX";
      if (mkdtemp(pattern)) dir_ = pattern;
    }
    return dir_;
  }

 private:
  std::string dir_;
};
