#pragma once
// The engine: owns every game object, runs the frame loop, loads scenes.
//
// One frame, in this order (Frame):
//   1. OnStart of components enabled since the last frame
//   2. fixed physics steps of 0.02 s game time, as many as the accumulated game
//      time allows (bounded after a long frame): each step runs OnPhysicsStep of
//      every component, then the services' physics step (which delivers trigger
//      and collision callbacks)
//   3. OnUpdate
//   4. resumed timed sequences, then due delayed calls
//   5. OnAfterUpdate
//   6. the services' render
//   7. end of frame: end-of-frame sequences, destroys, a pending scene load
// Game time advances by the real frame time times the time scale.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Sequence.hpp"

namespace bw {

// A subsystem that the engine drives (physics, rendering, audio).
class EngineService {
 public:
  virtual ~EngineService() = default;
  // After every component's OnPhysicsStep; `dt` is the fixed step in seconds.
  virtual void OnPhysicsStep(float /*dt*/) {}
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}
  // Before the objects of the old scene are destroyed.
  virtual void OnSceneUnload() {}
  // The application lost or gained focus; before the components hear of it.
  virtual void OnFocus(bool /*focused*/) {}
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the one constructed last and still alive).
  static Engine& Current();
  static Engine* CurrentOrNull();

  // ---- objects
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destroyed at the end of the frame (it and its children).
  void Destroy(GameObject& o);
  void Destroy(Component& c);
  // Path "a/b/c" from a root, or a plain name searched everywhere; active objects first.
  GameObject* Find(std::string_view pathOrName, bool includeInactive = true) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  std::vector<GameObject*> Roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  Component* FindComponentByClass(std::string_view className, bool includeInactive = true) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (!o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
        if (auto c = o->GetComponent<T>()) return c;
    return nullptr;
  }

  // While a construction scope is open, components get no callbacks; when the
  // outermost scope closes, OnCreate / OnEnable run for everything created in
  // it, in creation order. Builders use it to fill fields before OnCreate.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& e_;
  };
  bool constructing() const { return constructionDepth_ > 0; }

  // ---- scenes
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  static std::vector<std::string> SceneNames();
  // The one colour a scene's first frame is laid on, where it has one (a UI
  // screen): a window can show it as it appears, before anything is drawn.
  static std::optional<Color> SceneBackground(const std::string& name);
  // Loads at the end of this frame.
  void LoadScene(const std::string& name);
  // Loads now (start-up, tests). Unknown names log an error and change nothing.
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return sceneName_; }

  // ---- time (seconds)
  double time() const { return time_; }
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return frameCount_; }
  // Longest game time one frame may cover; the rest is dropped.
  void SetMaxFrameTime(float s) { maxFrameTime_ = s; }

  // ---- frames
  void Frame(float realDt);
  void Step(int frames, float frameDt = 1.f / 60.f);
  void StepSeconds(float realSeconds, float frameDt = 1.f / 60.f);

  void SetFocus(bool focused);
  bool focused() const { return focused_; }

  // ---- services: created on first request, owned by the engine.
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    serviceOrder_.push_back(s.get());
    services_.emplace(typeid(T), std::move(s));
    return ref;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // ---- delayed calls and sequences (used through Component)
  void AddInvoke(Component& c, std::string_view method, float seconds);
  void CancelInvokes(const Component& c, std::string_view method);
  void CancelInvokes(const Component& c);
  bool HasInvoke(const Component& c, std::string_view method) const;
  SequenceHandle StartSequence(Component& c, Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopSequencesOf(const Component& c);
  bool IsRunning(SequenceHandle h) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct Invocation {
    Ref<Component> target;
    std::string method;
    double due;
    uint64_t order;
  };
  struct Running {
    uint64_t id;
    Ref<Component> owner;
    Sequence::Handle h;
  };

  void Register(Component& c);
  void Activate(Component& c);    // OnCreate + OnEnable as the object's state says
  void Deactivate(Component& c);  // OnDisable if live
  void OnObjectActiveChanged(GameObject& o, bool nowActive);
  void RunStarts();
  void RunSequences(bool endOfFrame);
  void RunInvokes();
  // One end-of-frame destroy or one scene load: the running sequences of
  // each dying component, found in one pass instead of once per component.
  struct Teardown;
  // Destroys now, and frees, every root of scene `firstScene` or later (0
  // includes the objects kept across loads).
  void DestroyRoots(int firstScene);
  void DestroyPending();
  void DestroyPendingComponents();
  void DestroyNow(GameObject& o, Teardown& t);
  void StopSequencesOf(const Component& c, Teardown& t);
  void StopRunning(size_t index);
  // Drops every reference to components of objects marked destroyed (and to
  // those objects), then frees them.
  void Compact();
  void FlushConstruction();
  // Runs one per-step callback (0 physics step, 1 update, 2 after-update) of
  // every live, started component that has not been found idle for it.
  void RunHook(int hook);


  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  std::vector<Component*> pendingCreate_;
  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  std::vector<Invocation> invokes_;
  std::vector<Running> sequences_;
  std::map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  std::vector<Sequence::Handle> stopRequested_;

  int constructionDepth_ = 0;
  int sceneId_ = 1;
  std::string sceneName_;
  std::string pendingScene_;
  double time_ = 0, realTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, maxFrameTime_ = 0.25f;
  double accumulator_ = 0;
  bool inFixedStep_ = false;
  bool startsPending_ = false;  // a component went live since the last start scan
  // Per hook of RunHook: the components not found idle for it, in creation
  // order; rebuilt from components_ after an addition, a destroy or an idle find.
  std::vector<Component*> hooks_[3];
  bool hooksDirty_ = true;
  bool focused_ = true;
  uint64_t frameCount_ = 0, invokeOrder_ = 0, nextSequenceId_ = 1;
  Engine* previous_ = nullptr;
};

// Shorthands for the current engine's clock.
struct Time {
  static float deltaTime() { return Engine::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static float fixedDeltaTime() { return Engine::kFixedStep; }
  static float time() { return static_cast<float>(Engine::Current().time()); }
  static float realtimeSinceStart() { return static_cast<float>(Engine::Current().realTime()); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static uint64_t frameCount() { return Engine::Current().frameCount(); }
};

// Registers a scene builder at start-up: `static bw::SceneRegistrar reg("Menu", &BuildMenu);`
struct SceneRegistrar {
  SceneRegistrar(const std::string& name, SceneBuilder b, std::optional<Color> background = std::nullopt);
};

}  // namespace bw
