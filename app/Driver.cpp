/*
 * Runs a script's commands against the engine: one line of JSON in, one line of JSON out. Handle
 * parses the line and looks its "cmd" up in a table of handlers, which read their arguments
 * through typed field readers. Those throw on a missing or unfit field, and Handle turns the
 * exception into an answer with ok false, so the handlers carry no error path for it. Commands
 * that act on one object share a lookup by path or by button binding. Frames advance through the
 * stepper that the constructor sets up.
 */
#include "app/Driver.hpp"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Engine.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/sdk/PlatformReport.hpp"
#include "app/DriverNetwork.hpp"
#include "app/ControlRouter.hpp"
#include "app/DriverUi.hpp"
#include "platform/ui/UiInput.hpp"

using Json = nlohmann::json;

namespace {

Json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }
Json Ok() { return {{"ok", true}}; }

// Visits the variant with one overload per alternative, so a new alternative in bw::Value needs
// one here to compile. JSON has no infinity or NaN, so a float that is not finite is answered as
// null.
Json ToJson(const bw::Value& v) {
  struct V {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(int i) const { return i; }
    Json operator()(float f) const { return std::isfinite(f) ? Json(f) : Json(nullptr); }
    Json operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

// The value as the script wrote it, cut short, for error lines.
std::string Shown(const Json& v) { return bw::DataFile::Excerpt(v); }

// Builds the exception and leaves the throw to the caller. Pass null for a field that is missing;
// otherwise the offending value is quoted at the end of the line.
std::invalid_argument Refuse(const char* field, const std::string& what, const Json* given) {
  std::string line = std::string("\"") + field + "\" " + what;
  if (given) line += ", not " + Shown(*given);
  return std::invalid_argument(line);
}

// Ten significant digits are enough to print the int limits in full, such as 2147483647, instead
// of in exponent form.
std::string Range(double lo, double hi) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "from %.10g to %.10g", lo, hi);
  return buf;
}

// An argument of `call`: a whole number is an int, any other number a float;
// either must fit.
bw::Value FromJson(const Json& j, size_t index) {
  const std::string field = "args[" + std::to_string(index) + "]";
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) {
    // Unsigned values are compared in their own type first: one beyond the long long range would
    // turn negative in a signed read and could slip under INT_MAX. So 3000000000 is refused here
    // instead of wrapping in the cast below.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > INT_MAX : j.get<long long>() < INT_MIN || j.get<long long>() > INT_MAX)
      throw Refuse(field.c_str(), "is a whole number " + Range(INT_MIN, INT_MAX), &j);
    return static_cast<int>(j.get<long long>());
  }
  if (j.is_number()) {
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN, which fails each comparison, is refused along
    // with values too large for a float.
    if (!(std::fabs(d) <= FLT_MAX)) throw Refuse(field.c_str(), "is a number " + Range(-FLT_MAX, FLT_MAX), &j);
    return static_cast<float>(d);
  }
  if (j.is_string()) return j.get<std::string>();
  // Null, arrays and objects are not refused; they arrive as a default Value.
  return {};
}

Json Vec(bw::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Walks the children depth first. "self" is the object's own switch and "active" also depends on
// its parents, so a child can show self true and active false. Empty component and child lists are
// left out to keep the answer short.
Json TreeOf(const bw::GameObject& o) {
  Json kids = Json::array();
  for (bw::Transform* c : o.transform().children()) kids.push_back(TreeOf(c->gameObject()));
  Json comps = Json::array();
  for (auto& c : o.components())
    if (c->ClassName() != "Transform") comps.push_back(c->ClassName());
  Json n = {{"name", o.name()}, {"active", o.activeInHierarchy()}, {"self", o.activeSelf()}};
  if (!comps.empty()) n["components"] = comps;
  if (!kids.empty()) n["children"] = kids;
  return n;
}

}  // namespace

