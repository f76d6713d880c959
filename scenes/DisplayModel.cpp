/*
 * Builds a bike template under an inactive holder, copies its visible parts into plain objects and
 * destroys the holder. CopyLooks runs once for the bike, leaving riders out, and once per rider
 * figure. The copies hang under the caller's parent, not the holder, so they outlast the template.
 */
#include "scenes/DisplayModel.hpp"

#include <string>

#include "game/BikeFactory.hpp"
#include "game/GostController.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace {

// Copies the looks of `from` and everything under it into `into`, placed as
// they are relative to the template's root (which sits at the origin).
void CopyLooks(bw::Engine& e, const bw::GameObject& from, bw::GameObject& into, bool skipRiders) {
  auto visuals = from.GetComponents<bw::ShapeVisual>();
  if (!visuals.empty()) {
    bw::GameObject& part = e.CreateObject(from.name(), &into.transform());
    // The template's world placement becomes the local one, and parts end up directly under `into`
    // however deep they were. Bike and rider copies share the same origin this way, so a rider
    // still sits in place.
    part.transform().SetLocalPosition(from.transform().position());
    part.transform().SetLocalRotation(from.transform().rotation());
    for (const bw::ShapeVisual* v : visuals) part.AddComponent<bw::MeshRenderer>().CopyFrom(*v);
  }
  for (const bw::Transform* child : from.transform().children()) {
    const bw::GameObject& c = child->gameObject();
    // Rider figures are copied on their own.
    if (skipRiders && c.GetComponent<GostController>()) continue;
    CopyLooks(e, c, into, skipRiders);
  }
}

}  // namespace

DisplayModel DisplayModel::FromTemplate(bw::Engine& e, int bikeNumber, bw::Transform* parent) {
  DisplayModel out;
  bw::Prefab prefab = BikeFactory::BikePrefab(bikeNumber);
  if (!prefab.valid()) return out;
  bw::Engine::ConstructionScope scope(e);
  bw::GameObject& holder = e.CreateObject("TemplateHolder");
  holder.SetActive(false);
  bw::GameObject* root = prefab.Instantiate({}, {}, &holder.transform());
  if (root) {
    auto* mc = root->GetComponent<Motorcycle_Controller>();
    bw::GameObject& bike = e.CreateObject(root->name(), parent);
    bike.SetActive(false);
    CopyLooks(e, *root, bike, true);
    out.bike = &bike;
    // Sized like the characters list so that an index stays a rider number: four entries with
    // number 2 missing give null, Ghost1, null, Ghost3. Without a controller there is a single
    // null entry.
    out.riders.assign(mc ? mc->characters.size() : 1, nullptr);
    for (size_t n = 1; mc && n < mc->characters.size(); ++n) {
      GostController* g = mc->characters[n].get();
      if (!g) continue;
      bw::GameObject& rider = e.CreateObject("Ghost" + std::to_string(n), parent);
      // Switched off before any parts are added, so the caller decides when the figure appears.
      rider.SetActive(false);
      CopyLooks(e, g->gameObject(), rider, false);
      out.riders[n] = &rider;
    }
  }
  e.Destroy(holder);
  return out;
}
