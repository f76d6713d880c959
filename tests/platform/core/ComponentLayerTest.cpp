// The component layer: callback order, activation, delayed calls, timed
// sequences, weak handles, scenes and templates, driven frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/device/Log.hpp"

using namespace bw;

namespace {

// Every component in these tests appends to this one log. It is global so that callbacks run while
// an engine is being destroyed can still be recorded and read afterwards.
std::vector<std::string> gCalls;

class Recorder : public Component {
  BW_CLASS(Recorder)
 public:
  // Read at the moment of each callback, so a callback that runs before the tag is set logs with
  // an empty prefix, as in ":create".
  std::string tag;
  void OnCreate() override { gCalls.push_back(tag + ":create"); }
  void OnEnable() override { gCalls.push_back(tag + ":enable"); }
  void OnDisable() override { gCalls.push_back(tag + ":disable"); }
  void OnStart() override { gCalls.push_back(tag + ":start"); }
  void OnPhysicsStep() override { gCalls.push_back(tag + ":physics"); }
  void OnUpdate() override { gCalls.push_back(tag + ":update"); }
  void OnAfterUpdate() override { gCalls.push_back(tag + ":late"); }
  void OnDestroy() override { gCalls.push_back(tag + ":destroy"); }
  void Ping() { gCalls.push_back(tag + ":ping"); }
  void Pong() { gCalls.push_back(tag + ":pong"); }
  // Read through the name table, where the test expects the default of 3.
  int count = 3;
};
// These strings are the names that Invoke, IsInvoking, Binding and FindField are given in the
// tests. Renaming one here breaks those lookups, not the build.
BW_REFLECT(Recorder) { r.Method<&Recorder::Ping>("Ping").Method<&Recorder::Pong>("Pong").Field<&Recorder::count>("count"); }

class Counter : public Component {
  BW_CLASS(Counter)
 public:
  int steps = 0;
  bool finished = false;
  SequenceHandle handle;
  // Counts completed waits: the step is added only after the wait resumes. The loop has no exit,
  // so the sequence ends only from outside, by a stop, a deactivation or the destruction of its
  // object.
  Sequence Ticks(float wait, bool real) {
    for (;;) {
      if (real) co_await WaitRealSeconds(wait);
      else co_await WaitSeconds(wait);
      ++steps;
    }
  }
  Sequence Once(float wait) {
    co_await WaitSeconds(wait);
    finished = true;
  }
};
BW_REFLECT(Counter) {}

struct ComponentLayer : ::testing::Test {
  Engine engine;
  // The previous test's engine is destroyed after that test's body and logs its last callbacks
  // then, so the log must be emptied before each test.
  void SetUp() override { gCalls.clear(); }
  // The scope holds back OnCreate and OnEnable until this function returns, by which time the tag
  // is set. Without it they would run inside AddComponent and log ":create" and ":enable".
  Recorder& MakeRecorder(const std::string& tag, Transform* parent = nullptr) {
    GameObject& o = engine.CreateObject(tag, parent);
    Engine::ConstructionScope scope(engine);
    auto& r = o.AddComponent<Recorder>();
    r.tag = tag;
    return r;
  }
};

// Takes the log and leaves it empty, so each check sees only the calls made since the last drain.
std::vector<std::string> Drain() { return std::exchange(gCalls, {}); }

}  // namespace

// One engine runs through all the cases in turn, so their order matters: "a:start" belongs to the
// first frame only. With steps of 0.02 s, a 0.01 s frame is too short for one and a 0.04 s frame
// needs two.
TEST_F(ComponentLayer, CallbacksOfAFrameComeInTheDocumentedOrder) {
  MakeRecorder("a");
  struct Case {
    const char* what;
    float frameDt;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"creation happens at once", 0, {}},
      {"first frame: start, one physics step, update, late", 0.02f, {"a:start", "a:physics", "a:update", "a:late"}},
      {"a short frame has no physics step", 0.01f, {"a:update", "a:late"}},
      {"a long frame catches up with two steps", 0.04f, {"a:physics", "a:physics", "a:update", "a:late"}},
  };
  EXPECT_EQ(Drain(), (std::vector<std::string>{"a:create", "a:enable"}));
  // Starts at 1 because entry 0 stands for the creation callbacks, which the check above has
  // already covered without running a frame.
  for (size_t i = 1; i < cases.size(); ++i) {
    engine.Frame(cases[i].frameDt);
    EXPECT_EQ(Drain(), cases[i].expected) << cases[i].what;
  }
}