Driver::Driver(bw::Engine& engine) : engine_(engine) {
  // Wraps a member function as a table entry. The entries capture this, so the table must not
  // outlive the driver or be copied to another one.
  auto bind = [this](Json (Driver::*f)(const Json&)) { return [this, f](const Json& j) { return (this->*f)(j); }; };
  // One row per command; other layers add theirs with Add().
  commands_ = {
      {"scene", bind(&Driver::Scene)},
      {"step", bind(&Driver::Step)},
      {"tap", [this](const Json& j) { return Tap(j, 0); }},
      {"press", [this](const Json& j) { return Tap(j, 1); }},
      {"release", [this](const Json& j) { return Tap(j, 2); }},
      {"key", bind(&Driver::Key)},
      {"get", bind(&Driver::Get)},
      {"find", bind(&Driver::Find)},
      {"tree", bind(&Driver::Tree)},
      {"inspect", bind(&Driver::Inspect)},
      {"call", bind(&Driver::Call)},
      {"prefs", bind(&Driver::Prefs)},
      {"set_pref", bind(&Driver::SetPref)},
      {"log", bind(&Driver::Log)},
      {"focus", bind(&Driver::Focus)},
      {"clock", bind(&Driver::Clock)},
      {"network", [](const Json& j) { return DriverNetwork::Handle(j); }},
      {"quit", bind(&Driver::Quit)},
      {"platform", [](const Json& j) { return bw::PlatformReport::Handle(j); }},
  };
  stepper = [this](int frames) {
    // Keys held through the steps ride whenever the run takes riding input.
    auto& router = engine_.Service<ControlRouter>();
    // Steps one frame at a time, because a run may begin or stop taking riding input in the middle
    // of a long step. The held keys are written before each frame so that the frame sees them.
    for (int i = 0; i < frames; ++i) {
      router.HoldRiding();
      engine_.Step(1);
    }
  };
}

// Gives an answer for blank, oversized, malformed and unknown input as well as for good commands,
// so that a script reading one answer per line stays in step.
std::string Driver::Handle(const std::string& line) {
  Json answer;
  try {
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) {
      // A script waiting for an answer to every line it sent gets one here too.
      answer = Fail("a blank line is no command: send one JSON object with a \"cmd\" per line");
    } else if (line.size() > kMaxLineBytes) {
      // The length is tested before parsing, so an oversized line costs no parse.
      answer = Fail("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes; this one is longer");
    } else {
      Json cmd;
      std::string field, problem;
      if (!bw::DataFile::ParseJson(line, &cmd, &field, &problem))
        answer = Fail("not JSON: " + (field == "(document)" ? problem : field + ": " + problem));
      else if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) {
        answer = Fail("a command is an object with a \"cmd\" string");
      } else {
        auto it = commands_.find(cmd["cmd"].get<std::string>());
        answer = it == commands_.end() ? Fail("unknown command " + Shown(cmd["cmd"])) : it->second(cmd);
      }
    }
  } catch (const std::exception& e) {
    // Refusals thrown by the field readers end here. What a handler did before the throw is not
    // undone, so handlers should read their fields before they change anything.
    answer = Fail(e.what());
  }
  // The answer is dumped without indentation, which keeps it on one line, as line breaks inside
  // strings are escaped. Bytes that are not valid UTF-8 are replaced; the strict mode would throw
  // here, outside the try block.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- field readers

std::string Driver::Text(const Json& cmd, const char* field) {
  if (!cmd.contains(field)) throw Refuse(field, "is missing (a string)", nullptr);
  const Json& v = cmd[field];
  if (!v.is_string()) throw Refuse(field, "is a string", &v);
  return v.get<std::string>();
}

// The default stands in for a missing field only. A field that is present with the wrong type,
// null included, is still refused; the other readers with a default work the same way.
std::string Driver::Text(const Json& cmd, const char* field, const std::string& absent) {
  return cmd.contains(field) ? Text(cmd, field) : absent;
}

bool Driver::Flag(const Json& cmd, const char* field) {
  if (!cmd.contains(field)) throw Refuse(field, "is missing (true or false)", nullptr);
  const Json& v = cmd[field];
  if (!v.is_boolean()) throw Refuse(field, "is true or false", &v);
  return v.get<bool>();
}

bool Driver::Flag(const Json& cmd, const char* field, bool absent) {
  return cmd.contains(field) ? Flag(cmd, field) : absent;
}

// Accepts any JSON number with a whole value inside the inclusive range, so 3 and 3.0 both give 3,
// while 3.5 is refused.
long long Driver::Whole(const Json& cmd, const char* field, long long lo, long long hi) {
  const std::string what = "is a whole number " + Range(static_cast<double>(lo), static_cast<double>(hi));
  // Dropping the first three characters removes "is ", so the text reads "is missing (a whole
  // number from 0 to 5)".
  if (!cmd.contains(field)) throw Refuse(field, "is missing (" + what.substr(3) + ")", nullptr);
  const Json& v = cmd[field];
  // This test must come before the integer one, which is also true for unsigned values. The parser
  // stores whole numbers without a minus sign as unsigned.
  if (v.is_number_unsigned()) {
    const unsigned long long u = v.get<unsigned long long>();
    // A negative hi is ruled out first, since cast to unsigned it would become a huge limit and
    // let the value through. Once u is known to be at most hi, its cast to long long cannot
    // overflow.
    if (hi < 0 || u > static_cast<unsigned long long>(hi) || static_cast<long long>(u) < lo) throw Refuse(field, what, &v);
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) {
    const long long i = v.get<long long>();
    if (i < lo || i > hi) throw Refuse(field, what, &v);
    return i;
  }
  if (v.is_number_float()) {
    // Beyond 2^53 a double is whole anyway; the range check keeps that out.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      throw Refuse(field, what, &v);
    return static_cast<long long>(d);
  }
  throw Refuse(field, what, &v);
}

