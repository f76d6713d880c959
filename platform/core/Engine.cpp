#include "platform/core/Engine.hpp"

#include <algorithm>
#include <exception>
#include <atomic>
#include <unordered_set>

#include "platform/device/Log.hpp"

namespace bw {

namespace {
Engine* gCurrent = nullptr;

uint32_t NextTeardownId() {
  static std::atomic<uint32_t> last{0};
  uint32_t id = ++last;
  return id ? id : ++last;  // never 0, a component's "none"
}
}  // namespace

struct Engine::Teardown {
  // The running sequences of each owner, chained through their positions
  // in sequences_ (an owner holds the first, `next` the rest): positions do
  // not move until the sequences are next run, and sequences started
  // meanwhile are added lazily. No map: a hash map's nodes cost a teardown
  // of 20k objects a cache miss each, twice.
  //
  // It must die before Compact frees the objects: the allocator answers the
  // release of a block of 64 KiB or more, after many small frees, by merging
  // every small block freed so far, a pass over all of them that misses the
  // cache (at 20k objects it made a teardown 1.6x dearer per object).
  uint32_t id = NextTeardownId();
  std::vector<int32_t> next;
  size_t indexed = 0;
  std::vector<GameObject*> subtree;  // reused buffer
};

namespace {

// A function-local static is built on first use, so scene registrars that run during static
// initialisation in other source files find a ready table.
std::map<std::string, SceneBuilder>& SceneTable() {
  static std::map<std::string, SceneBuilder> t;
  return t;
}
}  // namespace

namespace detail {
double GameNow() { return Engine::Current().time(); }
double RealNow() { return Engine::Current().realTime(); }
uint64_t FrameNow() { return Engine::Current().frameCount(); }
}  // namespace detail

// Rethrows to learn the type, then swallows the exception. The coroutine goes on to its final
// suspend, so resume() returns normally to the engine and one failed sequence does not end the
// frame.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed");
  }
}

// Engines nest: the newest becomes current, and its destructor puts the previous one back.
Engine::Engine() : previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
  DestroyRoots(0);
  for (auto& r : sequences_)
    if (r.h) r.h.destroy();
  sequences_.clear();
  objects_.clear();
  serviceOrder_.clear();
  services_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) {
    Log::Error("no engine is running");
    std::terminate();
  }
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& o = *objects_.back();
  // A new object belongs to the scene being built or played; a parent's id replaces this below, so
  // a child of an object kept across loads is kept too.
  o.sceneId_ = sceneId_;
  {
    // Holds back the Transform's callbacks until transform_ is set. If this is the outermost
    // scope, they run when it closes, before the parent is assigned.
    ConstructionScope scope(*this);
    o.transform_ = &o.AddComponent<Transform>();
  }
  if (parent) {
    o.transform_->SetParent(parent, false);
    o.sceneId_ = parent->gameObject().sceneId_;
  }
  return o;
}

// The flag hides the object from searches and per-frame callbacks at once and keeps it from being
// queued twice. Its children are flagged only when DestroyNow reaches them.
void Engine::Destroy(GameObject& o) {
  if (o.pendingDestroy_) return;
  o.pendingDestroy_ = true;
  pendingDestroyObjects_.push_back(&o);
}

void Engine::Destroy(Component& c) {
  // An object cannot live without its Transform, so destroying that means destroying the object.
  if (dynamic_cast<Transform*>(&c)) {
    Destroy(c.gameObject());
    return;
  }
  pendingDestroyComponents_.push_back(&c);
}

GameObject* Engine::Find(std::string_view path, bool includeInactive) const {
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    // "a/b/c" splits into root name "a" and rest "b/c". Several roots may share a name, so the
    // search goes on until one of them contains the rest.
    std::string_view head = path.substr(0, slash), rest = path.substr(slash + 1);
    for (auto& o : objects_) {
      if (o->transform().parent() || o->name() != head || o->pendingDestroy_) continue;
      if (Transform* t = o->transform().Find(rest))
        if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  // Remembers the first inactive match while the search for an active one continues.
  GameObject* inactive = nullptr;
  for (auto& o : objects_) {
    if (o->name() != path || o->pendingDestroy_) continue;
    if (o->activeInHierarchy()) return o.get();
    if (!inactive) inactive = o.get();
  }
  return includeInactive ? inactive : nullptr;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->name() == name && !o->pendingDestroy_) out.push_back(o.get());
  return out;
}

