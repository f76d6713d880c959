#pragma once
// The platform services' objects, made once under the persistent services
// object: game services, local notifications with the device's notification
// service, the mobile backend and the sharing wrapper.
namespace bw {
class Engine;
class GameObject;
}  // namespace bw

void BuildServiceObjects(bw::Engine& e, bw::GameObject& services);
