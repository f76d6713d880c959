#include "scenes/Services.hpp"

#include "ads/JAllCalls.hpp"
#include "scenes/AdObjects.hpp"
#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"

void BuildPersistentServices(bw::Engine& e) {
  if (!JAllCalls::instance) {
    bw::GameObject& s = e.CreateObject("Services");
    s.AddComponent<JAllCalls>();
    s.KeepAcrossLoads();
  }
  BuildAdObjects(e);
  if (!SoundManager::instance) {
    bw::GameObject& s = e.CreateObject("SoundManager");
    s.AddComponent<SoundManager>().sounds = SoundManager::LoadDefaultBank();
  }
}