// Returns a separate list, so callers can destroy objects while they walk it. It may hold objects
// already marked -1 that Compact has not yet freed.
std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

Component* Engine::FindComponentByClass(std::string_view className, bool includeInactive) const {
  Component* inactive = nullptr;
  for (Component* c : components_) {
    if (!c || c->owner_->pendingDestroy_ || c->ClassName() != className) continue;
    if (c->owner_->activeInHierarchy_) return c;
    if (!inactive) inactive = c;
  }
  return includeInactive ? inactive : nullptr;
}

void Engine::Register(Component& c) {
  components_.push_back(&c);
  hooksDirty_ = true;
  if (constructionDepth_ > 0) pendingCreate_.push_back(&c);
  else Activate(c);
}

// Brings a component as far as its state allows, and may be called repeatedly. A component on an
// inactive object gets no OnCreate until the object is first activated.
void Engine::Activate(Component& c) {
  GameObject& o = *c.owner_;
  if (!o.activeInHierarchy_ || o.pendingDestroy_) return;
  if (constructionDepth_ > 0 && !c.created_) return;  // the scope's flush creates it
  if (!c.created_) {
    // Set before the callback, so that a nested Activate does not create it twice.
    c.created_ = true;
    c.OnCreate();
  }
  // Tests the object again, since OnCreate may have deactivated or destroyed it. A component that
  // is enabled a second time has started_ set and asks for no new start scan.
  if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && !o.pendingDestroy_) {
    c.live_ = true;
    if (!c.started_) startsPending_ = true;
    c.OnEnable();
  }
}

void Engine::Deactivate(Component& c) {
  if (!c.live_) return;
  // Cleared first, so a callback that leads back here does not cause a second OnDisable.
  c.live_ = false;
  c.OnDisable();
}

Engine::ConstructionScope::ConstructionScope(Engine& e) : e_(e) { ++e_.constructionDepth_; }

Engine::ConstructionScope::~ConstructionScope() {
  if (--e_.constructionDepth_ == 0) e_.FlushConstruction();
}

// A callback that calls CreateObject opens and closes its own scope, so this can run nested. The
// inner run walks the queue from the start and clears it, and the outer loop then ends on its size
// check.
void Engine::FlushConstruction() {
  // Callbacks may create more objects; those are appended and handled here too.
  for (size_t i = 0; i < pendingCreate_.size(); ++i)
    if (Component* c = pendingCreate_[i]) Activate(*c);
  pendingCreate_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { SceneTable()[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) { return SceneTable().count(name) > 0; }

namespace {
std::map<std::string, Color>& SceneBackgrounds() {
  static std::map<std::string, Color> table;
  return table;
}
}  // namespace

std::optional<Color> Engine::SceneBackground(const std::string& name) {
  auto it = SceneBackgrounds().find(name);
  if (it == SceneBackgrounds().end()) return std::nullopt;
  return it->second;
}

SceneRegistrar::SceneRegistrar(const std::string& name, SceneBuilder b, std::optional<Color> background) {
  Engine::RegisterScene(name, std::move(b));
  if (background) SceneBackgrounds()[name] = *background;
}
std::vector<std::string> Engine::SceneNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : SceneTable()) out.push_back(k);
  return out;
}

