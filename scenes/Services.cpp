#include "scenes/Services.hpp"

#include "ads/JAllCalls.hpp"
#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"

void BuildPersistentServices(bw::Engine& e, bw::Transform* parent) {
  if (!JAllCalls::instance) {
    bw::GameObject& s = e.CreateObject("Services", parent);
    s.AddComponent<JAllCalls>();
    if (!parent) s.KeepAcrossLoads();
  }
  if (!SoundManager::instance) {
    bw::GameObject& s = e.CreateObject("SoundManager");
    s.AddComponent<SoundManager>().sounds = SoundManager::LoadDefaultBank();
  }
}
