#pragma once
// What the driver asks of the UI and input layers: buttons by binding label,
// taps and holds through the same path as a touch, keys, widget state.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {
class Engine;
class GameObject;
}  // namespace bw

namespace DriverUi {
std::vector<bw::GameObject*> FindByBinding(bw::Engine& e, const std::string& label);
std::string Tap(bw::Engine& e, bw::GameObject& o);      // "" or why not
std::string Press(bw::Engine& e, bw::GameObject& o);
std::string Release(bw::Engine& e, bw::GameObject& o);
std::string Key(bw::Engine& e, const std::string& key, bool down);
// Adds text, interactable, fill, alpha of widgets on `o` to the answer.
void Describe(bw::Engine& e, bw::GameObject& o, nlohmann::json& answer);
}  // namespace DriverUi
