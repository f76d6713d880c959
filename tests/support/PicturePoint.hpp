#pragma once
// Where a world point shows in a camera's picture, for the camera tests:
// -1..1 across (left to right) and -1..1 up, on a screen `aspect` times as
// wide as it is high.
#include <cmath>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/RenderFrame.hpp"

// False when the point is behind the camera.
inline bool ProjectToPicture(const bw::CameraView& v, float aspect, bw::Vec3 p, float* x, float* y) {
  const bw::Vec3 c = v.rotation.Inverse() * (p - v.position);
  if (c.z >= -0.1f) return false;
  const float t = std::tan(v.fovY * 0.5f * bw::kDeg2Rad);
  *x = (c.x / -c.z) / (t * aspect);
  *y = (c.y / -c.z) / t;
  return true;
}

// Inside the picture and below the HUD's top bar (the top eighth).
inline bool InPicture(const bw::CameraView& v, float aspect, bw::Vec3 p) {
  float x = 0, y = 0;
  return ProjectToPicture(v, aspect, p, &x, &y) && std::fabs(x) < 0.95f && y > -0.95f && y < 0.75f;
}

// Screens of the shapes the game is played on: 16:9 (the default), 4:3, 20:9.
struct ScreenShape {
  int w, h;
  float aspect() const { return static_cast<float>(w) / static_cast<float>(h); }
  std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
inline constexpr ScreenShape kScreenShapes[] = {{1280, 720}, {1024, 768}, {2400, 1080}};

// Sets the device's screen for a test and puts the default back however it ends.
struct ScreenForTest {
  explicit ScreenForTest(ScreenShape s) { bw::Device::SetScreenSize(s.w, s.h); }
  ~ScreenForTest() { bw::Device::SetScreenSize(1280, 720); }
};