// Only the last request made in a frame counts; the name is looked up when the load runs.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = SceneTable().find(name);
  if (it == SceneTable().end()) {
    Log::Error("no scene named " + name);
    return false;
  }
  for (EngineService* s : serviceOrder_) s->OnSceneUnload();
  DestroyRoots(1);  // 0: kept across loads
  ++sceneId_;
  sceneName_ = name;
  SceneBuilder builder = it->second;  // a builder may register scenes
  {
    ConstructionScope scope(*this);
    builder(*this);
  }
  return true;
}

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float realDt) {
  ++frameCount_;
  unscaledDeltaTime_ = realDt;
  realTime_ += realDt;
  // Only game time is capped: a real frame of 1 s at the default limit of 0.25 and time scale 0.5
  // advances game time by 0.125 s and real time by 1 s.
  deltaTime_ = std::min(realDt, maxFrameTime_) * timeScale_;
  time_ += deltaTime_;

  RunStarts();

  accumulator_ += deltaTime_;
  // With the default limit, 0.25 / 0.02 = 12.5 gives 12 + 1 = 13 steps. The time scale is not
  // included: at scale 2 a capped frame brings 0.5 s, 13 steps use 0.26 s, and the remaining 0.24
  // s is dropped below.
  const int maxSteps = static_cast<int>(maxFrameTime_ / kFixedStep) + 1;
  int steps = 0;
  // The tolerance lets a step run when rounding leaves the sum just short of 0.02, as two frames
  // of 0.01 s may.
  while (accumulator_ >= kFixedStep - 1e-6 && steps < maxSteps) {
    accumulator_ -= kFixedStep;
    ++steps;
    // Makes deltaTime() return the fixed step for code called from here.
    inFixedStep_ = true;
    RunHook(0);
    // By index, because a callback may request a service for the first time and so lengthen the
    // list.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnPhysicsStep(kFixedStep);
    inFixedStep_ = false;
  }
  if (accumulator_ > kFixedStep) accumulator_ = 0;  // bounded catch-up: drop the rest

  RunHook(1);
  RunSequences(false);
  RunInvokes();
  RunHook(2);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnRender();

  RunSequences(true);
  // After the end-of-frame sequences, so whatever they destroy still goes in this frame.
  DestroyPending();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFrameEnd();
  if (!pendingScene_.empty()) {
    // Taken out before loading, so a LoadScene call made during the load is kept for the end of
    // the next frame.
    std::string s = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(s);
  }
}

void Engine::RunHook(int hook) {
  static constexpr uint8_t kIdleBit[3] = {Component::kIdlePhysicsStep, Component::kIdleUpdate,
                                          Component::kIdleAfterUpdate};
  const uint8_t bit = kIdleBit[hook];
  if (hooksDirty_) {
    hooksDirty_ = false;
    for (int h = 0; h < 3; ++h) {
      hooks_[h].clear();
      for (Component* c : components_)
        if (c && !(c->idle_ & kIdleBit[h])) hooks_[h].push_back(c);
    }
  }
  // Components created during the loop wait for the next one, as they did
  // when it walked components_; destroyed ones read as null here.
  std::vector<Component*>& list = hooks_[hook];
  // The length is fixed here, and additions only set hooksDirty_, so the list is rebuilt at the
  // next hook and not under this loop.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Disabled and unstarted components stay in the list and are skipped, so switching one on or
    // off needs no rebuild.
    if (!c || !c->live_ || !c->started_ || c->owner_->pendingDestroy_) continue;
    if (hook == 0) c->OnPhysicsStep();
    else if (hook == 1) c->OnUpdate();
    else c->OnAfterUpdate();
    // Reads the entry again instead of using c, because the callback may have destroyed the
    // component and nulled its entry.
    if (list[i] && (list[i]->idle_ & bit)) hooksDirty_ = true;
  }
}

void Engine::Step(int frames, float frameDt) {
  for (int i = 0; i < frames; ++i) Frame(frameDt);
}

void Engine::StepSeconds(float realSeconds, float frameDt) {
  // Rounds to the nearest frame: 1 s at 1/60 gives 60, even if the quotient comes out slightly
  // below it. frameDt must not be zero.
  int frames = static_cast<int>(realSeconds / frameDt + 0.5f);
  Step(frames, frameDt);
}

