#pragma once
// The platform services' objects, made once under the persistent services
// object: game services, local notifications with the device's notification
// service, the mobile backend and the sharing wrapper. They start switched
// off; the house-ad presenter holds them, and the ad controller's start-up
// switches them on (the first three once ads are enabled on this device,
// the sharing wrapper in every case). The presenter's free-credit page gets
// its rewards: the channel, a video, the two shares and the sign-ins.
namespace bw {
class Engine;
class GameObject;
}  // namespace bw

// Call after the ad framework's objects exist (BuildAdObjects).
void BuildServiceObjects(bw::Engine& e, bw::GameObject& services);
