#include "app/DriverUi.hpp"

#include "platform/core/Engine.hpp"

namespace DriverUi {

std::vector<bw::GameObject*> FindByBinding(bw::Engine&, const std::string&) { return {}; }
std::string Tap(bw::Engine&, bw::GameObject&) { return "the UI layer is not built in"; }
std::string Press(bw::Engine&, bw::GameObject&) { return "the UI layer is not built in"; }
std::string Release(bw::Engine&, bw::GameObject&) { return "the UI layer is not built in"; }
std::string Key(bw::Engine&, const std::string&, bool) { return "the input layer is not built in"; }
void Describe(bw::Engine&, bw::GameObject&, nlohmann::json&) {}

}  // namespace DriverUi
