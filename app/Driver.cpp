#include "app/Driver.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/core/Engine.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "app/DriverUi.hpp"
#include "platform/ui/UiInput.hpp"

using Json = nlohmann::json;

namespace {

Json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }
Json Ok() { return {{"ok", true}}; }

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

bw::Value FromJson(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

Json Vec(bw::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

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
  auto bind = [this](Json (Driver::*f)(const Json&)) { return [this, f](const Json& j) { return (this->*f)(j); }; };
  commands_ = {
      {"scene", bind(&Driver::Scene)},   {"step", bind(&Driver::Step)},       {"key", bind(&Driver::Key)},
      {"get", bind(&Driver::Get)},       {"find", bind(&Driver::Find)},       {"tree", bind(&Driver::Tree)},
      {"inspect", bind(&Driver::Inspect)}, {"call", bind(&Driver::Call)},     {"prefs", bind(&Driver::Prefs)},
      {"set_pref", bind(&Driver::SetPref)}, {"log", bind(&Driver::Log)},      {"focus", bind(&Driver::Focus)},
      {"clock", bind(&Driver::Clock)},   {"quit", bind(&Driver::Quit)},
      {"tap", [this](const Json& j) { return Tap(j, 0); }},
      {"press", [this](const Json& j) { return Tap(j, 1); }},
      {"release", [this](const Json& j) { return Tap(j, 2); }},
  };
  stepper = [this](int frames) { engine_.Step(frames); };
}

std::string Driver::Handle(const std::string& line) {
  Json answer;
  try {
    Json cmd = Json::parse(line);
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) {
      answer = Fail("a command is an object with a \"cmd\" string");
    } else {
      auto it = commands_.find(cmd["cmd"].get<std::string>());
      answer = it == commands_.end() ? Fail("unknown command " + cmd["cmd"].get<std::string>()) : it->second(cmd);
    }
  } catch (const Json::parse_error& e) {
    answer = Fail(std::string("not JSON: ") + e.what());
  } catch (const std::exception& e) {
    answer = Fail(e.what());
  }
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bw::GameObject* Driver::Target(const Json& cmd, std::string& error) const {
  if (cmd.contains("path")) {
    std::string p = cmd["path"].get<std::string>();
    bw::GameObject* o = engine_.Find(p);
    if (!o) error = "no object at " + p;
    return o;
  }
  if (cmd.contains("binding")) {
    std::string b = cmd["binding"].get<std::string>();
    auto found = DriverUi::FindByBinding(engine_, b);
    if (found.empty()) error = "no button bound to " + b;
    else {
      // Pages that slid away stay active off screen: one a touch reaches comes first.
      auto& ui = engine_.Service<bw::UiInput>();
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
  int frames = 1;
  if (cmd.contains("frames")) frames = cmd["frames"].get<int>();
  else if (cmd.contains("seconds")) frames = static_cast<int>(std::lround(cmd["seconds"].get<double>() * 60.0));
  if (frames < 0 || frames > 60 * 60 * 60) return Fail("steps are 0 to 216000 frames");
  stepper(frames);
  return {{"ok", true}, {"time", engine_.time()}, {"frame", engine_.frameCount()}, {"scene", engine_.ActiveSceneName()}};
}

Json Driver::Tap(const Json& cmd, int kind) {
  std::string error;
  bw::GameObject* o = Target(cmd, error);
  if (!o) return Fail(error);
  std::string why = kind == 0 ? DriverUi::Tap(engine_, *o) : kind == 1 ? DriverUi::Press(engine_, *o) : DriverUi::Release(engine_, *o);
  if (!why.empty()) return Fail(why);
  return {{"ok", true}, {"path", o->Path()}};
}

Json Driver::Key(const Json& cmd) {
  if (!cmd.contains("key")) return Fail("key needs \"key\"");
  bool down = cmd.value("down", true);
  std::string why = DriverUi::Key(engine_, cmd["key"].get<std::string>(), down);
  return why.empty() ? Ok() : Fail(why);
}

Json Driver::Get(const Json& cmd) {
  std::string error;
  bw::GameObject* o = Target(cmd, error);
  if (!o) return Fail(error);
  Json a = {{"ok", true}, {"path", o->Path()}, {"active", o->activeInHierarchy()}, {"activeSelf", o->activeSelf()},
            {"position", Vec(o->transform().position())}, {"localPosition", Vec(o->transform().localPosition())},
            {"localScale", Vec(o->transform().localScale())}, {"tag", o->tag()}};
  DriverUi::Describe(engine_, *o, a);
  return a;
}

Json Driver::Find(const Json& cmd) {
  Json paths = Json::array();
  if (cmd.contains("name")) {
    for (bw::GameObject* o : engine_.FindAll(cmd["name"].get<std::string>())) paths.push_back(o->Path());
  } else if (cmd.contains("binding")) {
    for (bw::GameObject* o : DriverUi::FindByBinding(engine_, cmd["binding"].get<std::string>())) paths.push_back(o->Path());
  } else {
    return Fail("find needs \"name\" or \"binding\"");
  }
  return {{"ok", true}, {"paths", paths}};
}

Json Driver::Tree(const Json&) {
  Json roots = Json::array();
  for (bw::GameObject* r : engine_.Roots())
    if (!r->pendingDestroy()) roots.push_back(TreeOf(*r));
  return {{"ok", true}, {"scene", engine_.ActiveSceneName()}, {"roots", roots}};
}

Json Driver::Inspect(const Json& cmd) {
  if (!cmd.contains("class")) return Fail("inspect needs \"class\"");
  std::string cls = cmd["class"].get<std::string>();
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
  if (!cmd.contains("class") || !cmd.contains("method")) return Fail("call needs \"class\" and \"method\"");
  std::string cls = cmd["class"].get<std::string>(), method = cmd["method"].get<std::string>();
  std::vector<bw::Value> args;
  if (cmd.contains("args")) {
    if (!cmd["args"].is_array()) return Fail("\"args\" is an array");
    for (auto& a : cmd["args"]) args.push_back(FromJson(a));
  }
  bw::Component* c = engine_.FindComponentByClass(cls);
  const bw::ClassInfo* info = c ? &c->Info() : bw::ClassRegistry::Find(cls);
  if (!info) return Fail("no live instance or class named " + cls);
  const bw::MethodInfo* m = info->FindMethod(method);
  if (!m) return Fail(cls + " has no operation " + method);
  if (!m->isStatic && !c) return Fail(cls + " has no live instance");
  if (static_cast<int>(args.size()) != m->arity)
    return Fail(cls + "." + method + " takes " + std::to_string(m->arity) + " arguments");
  bw::Value r = m->call(c, args);
  return {{"ok", true}, {"result", ToJson(r)}};
}

Json Driver::Prefs(const Json& cmd) {
  Json all = Json::object();
  for (auto& e : bw::Prefs::All()) {
    if (e.type == bw::PrefType::Int) all[e.key] = e.i;
    else if (e.type == bw::PrefType::Float) all[e.key] = e.f;
    else all[e.key] = e.s;
  }
  if (cmd.contains("key")) {
    std::string k = cmd["key"].get<std::string>();
    return {{"ok", true}, {"key", k}, {"value", all.contains(k) ? all[k] : Json(nullptr)}};
  }
  return {{"ok", true}, {"prefs", all}};
}

Json Driver::SetPref(const Json& cmd) {
  if (!cmd.contains("key") || !cmd.contains("value")) return Fail("set_pref needs \"key\", \"type\" and \"value\"");
  std::string key = cmd["key"].get<std::string>(), type = cmd.value("type", "");
  const Json& v = cmd["value"];
  if (type.empty()) type = v.is_string() ? "string" : v.is_number_integer() ? "int" : "float";
  if (type == "int" && v.is_number()) bw::Prefs::SetInt(key, v.get<int>());
  else if (type == "float" && v.is_number()) bw::Prefs::SetFloat(key, v.get<float>());
  else if (type == "string" && v.is_string()) bw::Prefs::SetString(key, v.get<std::string>());
  else return Fail("type is int, float or string, and the value must match it");
  return Ok();
}

Json Driver::Log(const Json& cmd) {
  int since = cmd.value("since", 0);
  Json lines = Json::array();
  for (auto& l : bw::Log::Since(since))
    lines.push_back({{"index", l.index}, {"level", bw::Log::LevelName(l.level)}, {"text", l.text}});
  return {{"ok", true}, {"lines", lines}, {"next", bw::Log::Count()}};
}

Json Driver::Focus(const Json& cmd) {
  if (!cmd.contains("value") || !cmd["value"].is_boolean()) return Fail("focus needs a boolean \"value\"");
  engine_.SetFocus(cmd["value"].get<bool>());
  return Ok();
}

Json Driver::Clock(const Json& cmd) {
  if (cmd.contains("utc")) {
    auto t = bw::Clock::ParseUtc(cmd["utc"].get<std::string>());
    if (!t) return Fail("utc is like 2026-12-22T10:00:00Z");
    bw::Clock::SetUtc(*t);
  } else if (cmd.contains("advance_hours")) {
    bw::Clock::AdvanceHours(cmd["advance_hours"].get<double>());
  } else if (!cmd.contains("reset")) {
    return Fail("clock needs \"utc\" or \"advance_hours\"");
  } else {
    bw::Clock::Reset();
  }
  return {{"ok", true}, {"utc", bw::Clock::FormatUtc(bw::Clock::UtcNow())}};
}

Json Driver::Quit(const Json&) {
  quit_ = true;
  return Ok();
}