// A level run builds its bike in its first frame; the bike must be set up
// (its own first frame) before the physics step of that same frame.
class Spawner : public Component {
  BW_CLASS(Spawner)
 public:
  // Creates an object while the engine is still handing out starts, which is the case the test
  // needs: the new component must get its own start in the same frame.
  void OnStart() override {
    gCalls.push_back("spawner:start");
    GameObject& o = gameObject().engine().CreateObject("spawned");
    o.AddComponent<Recorder>().tag = "spawned";
  }
};
BW_REFLECT(Spawner) {}

TEST_F(ComponentLayer, WhatAFirstFrameCreatesStartsBeforeThatFramesPhysicsStep) {
  engine.CreateObject("spawner").AddComponent<Spawner>();
  engine.Frame(0.02f);
  // (The new recorder is created and enabled before its tag is set.)
  EXPECT_EQ(Drain(), (std::vector<std::string>{"spawner:start", ":create", ":enable", "spawned:start", "spawned:physics",
                                               "spawned:update", "spawned:late"}));
}

TEST_F(ComponentLayer, ALongFrameIsCaughtUpOnlyUpToTheBound) {
  MakeRecorder("a");
  // Uses up the start and the first step, so the count below comes from the stall alone.
  engine.Frame(0.02f);
  Drain();
  engine.Frame(5.f);  // a stall: bounded catch-up, not 250 steps
  int physics = 0;
  // The comparison adds 1 for a physics call and 0 for any other.
  for (auto& c : Drain()) physics += c == "a:physics";
  EXPECT_GE(physics, 1);
  // Thirteen steps of 0.02 s make 0.26 s of simulated time, so most of the 5 s stall is given up
  // instead of being caught up.
  EXPECT_LE(physics, 13);
}

TEST_F(ComponentLayer, NestedActivationFollowsTheParents) {
  Recorder& parent = MakeRecorder("p");
  Recorder& child = MakeRecorder("c", &parent.transform());
  Drain();
  child.gameObject().SetActive(false);
  EXPECT_EQ(Drain(), std::vector<std::string>{"c:disable"});
  // The child is already off by its own flag, so only the parent reports a disable.
  parent.gameObject().SetActive(false);
  EXPECT_EQ(Drain(), std::vector<std::string>{"p:disable"});
  child.gameObject().SetActive(true);  // still under an inactive parent
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  EXPECT_TRUE(Drain().empty());
  // The child's own flag was set while the parent was off, and it takes effect now. Callbacks run
  // from the parent down.
  parent.gameObject().SetActive(true);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"p:enable", "c:enable"}));

  // An object created inactive is created when it first becomes active.
  GameObject& late = engine.CreateObject("late");
  // Deactivated before the component is added, so OnCreate waits for activation and the tag is in
  // place by then without a construction scope.
  late.SetActive(false);
  late.AddComponent<Recorder>().tag = "l";
  EXPECT_TRUE(Drain().empty());
  late.SetActive(true);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"l:create", "l:enable"}));
}

