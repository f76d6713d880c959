#pragma once
// A headless engine with one 1280x720 canvas on a 1280x720 screen, so
// reference units are screen pixels: (0, 0) is the screen centre, y up.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

struct UiScene : ::testing::Test {
  bw::Engine engine;
  bw::GameObject* canvas = nullptr;
  static constexpr float kFrame = 0.125f;  // exact in binary, so times add up exactly

  void SetUp() override {
    bw::Device::Reset();
    bw::Device::SetScreenSize(1280, 720);
    bw::Log::SetEcho(false);
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<bw::Canvas>();
  }
  void TearDown() override {
    bw::Device::Reset();
    bw::Log::SetEcho(true);
  }

  // An element at `pos` (its centre, reference units) of `size`, anchored at
  // the parent's centre.
  bw::GameObject& Element(const std::string& name, bw::GameObject* parent = nullptr, bw::Vec2 pos = {},
                          bw::Vec2 size = {100, 100}) {
    bw::GameObject& o = engine.CreateObject(name, &(parent ? *parent : *canvas).transform());
    o.AddComponent<bw::RectTransform>().SetAnchor({0.5f, 0.5f}, size);
    o.transform().SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  void Seconds(float s) { engine.Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
};