long long Driver::Whole(const Json& cmd, const char* field, long long lo, long long hi, long long absent) {
  return cmd.contains(field) ? Whole(cmd, field, lo, hi) : absent;
}

double Driver::Number(const Json& cmd, const char* field, double lo, double hi) {
  const std::string what = "is a number " + Range(lo, hi);
  if (!cmd.contains(field)) throw Refuse(field, "is missing (" + what.substr(3) + ")", nullptr);
  const Json& v = cmd[field];
  if (!v.is_number()) throw Refuse(field, what, &v);
  const double d = v.get<double>();
  // The negated form refuses NaN as well as values outside the range.
  if (!(d >= lo && d <= hi)) throw Refuse(field, what, &v);
  return d;
}

// ---- commands

bw::GameObject* Driver::Target(const Json& cmd, std::string& error) const {
  // A path wins when both fields are given, and a path that finds nothing does not fall back to
  // the binding. On failure the result is null and error holds the reason.
  if (cmd.contains("path")) {
    std::string p = Text(cmd, "path");
    bw::GameObject* o = engine_.Find(p);
    if (!o) error = "no object at " + p;
    return o;
  }
  if (cmd.contains("binding")) {
    std::string b = Text(cmd, "binding");
    auto found = DriverUi::FindByBinding(engine_, b);
    if (found.empty()) error = "no button bound to " + b;
    else {
      // Pages that slid away stay active off screen: one a touch reaches comes first.
      auto& ui = engine_.Service<bw::UiInput>();
      // Several buttons can share a binding. The choice goes from the first one a touch reaches,
      // to the first active one, to the first found; the empty case was answered above, so front()
      // is valid.
      for (bw::GameObject* o : found)
        if (ui.WhyNotTouchable(*o).empty()) return o;
      for (bw::GameObject* o : found)
        if (o->activeInHierarchy()) return o;
      return found.front();
    }
    return nullptr;
  }
  error = "give a path or a binding";
  return nullptr;
}

Json Driver::Scene(const Json&) { return {{"ok", true}, {"scene", engine_.ActiveSceneName()}}; }

Json Driver::Step(const Json& cmd) {
  constexpr long long kMaxFrames = 60 * 60 * 60;  // an hour of frames in one command
  long long frames = 1;
  // "frames" wins over "seconds", and with neither the command steps one frame. Seconds count at
  // 60 frames each and round to the nearest: 0.5 gives 30 frames, 0.01 gives 0.6 and so 1, and
  // 0.005 gives 0.3 and so none.
  if (Has(cmd, "frames")) frames = Whole(cmd, "frames", 0, kMaxFrames);
  else if (Has(cmd, "seconds")) frames = std::llround(Number(cmd, "seconds", 0, kMaxFrames / 60.0) * 60.0);
  stepper(static_cast<int>(frames));
  return {{"ok", true}, {"time", engine_.time()}, {"frame", engine_.frameCount()}, {"scene", engine_.ActiveSceneName()}};
}

// The kind is 0 for a tap, 1 for a press and 2 for a release, as set in the command table. A text
// that comes back from the UI call is the reason it was refused; an empty one means it went
// through.
Json Driver::Tap(const Json& cmd, int kind) {
  std::string error;
  bw::GameObject* o = Target(cmd, error);
  if (!o) return Fail(error);
  std::string why = kind == 0 ? DriverUi::Tap(engine_, *o) : kind == 1 ? DriverUi::Press(engine_, *o) : DriverUi::Release(engine_, *o);
  if (!why.empty()) return Fail(why);
  return {{"ok", true}, {"path", o->Path()}};
}

Json Driver::Key(const Json& cmd) {
  // "down" may be left out and then means a key press; send false to let the key go.
  std::string why = DriverUi::Key(engine_, Text(cmd, "key"), Flag(cmd, "down", true));
  return why.empty() ? Ok() : Fail(why);
}