TEST_F(ComponentLayer, DelayedCallsByNameFollowGameTime) {
  Recorder& r = MakeRecorder("r");
  Drain();
  struct Case {
    float delay;
    int frames;
    bool fired;
  };
  // Step runs 60 frames to the second, so 0.1 s is 6 frames and 0.5 s is 30. Five frames are too
  // few and seven enough; 30 frames just reach 0.5 s and 29 do not.
  const Case cases[] = {{0.1f, 5, false}, {0.1f, 7, true}, {0.5f, 30, true}, {0.5f, 29, false}};
  for (const Case& c : cases) {
    // Drops a call left pending by the previous case. The first case stops one frame short, and
    // its call would otherwise fire during the second and pass for that case's own.
    r.CancelInvoke();
    r.Invoke("Ping", c.delay);
    engine.Step(c.frames);
    bool fired = false;
    for (auto& s : Drain()) fired |= s == "r:ping";
    EXPECT_EQ(fired, c.fired) << c.delay << " s after " << c.frames << " frames";
  }
  // Cancel by name only cancels that name; time scale 0 holds the rest.
  r.Invoke("Ping", 0.1f);
  r.Invoke("Pong", 0.1f);
  r.CancelInvoke("Ping");
  engine.SetTimeScale(0);
  // A full second of frames, ten times the delay, passes with game time stopped, so the call must
  // still be pending afterwards.
  engine.Step(60);
  Drain();
  EXPECT_TRUE(r.IsInvoking("Pong"));
  engine.SetTimeScale(1);
  // Ten frames are about 0.17 s of game time, enough for the 0.1 s that Pong still has to wait.
  engine.Step(10);
  auto calls = Drain();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "r:pong"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "r:ping"), calls.end());
}

// Both counters sit on one object and run the same sequence, so the clock they wait on is the only
// difference. Sixty frames at 6 frames a wait give 10 steps, with one either way allowed for
// rounding.
TEST_F(ComponentLayer, SequencesInGameTimeStopAtTimeScaleZeroAndRealTimeOnesGoOn) {
  GameObject& o = engine.CreateObject("seq");
  Counter& game = o.AddComponent<Counter>();
  Counter& real = o.AddComponent<Counter>();
  game.StartSequence(game.Ticks(0.1f, false));
  real.StartSequence(real.Ticks(0.1f, true));
  engine.Step(60);  // one second
  EXPECT_NEAR(game.steps, 10, 1);
  EXPECT_NEAR(real.steps, 10, 1);
  engine.SetTimeScale(0);
  int g = game.steps, rl = real.steps;
  engine.Step(60);
  EXPECT_EQ(game.steps, g);
  EXPECT_NEAR(real.steps - rl, 10, 1);
}

TEST_F(ComponentLayer, AWaitNeverEndsInTheFrameItBegan) {
  GameObject& o = engine.CreateObject("seq");
  Counter& c = o.AddComponent<Counter>();
  // The wait is far shorter than a frame of 1/60 s. If a wait could end in the frame it began, the
  // loop would go round many times per frame; one step per frame gives exactly 10.
  c.StartSequence(c.Ticks(0.001f, false));
  engine.Step(10);
  EXPECT_EQ(c.steps, 10);
}

TEST_F(ComponentLayer, ASequenceEndsWhenItsObjectIsDeactivatedOrStopped) {
  GameObject& o = engine.CreateObject("seq");
  Counter& c = o.AddComponent<Counter>();
  c.handle = c.StartSequence(c.Ticks(0.05f, false));
  engine.Step(10);
  int before = c.steps;
  // Switching the object off ends the sequence for good, and switching it on again does not resume
  // it. The 30 frames that follow are half a second, room for about ten more steps if it were
  // still running.
  o.SetActive(false);
  o.SetActive(true);
  engine.Step(30);
  EXPECT_EQ(c.steps, before);
  EXPECT_FALSE(engine.IsRunning(c.handle));

  // The same component can start a new sequence after the old one was ended, this time to be
  // stopped through its handle.
  c.handle = c.StartSequence(c.Ticks(0.05f, false));
  engine.Step(10);
  c.StopSequence(c.handle);
  before = c.steps;
  engine.Step(30);
  EXPECT_EQ(c.steps, before);

  // An inactive object cannot start one.
  o.SetActive(false);
  // The refused start shows as a handle that tests false.
  EXPECT_FALSE(c.StartSequence(c.Once(0.1f)));
}

TEST_F(ComponentLayer, WeakHandlesReadAbsentAfterDestroyAtTheEndOfTheFrame) {
  Recorder& r = MakeRecorder("gone");
  Ref<Recorder> handle(r);
  Ref<GameObject> obj(r.gameObject());
  Drain();
  // Only requests the destruction. The object and its handles stay valid until the coming frame
  // ends, and after that r must not be used.
  engine.Destroy(r.gameObject());
  EXPECT_TRUE(handle);  // destroys happen at the end of the frame
  engine.Frame(0.016f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(obj);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"gone:disable", "gone:destroy"}));
}