void Engine::RunStarts() {
  // Most frames start nothing: scan only after a component went live.
  // Components that a first frame creates (a level run building its bike)
  // start in the same pass, so no physics step sees them before their first
  // frame has set them up (ignored pairs, limits).
  while (startsPending_) {
    // Cleared before the scan, so an OnStart that enables a component the scan has already passed
    // raises it again and gets another pass.
    startsPending_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c && c->live_ && !c->started_ && !c->owner_->pendingDestroy_) {
        c->started_ = true;
        c->OnStart();
      }
    }
  }
}

void Engine::SetFocus(bool focused) {
  focused_ = focused;
  for (EngineService* s : serviceOrder_) s->OnFocus(focused);
  // Components added by a focus callback hear of it next time; a scene
  // loaded by one shortens the list.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->owner_->pendingDestroy_) c->OnFocus(focused);
  }
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Component& c, std::string_view method, float seconds) {
  // Due in game time, so a time scale of 0 holds the call back. The running number keeps calls
  // with equal due times in the order they were added.
  invokes_.push_back({Ref<Component>(c), std::string(method), time_ + seconds, invokeOrder_++});
}

void Engine::CancelInvokes(const Component& c, std::string_view method) {
  std::erase_if(invokes_, [&](const Invocation& i) { return i.target.get() == &c && i.method == method; });
}

void Engine::CancelInvokes(const Component& c) {
  std::erase_if(invokes_, [&](const Invocation& i) { return i.target.get() == &c; });
}

bool Engine::HasInvoke(const Component& c, std::string_view method) const {
  for (auto& i : invokes_)
    if (i.target.get() == &c && i.method == method) return true;
  return false;
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  // Due calls leave invokes_ before any of them runs. A call added meanwhile waits for the next
  // frame even with no delay, and HasInvoke and CancelInvokes no longer see this batch.
  std::vector<Invocation> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->due <= time_ + 1e-9) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& i : due) {
    Component* c = i.target.get();
    // Checked per call, since an earlier one may have destroyed the target. Disabled or inactive
    // components still receive their calls.
    if (!c || c->owner_->pendingDestroy_) continue;
    if (!CallByName(*c, i.method, {})) Log::Warning(c->ClassName() + " has no operation " + i.method + " to call by name");
  }
}

// ---------------------------------------------------------------- sequences

SequenceHandle Engine::StartSequence(Component& c, Sequence seq) {
  // Takes over the coroutine, which from here on must be destroyed by the engine. The body runs at
  // once up to its first wait, so the returned handle may belong to a sequence that has already
  // ended.
  Sequence::Handle h = seq.Release();
  if (!h) return {};
  if (!c.owner_->activeInHierarchy_ || c.owner_->pendingDestroy_) {
    Log::Warning("a timed sequence of " + c.ClassName() + " was not started: its object is inactive");
    h.destroy();
    return {};
  }
  uint64_t id = nextSequenceId_++;
  // Listed before it is resumed, so the body can be found and stopped while it runs its first
  // part.
  sequences_.push_back({id, Ref<Component>(c), h});
  h.resume();
  bool stoppedItself = std::find(stopRequested_.begin(), stopRequested_.end(), h) != stopRequested_.end();
  if (h.done() || stoppedItself) {
    // Searched by id, because the body may have started others and moved the entries. The entry is
    // only nulled, as a walk over sequences_ may be under way.
    for (auto& r : sequences_)
      if (r.id == id) r.h = {};
    // Removed before destroy(): a new coroutine could get the same address and be taken for one
    // that asked to stop.
    std::erase(stopRequested_, h);
    h.destroy();
  }
  return {id};
}

void Engine::StopSequence(SequenceHandle handle) {
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].id == handle.id) StopRunning(i);
}