Json Driver::Get(const Json& cmd) {
  std::string error;
  bw::GameObject* o = Target(cmd, error);
  if (!o) return Fail(error);
  Json a = {{"ok", true}, {"path", o->Path()}, {"active", o->activeInHierarchy()}, {"activeSelf", o->activeSelf()},
            {"position", Vec(o->transform().position())}, {"localPosition", Vec(o->transform().localPosition())},
            {"localScale", Vec(o->transform().localScale())}, {"tag", o->tag()}};
  // Adds its own fields to the same answer, after the ones common to all objects.
  DriverUi::Describe(engine_, *o, a);
  return a;
}

Json Driver::Find(const Json& cmd) {
  Json paths = Json::array();
  if (Has(cmd, "name")) {
    for (bw::GameObject* o : engine_.FindAll(Text(cmd, "name"))) paths.push_back(o->Path());
  } else if (Has(cmd, "binding")) {
    for (bw::GameObject* o : DriverUi::FindByBinding(engine_, Text(cmd, "binding"))) paths.push_back(o->Path());
  } else {
    return Fail("find needs \"name\" or \"binding\"");
  }
  return {{"ok", true}, {"paths", paths}};
}

Json Driver::Tree(const Json&) {
  Json roots = Json::array();
  // Roots already marked for destruction are left out, although the engine still lists them.
  for (bw::GameObject* r : engine_.Roots())
    if (!r->pendingDestroy()) roots.push_back(TreeOf(*r));
  return {{"ok", true}, {"scene", engine_.ActiveSceneName()}, {"roots", roots}};
}

Json Driver::Inspect(const Json& cmd) {
  std::string cls = Text(cmd, "class");
  // The live component's own class info is preferred to the registry's. With no live instance the
  // class can still be inspected, but then just its static fields are read, since the others need
  // an object.
  bw::Component* c = engine_.FindComponentByClass(cls);
  const bw::ClassInfo* info = c ? &c->Info() : bw::ClassRegistry::Find(cls);
  if (!info) return Fail("no class " + cls);
  Json fields = Json::object();
  for (auto& f : info->fields())
    if (c || f.isStatic) fields[f.name] = ToJson(f.get(c));
  Json a = {{"ok", true}, {"class", cls}, {"live", c != nullptr}, {"fields", fields}};
  if (c) a["path"] = c->gameObject().Path();
  return a;
}

Json Driver::Call(const Json& cmd) {
  if (!Has(cmd, "class") || !Has(cmd, "method")) return Fail("call needs \"class\" and \"method\"");
  std::string cls = Text(cmd, "class"), method = Text(cmd, "method");
  std::vector<bw::Value> args;
  if (Has(cmd, "args")) {
    if (!cmd["args"].is_array()) return Fail("\"args\" is an array");
    // The index passed is the count converted so far, so an error names the argument by its place,
    // as in "args[1]" for the second.
    for (auto& a : cmd["args"]) args.push_back(FromJson(a, args.size()));
  }
  bw::Component* c = engine_.FindComponentByClass(cls);
  const bw::ClassInfo* info = c ? &c->Info() : bw::ClassRegistry::Find(cls);
  if (!info) return Fail("no live instance or class named " + cls);
  const bw::MethodInfo* m = info->FindMethod(method);
  if (!m) return Fail(cls + " has no operation " + method);
  if (!m->isStatic && !c) return Fail(cls + " has no live instance");
  // The count is checked before the call. Static methods get this far without a live instance and
  // are called with a null component.
  if (static_cast<int>(args.size()) != m->arity)
    return Fail(cls + "." + method + " takes " + std::to_string(m->arity) + " arguments");
  bw::Value r = m->call(c, args);
  return {{"ok", true}, {"result", ToJson(r)}};
}

Json Driver::Prefs(const Json& cmd) {
  Json all = Json::object();
  for (auto& e : bw::Prefs::All()) {
    if (e.type == bw::PrefType::Int) all[e.key] = e.i;
    else if (e.type == bw::PrefType::Float) all[e.key] = std::isfinite(e.f) ? Json(e.f) : Json(nullptr);
    else all[e.key] = e.s;
  }
  Json unsaved = Json::array();
  for (const std::string& k : bw::Prefs::Unsaved()) unsaved.push_back(k);
  if (Has(cmd, "key")) {
    std::string k = Text(cmd, "key");
    // A key that is not stored is answered with a null value, not as an error. "saved" appears
    // only when it is false.
    Json a = {{"ok", true}, {"key", k}, {"value", all.contains(k) ? all[k] : Json(nullptr)}};
    if (std::find(unsaved.begin(), unsaved.end(), k) != unsaved.end()) a["saved"] = false;
    return a;
  }
  Json a = {{"ok", true}, {"prefs", all}};
  if (!unsaved.empty()) a["unsaved"] = unsaved;
  return a;
}