namespace {
class Part : public Component {
  BW_CLASS(Part)
};
BW_REFLECT(Part) {}
// Derived from Part so that a lookup by base class has a subclass to find.
class Wheel : public Part {
  BW_CLASS(Wheel)
};
BW_REFLECT(Wheel) {}
}  // namespace

// The answer to "which component is a T" follows every addition and
// removal: a miss asked before an addition, a base asked for a subclass, the
// first of two, and the next one once the first is destroyed.
TEST_F(ComponentLayer, GetComponentFollowsAdditionsAndRemovals) {
  GameObject& o = engine.CreateObject("holder");
  // Asked while the object is empty, so that a remembered "none" would show up as a wrong answer
  // after the additions below.
  EXPECT_EQ(o.GetComponent<Part>(), nullptr);
  EXPECT_EQ(o.GetComponent<Wheel>(), nullptr);
  Wheel& wheel = o.AddComponent<Wheel>();
  EXPECT_EQ(o.GetComponent<Part>(), &wheel) << "a base finds the subclass added after a miss";
  EXPECT_EQ(o.GetComponent<Wheel>(), &wheel);
  Part& part = o.AddComponent<Part>();
  Counter& first = o.AddComponent<Counter>();
  Counter& second = o.AddComponent<Counter>();
  EXPECT_EQ(o.GetComponent<Counter>(), &first);
  EXPECT_EQ(part.GetComponent<Counter>(), &first) << "asked through a component of the object";
  // Both components count as a Part, and the wheel was added first, so it is the one returned.
  EXPECT_EQ(o.GetComponent<Part>(), &wheel);
  engine.Frame(0.016f);
  engine.Destroy(first);
  engine.Destroy(wheel);
  // The destroy requests take effect at the end of this frame, so the lookups are checked only
  // after it.
  engine.Frame(0.016f);
  EXPECT_EQ(o.GetComponent<Counter>(), &second);
  EXPECT_EQ(o.GetComponent<Wheel>(), nullptr);
  EXPECT_EQ(o.GetComponent<Part>(), &part);
  engine.Destroy(second);
  engine.Destroy(part);
  engine.Frame(0.016f);
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(o.GetComponent<Part>(), nullptr);
  o.AddComponent<Wheel>();
  EXPECT_NE(o.GetComponent<Part>(), nullptr) << "a remembered miss is forgotten on an addition";
}

namespace {
// Logs when its timed sequence's frame goes away, so a test sees when the
// sequence ended relative to the other callbacks.
class Waiter : public Component {
  BW_CLASS(Waiter)
 public:
  std::string tag;
  // A local of the sequence. Since the loop never finishes, its destructor runs only when the
  // suspended sequence itself is destroyed, and that puts the ending into the log.
  struct Trace {
    std::string tag;
    ~Trace() { gCalls.push_back(tag + ":sequence ends"); }
  };
  // The label is taken by value, so the sequence keeps its own copy after the caller's temporary
  // is gone. The component's tag must be set before the sequence starts, as the trace is built
  // from both.
  Sequence Forever(std::string label = "") {
    Trace trace{tag + label};
    for (;;) co_await WaitSeconds(1);
  }
  void OnDisable() override { gCalls.push_back(tag + ":disable"); }
  void OnDestroy() override { gCalls.push_back(tag + ":destroy"); }
};
BW_REFLECT(Waiter) {}
}  // namespace