void Engine::StopRunning(size_t index) {
  Sequence::Handle h = sequences_[index].h;
  if (!h) return;
  // Cleared before the frame is destroyed, so destructors that lead back here find nothing left to
  // stop.
  sequences_[index].h = {};
  // A sequence that stops itself is destroyed by its runner when it suspends.
  // Destroying a frame may start sequences: nothing here holds a reference.
  if (!h.done() && h.promise().wait == WaitKind::None) {
    // WaitKind::None on an unfinished sequence means that its body is executing now, and a
    // coroutine may be destroyed only while suspended.
    stopRequested_.push_back(h);
  } else {
    h.destroy();
  }
}

void Engine::StopSequencesOf(const Component& c) {
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].h && sequences_[i].owner.get() == &c) StopRunning(i);
}

bool Engine::IsRunning(SequenceHandle handle) const {
  for (auto& r : sequences_)
    if (r.id == handle.id && r.h) return true;
  return false;
}

void Engine::RunSequences(bool endOfFrame) {
  // Sequences started during this pass are not visited until the next one.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Running& r = sequences_[i];
    if (!r.h) continue;
    Component* c = r.owner.get();
    if (!c || c->owner_->pendingDestroy_ || !c->owner_->activeInHierarchy_) {
      StopSequence({r.id});
      continue;
    }
    auto& p = r.h.promise();
    bool ready = false;
    // A timed wait recorded in frame 10 is not ready before frame 11, even for zero seconds.
    // End-of-frame waits have no such test, so one begun in OnUpdate resumes in the same frame.
    switch (p.wait) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::GameSeconds: ready = !endOfFrame && frameCount_ > p.frame && time_ + 1e-9 >= p.until; break;
      case WaitKind::RealSeconds: ready = !endOfFrame && frameCount_ > p.frame && realTime_ + 1e-9 >= p.until; break;
      case WaitKind::NextFrame: ready = !endOfFrame && frameCount_ > p.frame; break;
      case WaitKind::Until: ready = !endOfFrame && frameCount_ > p.frame && (!p.predicate || p.predicate()); break;
      case WaitKind::None: ready = false; break;
    }
    if (!ready) continue;
    Sequence::Handle h = r.h;
    uint64_t id = r.id;
    // Marks the body as executing, which StopRunning relies on.
    p.wait = WaitKind::None;
    h.resume();  // may start or stop sequences: `r` may dangle after this
    bool stoppedItself = std::find(stopRequested_.begin(), stopRequested_.end(), h) != stopRequested_.end();
    if (h.done() || stoppedItself) {
      for (auto& rr : sequences_)
        if (rr.id == id) rr.h = {};
      std::erase(stopRequested_, h);
      h.destroy();
    }
  }
  // Entries are removed only after the walk, since indexes into sequences_ must stay valid until
  // then.
  std::erase_if(sequences_, [](const Running& r) { return !r.h; });
}

// ---------------------------------------------------------------- destruction
//
// Teardown cost is linear in what is destroyed: nothing here searches a whole
// list per component. Lists that may be walked while a destroy runs (the
// per-step lists, pending creations) are nulled in one pass, never shortened.


void Engine::StopSequencesOf(const Component& c, Teardown& t) {
  if (t.indexed == 0) t.next.reserve(sequences_.size());
  for (; t.indexed < sequences_.size(); ++t.indexed) {
    t.next.push_back(-1);
    if (!sequences_[t.indexed].h) continue;
    Component* owner = sequences_[t.indexed].owner.get();
    if (!owner) continue;
    if (owner->teardownId_ != t.id) {
      owner->teardownId_ = t.id;
      owner->firstSequence_ = -1;
    }
    // Pushed at the front: the chain runs newest first.
    t.next.back() = owner->firstSequence_;
    owner->firstSequence_ = static_cast<int32_t>(t.indexed);
  }
  if (c.teardownId_ != t.id) return;
  Component& owner = const_cast<Component&>(c);
  const int32_t first = owner.firstSequence_;
  owner.firstSequence_ = -1;
  if (first < 0) return;
  if (t.next[static_cast<size_t>(first)] < 0) return StopRunning(static_cast<size_t>(first));
  // Oldest first, as they were started.
  std::vector<int32_t> positions;
  for (int32_t k = first; k >= 0; k = t.next[static_cast<size_t>(k)]) positions.push_back(k);
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) StopRunning(static_cast<size_t>(*it));
}