Json Driver::SetPref(const Json& cmd) {
  if (!Has(cmd, "key") || !Has(cmd, "value")) return Fail("set_pref needs \"key\", \"type\" and \"value\"");
  const std::string key = Text(cmd, "key");
  std::string type = Text(cmd, "type", "");
  const Json& v = cmd["value"];
  // Without a "type" the JSON form decides: 5 is an int, 5.0 a float and "5" a string. Other
  // kinds, such as true, fall to float and are refused there as a mismatch.
  if (type.empty()) type = v.is_string() ? "string" : v.is_number_integer() ? "int" : "float";
  const char* mismatch = "type is int, float or string, and the value must match it";
  bool saved = false;
  if (type == "int") {
    if (!v.is_number()) return Fail(mismatch);
    // The range passed to the reader makes the narrowing cast exact. With "type" given as int, 5.0
    // is accepted and stored as 5.
    saved = bw::Prefs::SetInt(key, static_cast<int>(Whole(cmd, "value", INT_MIN, INT_MAX)));
  } else if (type == "float") {
    if (!v.is_number()) return Fail(mismatch);
    saved = bw::Prefs::SetFloat(key, static_cast<float>(Number(cmd, "value", -FLT_MAX, FLT_MAX)));
  } else if (type == "string") {
    if (!v.is_string()) return Fail(mismatch);
    saved = bw::Prefs::SetString(key, v.get<std::string>());
  } else {
    return Fail(mismatch);
  }
  // The game goes on with the value in memory, but a script must not take it for stored.
  if (!saved) return Fail("\"" + key + "\" was not saved: " + bw::Prefs::LastError());
  return Ok();
}

Json Driver::Log(const Json& cmd) {
  const int since = static_cast<int>(Whole(cmd, "since", 0, INT_MAX, 0));
  Json lines = Json::array();
  for (auto& l : bw::Log::Since(since))
    lines.push_back({{"index", l.index}, {"level", bw::Log::LevelName(l.level)}, {"text", l.text}});
  return {{"ok", true}, {"lines", lines}, {"next", bw::Log::Count()}};
}

Json Driver::Focus(const Json& cmd) {
  engine_.SetFocus(Flag(cmd, "value"));
  return Ok();
}

// "utc" wins over "advance_hours", which wins over "reset". The answer reads the clock again, so
// it shows the time after the change.
Json Driver::Clock(const Json& cmd) {
  using bw::Clock;
  const std::string years = std::to_string(Clock::kFirstYear) + " to " + std::to_string(Clock::kLastYear);
  if (Has(cmd, "utc")) {
    auto t = Clock::ParseUtc(Text(cmd, "utc"));
    if (!t) return Fail("\"utc\" is like 2026-12-22T10:00:00Z, in the years " + years);
    Clock::SetUtc(*t);
  } else if (Has(cmd, "advance_hours")) {
    // The clock holds nanoseconds in 64 bits: keep it inside the years it can show.
    auto seconds = [](Clock::TimePoint t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
    const double first = seconds(*Clock::ParseUtc(std::to_string(Clock::kFirstYear) + "-01-01T00:00:00Z"));
    const double last = seconds(*Clock::ParseUtc(std::to_string(Clock::kLastYear) + "-12-31T23:59:59Z"));
    // This limits the size of the jump alone, to the whole span of years in either direction.
    // Where it lands is tested next: one hour forward passes here but is refused when the clock
    // stands at the last second of the last year.
    const double hours = Number(cmd, "advance_hours", -(last - first) / 3600, (last - first) / 3600);
    const double to = seconds(Clock::UtcNow()) + hours * 3600;
    // Tested before the clock is moved, so a refused command leaves the time as it was.
    if (to < first || to > last) return Fail("\"advance_hours\" would take the clock outside the years " + years);
    Clock::AdvanceHours(hours);
  } else if (!Has(cmd, "reset")) {
    return Fail("clock needs \"utc\" or \"advance_hours\"");
  } else {
    Clock::Reset();
  }
  return {{"ok", true}, {"utc", Clock::FormatUtc(Clock::UtcNow())}};
}

Json Driver::Quit(const Json&) {
  // Just raises the flag, so this command is still answered.
  quit_ = true;
  return Ok();
}
