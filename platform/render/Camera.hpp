#pragma once
// A perspective camera on its object: it looks along the object's forward
// (local -z). The main camera (tag "MainCamera", else the deepest camera that
// draws the world) gives the frame its view and its sky.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

class Engine;

class Camera : public Component {
  BW_CLASS(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  float depth = 0;         // the deepest world camera wins
  // False for cameras that only show a canvas (the ads camera): they never
  // take over the world view.
  bool drawsWorld = true;
  Color skyZenith = SkySetup{}.zenith;
  Color skyHorizon = SkySetup{}.horizon;
  Color skyGround = SkySetup{}.ground;
  float fogStart = SkySetup{}.fogStart;  // metres
  float fogEnd = SkySetup{}.fogEnd;

  // The camera the world is seen through, or null.
  static Camera* Main(const Engine& engine);
  static Camera* Main();

  CameraView View() const;
  // Pixels (origin top-left) of a world point on a w x h screen; z is the
  // distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, int width, int height) const;
};

}  // namespace bw