void Engine::DestroyNow(GameObject& o, Teardown& t) {
  // Children first is not needed for callbacks; parents are told first.
  std::vector<GameObject*>& subtree = t.subtree;
  subtree.assign(1, &o);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* ch : subtree[i]->transform().children()) subtree.push_back(&ch->gameObject());
  for (GameObject* g : subtree) {
    g->pendingDestroy_ = true;
    for (size_t i = 0; i < g->components_.size(); ++i) Deactivate(*g->components_[i]);
  }
  // Callbacks may add components to a dying object: indexes, not iterators.
  // Each object is marked for Compact while its lines are in the cache: a
  // separate pass over a big subtree misses on every object again.
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      StopSequencesOf(c, t);
      if (c.created_) c.OnDestroy();
      c.tornDown_ = true;
    }
    g->sceneId_ = -1;  // marks it, and components added to it later, for Compact
  }
  if (Transform* p = o.transform().parent()) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &o.transform()), ch.end());
    o.transform().parent_ = nullptr;
  }
}

void Engine::DestroyRoots(int firstScene) {
  {
    Teardown t;
    for (GameObject* r : Roots())
      if (r->sceneId_ >= firstScene) DestroyNow(*r, t);  // -1: already gone
  }
  Compact();
}

void Engine::DestroyPending() {
  if (pendingDestroyComponents_.empty() && pendingDestroyObjects_.empty()) return;  // nothing to compact
  if (!pendingDestroyComponents_.empty()) DestroyPendingComponents();
  {
    Teardown t;
    while (!pendingDestroyObjects_.empty()) {
      auto list = std::move(pendingDestroyObjects_);
      pendingDestroyObjects_.clear();
      for (GameObject* g : list)
        if (g->sceneId_ != -1) DestroyNow(*g, t);
    }
  }
  Compact();
}

void Engine::DestroyPendingComponents() {
  // Freed only once every callback has run, so an address destroyed twice in
  // one frame is recognised, not reused.
  std::unordered_set<const Component*> gone;
  std::vector<std::unique_ptr<Component>> freed;
  Teardown t;
  while (!pendingDestroyComponents_.empty()) {
    auto list = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Component* c : list) {
      if (!gone.insert(c).second) continue;
      GameObject& o = *c->owner_;
      Deactivate(*c);
      StopSequencesOf(*c, t);
      if (c->created_) c->OnDestroy();
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it == o.components_.end()) continue;
      freed.push_back(std::move(*it));
      o.components_.erase(it);
      o.found_.clear();
    }
  }
  hooksDirty_ = true;
  auto isGone = [&](const Component* c) { return c && gone.count(c); };
  // The pointers are nulled before freed releases the components on return.
  for (Component*& c : components_)
    if (isGone(c)) c = nullptr;
  for (Component*& c : pendingCreate_)
    if (isGone(c)) c = nullptr;
  for (auto& h : hooks_)
    for (Component*& c : h)
      if (isGone(c)) c = nullptr;
}

void Engine::Compact() {
  hooksDirty_ = true;
  // The component's own mark first: its owner is one more cache miss.
  auto dead = [](const Component* c) { return !c || c->tornDown_ || c->owner_->sceneId_ == -1; };
  std::erase_if(components_, dead);
  for (Component*& c : pendingCreate_)
    if (c && dead(c)) c = nullptr;
  for (auto& h : hooks_)
    for (Component*& c : h)
      if (c && dead(c)) c = nullptr;
  // A scene loaded mid-frame takes objects and components waiting for the end of the frame.
  std::erase_if(pendingDestroyComponents_, dead);
  std::erase_if(pendingDestroyObjects_, [](const GameObject* g) { return g->sceneId_ == -1; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->sceneId_ == -1; });
}

}  // namespace bw