TEST_F(ComponentLayer, TeardownFinishesOneRootBeforeTheNextAndEndsSequencesBeforeOnDestroy) {
  // A scene that builds nothing, so whatever a load logs comes from tearing down the old one.
  Engine::RegisterScene("Blank", [](Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Blank"));
  auto make = [&](const std::string& tag, Transform* parent) -> Waiter& {
    auto& w = engine.CreateObject(tag, parent).AddComponent<Waiter>();
    w.tag = tag;
    w.StartSequence(w.Forever());
    return w;
  };
  // A survivor's sequence runs on through every load.
  make("keeper", nullptr).gameObject().KeepAcrossLoads();
  Waiter& a = make("a", nullptr);
  make("a/kid", &a.transform());
  Waiter& b = make("b", nullptr);
  b.StartSequence(b.Forever("#2"));
  engine.Frame(0.016f);
  Drain();
  ASSERT_TRUE(engine.LoadSceneNow("Blank"));
  // Within a root, every object is disabled first, parent before child; then each object in turn
  // has its sequences ended, in the order they started, and gets its OnDestroy. Root b is not
  // touched until a and its child are done, and the keeper does not appear.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"a:disable", "a/kid:disable", "a:sequence ends", "a:destroy",
                                               "a/kid:sequence ends", "a/kid:destroy", "b:disable",
                                               "b:sequence ends", "b#2:sequence ends", "b:destroy"}));
  ASSERT_EQ(engine.objects().size(), 1u);
  // Loaded again, with a new object running two sequences: the survivor's
  // sequence, seen by the teardown before, is not taken for this one's.
  Waiter& c = make("c", nullptr);
  c.StartSequence(c.Forever("#2"));
  engine.Frame(0.016f);
  ASSERT_TRUE(engine.LoadSceneNow("Blank"));
  EXPECT_EQ(Drain(), (std::vector<std::string>{"c:disable", "c:sequence ends", "c#2:sequence ends", "c:destroy"}));
  ASSERT_EQ(engine.objects().size(), 1u);  // the keeper, its sequence still running
  engine.Destroy(*engine.objects()[0]);
  engine.Frame(0.016f);
  // Its sequence ends at the frame's run of sequences, before the object goes.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"keeper:sequence ends", "keeper:disable", "keeper:destroy"}));
}

TEST_F(ComponentLayer, EveryDestroyRequestOfAFrameIsHonouredOnce) {
  struct Case {
    const char* what;
    // Runs between two frames, so the requests are still pending when the next frame starts.
    std::function<void(Engine&, Recorder& first, Recorder& second)> request;
    std::vector<std::string> expected;  // callbacks of the frame's end
  };
  const std::vector<Case> cases = {
      {"a component destroyed twice", [](Engine& e, Recorder& r, Recorder&) { e.Destroy(r); e.Destroy(r); },
       {"first:disable", "first:destroy"}},
      {"a component and then its object",
       [](Engine& e, Recorder& r, Recorder&) { e.Destroy(r); e.Destroy(r.gameObject()); },
       {"first:disable", "first:destroy"}},
      {"an object twice, and a second component",
       [](Engine& e, Recorder& r, Recorder& s) {
         // The component request is carried out before the object request although it was made
         // later, and the repeated object request adds nothing.
         e.Destroy(r.gameObject());
         e.Destroy(s);
         e.Destroy(r.gameObject());
       },
       {"second:disable", "second:destroy", "first:disable", "first:destroy"}},
      {"a scene loaded at once after the requests: the old scene goes, the requests with it",
       [](Engine& e, Recorder& r, Recorder& s) {
         // The load destroys both objects at once, so the two pending requests must not reach them
         // again at the end of the next frame.
         e.Destroy(s);
         e.Destroy(r.gameObject());
         e.LoadSceneNow("Blank");
       },
       {}},
  };
  Engine::RegisterScene("Blank", [](Engine&) {});
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.LoadSceneNow("Blank"));
    Recorder& first = MakeRecorder("first");
    Recorder& second = MakeRecorder("second");
    engine.Frame(0.016f);
    Drain();
    c.request(engine, first, second);
    // Taken before the frame so that callbacks made directly by the request, as with the immediate
    // load, are kept apart from those of the frame's end.
    std::vector<std::string> before = Drain();
    engine.Frame(0.016f);
    std::vector<std::string> calls;
    for (auto& s : Drain())
      if (s.ends_with(":disable") || s.ends_with(":destroy")) calls.push_back(s);
    EXPECT_EQ(calls, c.expected) << c.what;
    // What went before the frame: the immediate load told both of them once.
    if (c.expected.empty())
      EXPECT_EQ(before, (std::vector<std::string>{"first:disable", "first:destroy", "second:disable",
                                                  "second:destroy"}))
          << c.what;
  }
}

