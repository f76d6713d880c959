#include "game/ShadowRun.hpp"

#include "game/BikeFactory.hpp"
#include "game/GostController.hpp"
#include "game/InputTrack.hpp"
#include "game/LevelBuilder.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"

namespace {

// Builds the run's bike and level on its first frame, in the level run's
// order, then holds the recorded step before the bike reads it (it is
// created first, so its physics step comes first).
class ShadowDriver : public bw::Component {
  BW_CLASS(ShadowDriver)
 public:
  const RunRecord* run = nullptr;
  // The replay's own run: it reports to no level run and is not heard.
  RunState state;
  Motorcycle_Controller* bike = nullptr;
  bw::GameObject* root = nullptr;
  int step = 0;

  void OnStart() override {
    bw::Prefab bikeTemplate = BikeFactory::BikePrefab(run->bike);
    root = bikeTemplate.Instantiate({0, LevelBuilder::kBikeLift, 0}, {});
    if (!root) return;
    root->SetActive(true);
    bike = root->GetComponentInChildren<Motorcycle_Controller>(true);
    if (bike) bike->UseRun(state);
    GostController* rider = nullptr;
    if (bike && run->ghost > 0 && run->ghost < static_cast<int>(bike->characters.size()) && bike->characters[run->ghost]) {
      rider = bike->characters[run->ghost].get();
      rider->gameObject().SetActive(true);
    }
    LevelBuilder::LevelPrefab(run->level).Instantiate();
    if (rider && bike && bike->body) rider->AttachTo(*bike->body);
  }

  void OnPhysicsStep() override {
    if (!bike || step >= run->steps()) return;
    const uint8_t c = run->controls[static_cast<size_t>(step)];
    state.controls.Set(c);
    if (bike->hips && (c & RunRecord::kPoseDriven)) bike->hips->SetTargetPosition(run->lean[static_cast<size_t>(step)]);
    ++step;
  }
};

BW_REFLECT(ShadowDriver) { r.Field<&ShadowDriver::step>("step"); }

// Walks the tree depth first, parents before children. An inactive object ends its whole branch,
// while an active one without an enabled shape is passed over but its children are still visited.
// `where` grows together with out.parts, so index p means the same part in both.
void CollectParts(bw::Transform& t, ShadowRun& out, std::vector<bw::Transform*>& where, const bw::RigidBody* frame) {
  bw::GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  ShadowRun::Part part{o.name(), {}};
  for (const auto& c : o.components())
    if (auto* v = dynamic_cast<bw::ShapeVisual*>(c.get()); v && v->enabled())
      part.shapes.push_back({v->shape, v->size, v->offset, v->axis, v->rotation, v->color});
  if (!part.shapes.empty()) {
    if (frame && &frame->transform() == &t) out.framePart = static_cast<int>(out.parts.size());
    out.parts.push_back(std::move(part));
    where.push_back(&t);
  }
  for (bw::Transform* child : t.children()) CollectParts(*child, out, where, frame);
}

}  // namespace

bool ShadowRun::Replay(const RunRecord& run, ShadowRun* out, std::string* error) {
  *out = ShadowRun{};
  bw::Engine engine;  // current while it lives
  ShadowDriver* driver = nullptr;
  {
    bw::Engine::ConstructionScope scope(engine);
    driver = &engine.CreateObject("ShadowDriver").AddComponent<ShadowDriver>();
    driver->run = &run;
    BikeFactory::CreateFlipParticles(engine);
  }
  std::vector<bw::Transform*> where;
  out->poses.reserve(static_cast<size_t>(run.steps()) * 20);
  for (int s = 0; s < run.steps(); ++s) {
    // One frame per step: the lean pose the frame update moves is the recorded one at every step.
    engine.Frame(RunRecord::kStep);
    if (!driver->bike || !driver->bike->body) {
      if (error) *error = "bike " + std::to_string(run.bike) + " cannot be built";
      return false;
    }
    if (where.empty()) CollectParts(driver->root->transform(), *out, where, driver->bike->body.get());
    for (bw::Transform* t : where) out->poses.push_back({t->position(), t->rotation()});
  }
  return true;
}
