/*
 * Creates the run-wide objects when their singletons are not yet set, each block guarded by its
 * own. The facade is added to Services before BuildServiceObjects runs, which needs it to fill the
 * free-credit page.
 */
#include "scenes/Services.hpp"

#include "ads/JAllCalls.hpp"
#include "scenes/AdObjects.hpp"
#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"
#include "scenes/ServiceObjects.hpp"
#include "services/JCreditRules.hpp"

void BuildPersistentServices(bw::Engine& e) {
  if (!JAllCalls::instance) {
    bw::GameObject& s = e.CreateObject("Services");
    s.AddComponent<JAllCalls>();
    s.AddComponent<JCreditRules>();
    s.KeepAcrossLoads();
    // The ad framework first: the free-credit page the services fill is the presenter's.
    BuildAdObjects(e);
    BuildServiceObjects(e, s);
  }
  if (!SoundManager::instance) {
    bw::GameObject& s = e.CreateObject("SoundManager");
    s.AddComponent<SoundManager>().sounds = SoundManager::LoadDefaultBank();
  }
}
