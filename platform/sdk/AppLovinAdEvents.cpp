/*
 * Remembers one receiver and a method name, and looks the method up by reflection on each Raise,
 * so a wrong name shows only then.
 */
#include "platform/sdk/AppLovinAdEvents.hpp"

#include "platform/device/Log.hpp"

namespace bw {

namespace {

struct Receiver {
  Ref<Component> target;
  std::string method;
};

Receiver& R() {
  static Receiver r;
  return r;
}

}  // namespace

void AppLovinAdEvents::SetReceiver(Component& target, const std::string& method) {
  // Replaces any earlier receiver.
  R() = {Ref<Component>(target), method};
}

bool AppLovinAdEvents::Raise(const std::string& text) {
  Component* c = R().target.get();
  if (!c) return false;
  const MethodInfo* m = c->Info().FindMethod(R().method);
  if (!m || m->arity != 1) {
    Log::Warning("AppLovin: " + c->ClassName() + " has no operation " + R().method + "(text)");
    return false;
  }
  // Must be a named value: the span below only points at it.
  const Value arg = text;
  m->call(c, std::span<const Value>(&arg, 1));
  return true;
}

void AppLovinAdEvents::Reset() { R() = {}; }

}  // namespace bw
