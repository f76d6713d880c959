/*
 * Finds operations and fields by name and runs them on live components. A button's Binding::Call
 * resolves its weak target and passes it to CallByName, which looks the method up in the class's
 * table and invokes the stored converter. The class registry is one process-wide map, filled by
 * the static registrars.
 */
#include "platform/core/Reflect.hpp"

#include <map>
#include <mutex>

#include "platform/core/Component.hpp"
#include "platform/device/Log.hpp"

namespace bw {

std::string ValueToString(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      // to_string writes six decimals, so 2.5 goes from "2.500000" to "2.5", and 3 from "3.000000"
      // through "3." to "3".
      std::string s = std::to_string(f);
      while (s.size() > 1 && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

// Scans in registration order, so the first of two equal names wins. The pointer leads into the
// vector and can dangle if more methods are added.
const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
  for (auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

namespace {
std::map<std::string, const ClassInfo*, std::less<>>& Table() {
  // Built on first use, so registrars in other source files can run in whatever order static
  // initialization takes.
  static std::map<std::string, const ClassInfo*, std::less<>> t;
  return t;
}
}  // namespace

// Keeps a pointer, so info must outlive the table; a repeated name replaces the earlier entry.
void ClassRegistry::Add(const ClassInfo& info) { Table()[info.name()] = &info; }

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (auto& [k, v] : Table()) out.push_back(v);
  return out;
}

std::string Binding::Label() const {
  std::string cls = target ? target->ClassName() : std::string("?");
  std::string s = cls + "." + method;
  if (!args.empty()) {
    s += "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + ValueToString(args[i]);
    s += ")";
  }
  return s;
}

bool Binding::Call() const {
  Component* t = target.get();
  if (!t) {
    Log::Warning("binding " + method + ": its target is gone");
    return false;
  }
  if (!CallByName(*t, method, args)) {
    Log::Warning("binding " + Label() + ": no such operation");
    return false;
  }
  return true;
}

// Missing arguments convert from an empty Value to 0, false or "", and extra ones are ignored. On
// false, *result is left untouched.
bool CallByName(Component& target, std::string_view method, std::span<const Value> args, Value* result) {
  const MethodInfo* m = target.Info().FindMethod(method);
  if (!m) return false;
  Value r = m->call(&target, args);
  if (result) *result = std::move(r);
  return true;
}

}  // namespace bw