TEST_F(ComponentLayer, SceneLoadsDestroyTheOldSceneButKeepSurvivors) {
  // Static because scenes are registered on the class, not on one engine, so the builder that
  // writes to this may be kept after the test has returned.
  static Ref<Recorder> built;
  Engine::RegisterScene("One", [&](Engine& e) {
    auto& r = e.CreateObject("inOne").AddComponent<Recorder>();
    r.tag = "one";
    built = &r;
  });
  Engine::RegisterScene("Two", [](Engine& e) { e.CreateObject("inTwo"); });
  ASSERT_TRUE(engine.LoadSceneNow("One"));
  // A copy of its own, so the check follows this particular recorder.
  Ref<Recorder> inOne = built;
  Recorder& keeper = MakeRecorder("keeper");
  keeper.gameObject().KeepAcrossLoads();
  // Not marked to survive itself; it stays because its parent does.
  MakeRecorder("kid", &keeper.transform());
  engine.Frame(0.016f);
  engine.LoadScene("Two");  // at the end of the frame
  EXPECT_TRUE(inOne);
  engine.Frame(0.016f);
  EXPECT_EQ(engine.ActiveSceneName(), "Two");
  EXPECT_FALSE(inOne);
  EXPECT_NE(engine.Find("keeper/kid"), nullptr);
  EXPECT_NE(engine.Find("inTwo"), nullptr);
  EXPECT_EQ(engine.Find("inOne"), nullptr);
  // An unknown name fails without tearing anything down, and the active scene stays as it was.
  EXPECT_FALSE(engine.LoadSceneNow("NoSuchScene"));
  EXPECT_EQ(engine.ActiveSceneName(), "Two");
}

namespace {
// Asks, from its teardown, to keep an object that the same teardown reached first.
struct LateKeeper : Component {
  // A weak handle, tested before use because its object may already be gone when OnDestroy runs.
  Ref<GameObject> keep;
  void OnDestroy() override {
    if (keep) keep->KeepAcrossLoads();
  }
};
}  // namespace

TEST_F(ComponentLayer, AnObjectKeptFromATeardownThatAlreadyReachedItStillGoes) {
  Engine::RegisterScene("Blank", [](Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Blank"));
  Ref<GameObject> first = &engine.CreateObject("first");
  GameObject& root = engine.CreateObject("root");
  engine.CreateObject("kid", &root.transform());
  // Covers a request within one root: the later child asks to keep its earlier sibling.
  engine.CreateObject("late", &root.transform()).AddComponent<LateKeeper>().keep = engine.Find("kid");
  // Covers a request across roots: the last root asks to keep the first, whose teardown is already
  // finished by then.
  engine.CreateObject("last").AddComponent<LateKeeper>().keep = first;
  engine.Frame(0.016f);
  ASSERT_TRUE(engine.LoadSceneNow("Blank"));
  EXPECT_FALSE(first);
  EXPECT_TRUE(engine.objects().empty());
  EXPECT_EQ(engine.Find("kid"), nullptr);
}

TEST_F(ComponentLayer, AnEngineGoingAwayEndsEveryObjectSurvivorsToo) {
  Engine::RegisterScene("Blank", [](Engine&) {});
  {
    // Lives in an inner block so that its destructor runs, and logs, before the check that follows
    // the block.
    Engine own;
    ASSERT_TRUE(own.LoadSceneNow("Blank"));
    // The fixture's helper builds in the fixture's engine, so this one does the same for the local
    // engine.
    auto make = [&](const std::string& tag, Transform* parent) -> Recorder& {
      GameObject& o = own.CreateObject(tag, parent);
      Engine::ConstructionScope scope(own);
      auto& r = o.AddComponent<Recorder>();
      r.tag = tag;
      return r;
    };
    Recorder& keeper = make("keeper", nullptr);
    keeper.gameObject().KeepAcrossLoads();
    make("kid", &keeper.transform());
    make("scene", nullptr);
    own.Frame(0.016f);
    Drain();
  }
  // Being kept across loads gives no protection here. The order is the one a load uses: a whole
  // root is disabled and destroyed, with its child, before the next root begins.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"keeper:disable", "kid:disable", "keeper:destroy", "kid:destroy",
                                               "scene:disable", "scene:destroy"}));
}

