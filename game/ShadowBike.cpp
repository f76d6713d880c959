/*
 * Turns the stored best run into a moving picture of bike and rider. On start the run's text is
 * parsed, checked against the level and its files, and replayed in full; each drawn part then
 * becomes a child object. Later updates use the run clock to place the parts between two recorded
 * steps. A start that gives up leaves the part list empty, so those updates do nothing.
 */
#include "game/ShadowBike.hpp"

#include <algorithm>
#include <cmath>

#include "game/RunClock.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/render/ShapeVisual.hpp"

void ShadowBike::OnStart() {
  const int level = clock ? clock->level() : GameData::GetLevel();
  const std::string text = GameData::GetBestRun(level);
  if (text.empty()) return;
  RunRecord run;
  std::string error;
  if (!RunRecord::FromText(text, &run, &error) || run.level != level) {
    bw::Log::Warning("the best run of level " + std::to_string(level + 1) + " cannot be read (" + error + "); no shadow");
    return;
  }
  if (!run.Matches()) {
    bw::Log::Info("the best run of level " + std::to_string(level + 1) + " was ridden on other files; no shadow");
    return;
  }
  if (!ShadowRun::Replay(run, &replay_, &error) || replay_.steps() == 0) {
    bw::Log::Warning("the best run of level " + std::to_string(level + 1) + " cannot be replayed: " + error);
    return;
  }
  bw::Engine& e = gameObject().engine();
  bw::Engine::ConstructionScope scope(e);
  for (size_t p = 0; p < replay_.parts.size(); ++p) {
    bw::GameObject& o = e.CreateObject(replay_.parts[p].name, &transform());
    for (const ShadowRun::Shape& s : replay_.parts[p].shapes) {
      auto& v = o.AddComponent<bw::ShapeVisual>();
      v.shape = s.shape;
      v.size = s.size;
      v.offset = s.offset;
      v.axis = s.axis;
      v.rotation = s.rotation;
      // Halfway between the part's own colour and the tint: a red of 1 with the default tint's 0.8
      // gives 0.9. Alpha comes from the tint alone.
      v.color = {(s.color.r + tint.r) / 2, (s.color.g + tint.g) / 2, (s.color.b + tint.b) / 2, tint.a};
    }
    const ShadowRun::Pose& at = replay_.At(0, static_cast<int>(p));
    o.transform().SetPositionAndRotation(at.position, at.rotation);
    // Kept in the order of the replay's parts, because the update uses one index for both.
    parts_.push_back(&o.transform());
  }
}

void ShadowBike::OnAfterUpdate() {
  if (parts_.empty() || !clock) return;
  // A fractional step: at 1.01 s it is 50.5, so poses 50 and 51 are mixed half and half.
  const float step = clock->drawSeconds() / RunRecord::kStep;
  const int last = replay_.steps() - 1;
  // Gone a while after its own finish, so it never stands in the way.
  const bool visible = step <= last + lingerSeconds / RunRecord::kStep;
  if (visible != visible_)
    for (bw::Transform* part : parts_) part->gameObject().SetActive(visible);
  visible_ = visible;
  if (!visible) return;
  // Outside the recorded steps the clamps hold the first or last pose, so a lingering shadow
  // stands still at the finish.
  const int s0 = std::clamp(static_cast<int>(std::floor(step)), 0, last);
  const int s1 = std::min(s0 + 1, last);
  const float t = std::clamp(step - static_cast<float>(s0), 0.f, 1.f);
  for (size_t p = 0; p < parts_.size(); ++p) {
    const ShadowRun::Pose& a = replay_.At(s0, static_cast<int>(p));
    const ShadowRun::Pose& b = replay_.At(s1, static_cast<int>(p));
    parts_[p]->SetPositionAndRotation(bw::Vec3::Lerp(a.position, b.position, t), bw::Quat::Slerp(a.rotation, b.rotation, t));
  }
}

BW_REFLECT(ShadowBike) { r.Field<&ShadowBike::clock>("clock").Field<&ShadowBike::lingerSeconds>("lingerSeconds"); }