TEST_F(ComponentLayer, TemplateCopiesReferToThemselvesAndAreCreatedWhole) {
  struct Link : Component {
    Ref<Transform> partner;
    bool partnerSetAtCreate = false;
    // Notes whether the reference was already filled in when OnCreate ran, which tells if the copy
    // was complete before its first callback.
    void OnCreate() override { partnerSetAtCreate = static_cast<bool>(partner); }
  };
  Prefab bike("bike", [](Engine& e) -> GameObject& {
    GameObject& root = e.CreateObject("bike");
    GameObject& wheel = e.CreateObject("wheel", &root.transform());
    wheel.transform().SetLocalPosition({1, 0, 0});
    // Points at the wheel built here. Each copy must end up pointing at its own wheel instead.
    root.AddComponent<Link>().partner = &wheel.transform();
    return root;
  });
  GameObject* a = bike.Instantiate({10, 0, 0}, Quat::Identity());
  // The wheel sits at (1, 0, 0) under its root. Turned 90 degrees about z that becomes (0, 1, 0),
  // and moved by the root's position it lands at (-10, 1, 0), as checked below.
  GameObject* b = bike.Instantiate({-10, 0, 0}, Quat::AngleAxis(90, {0, 0, 1}));
  Link* la = a->GetComponent<Link>();
  Link* lb = b->GetComponent<Link>();
  EXPECT_TRUE(la->partnerSetAtCreate);
  // The conditional keeps a failed Find from being dereferenced, so a missing wheel fails the
  // comparison and does not crash the test.
  EXPECT_EQ(&la->partner->gameObject(), a->transform().Find("wheel") ? &a->transform().Find("wheel")->gameObject() : nullptr);
  EXPECT_NE(la->partner.get(), lb->partner.get());
  EXPECT_NEAR(lb->partner->position().x, -10, 1e-4);
  EXPECT_NEAR(lb->partner->position().y, 1, 1e-4);
}

TEST_F(ComponentLayer, NameTableCallsAndReadsByName) {
  Recorder& r = MakeRecorder("named");
  Drain();
  Binding b{Ref<Component>(r), "Ping", {}};
  // The binding holds the recorder as a plain Component, yet its label carries the name of the
  // actual class.
  EXPECT_EQ(b.Label(), "Recorder.Ping");
  EXPECT_TRUE(b.Call());
  EXPECT_EQ(Drain(), std::vector<std::string>{"named:ping"});
  // An unknown method name is reported as false.
  EXPECT_FALSE((Binding{Ref<Component>(r), "Missing", {}}.Call()));
  EXPECT_EQ(std::get<int>(r.Info().FindField("count")->get(&r)), 3);
  EXPECT_NE(ClassRegistry::Find("Recorder"), nullptr);
  EXPECT_EQ(engine.FindComponentByClass("Recorder"), &r);
}

TEST(MathTest, EulerAnglesRoundTripInZXYOrderWithinZeroTo360) {
  struct Case {
    Vec3 euler;
  };
  const Case cases[] = {{{0, 0, 215}}, {{0, 350, 0}}, {{30, 40, 50}}, {{10, 200, 330}}};
  for (const Case& c : cases) {
    // The angles that come back may differ from those put in and still mean the same rotation, so
    // the rotations are compared and not the angles.
    Vec3 e = Quat::Euler(c.euler).EulerAngles();
    Quat a = Quat::Euler(c.euler), b = Quat::Euler(e);
    // A quaternion and its negative are the same rotation, so a dot product of either 1 or -1
    // counts as equal.
    EXPECT_NEAR(std::fabs(a.Dot(b)), 1, 1e-4) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_GE(e.z, 0);
    EXPECT_LT(e.z, 360);
  }
  EXPECT_NEAR(Quat::AngleAxis(-30, {0, 0, 1}).EulerAngles().z, 330, 1e-3);
  // Positive rotation about z turns +x toward +y.
  Vec3 v = Quat::AngleAxis(90, {0, 0, 1}) * Vec3{1, 0, 0};
  EXPECT_NEAR(v.y, 1, 1e-5);
  // The short way from 350 to 10 is 20 degrees upward, so halfway is 350 + 10 = 360. The result is
  // not wrapped back to 0, and a plain average would give 180.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-3);
}
