/*
 * Reads named bool, float and int parameters from three separate maps, so one name can hold a
 * value of each type at once, and publishes the accessors for use by name through reflection.
 */
#include "platform/ui/Animator.hpp"

namespace bw {

namespace {
template <class M>
typename M::mapped_type Lookup(const M& m, const std::string& name) {
  // Looking up with find leaves the map untouched: an unknown name yields a value-initialised
  // false or 0 and adds no entry.
  auto it = m.find(name);
  return it == m.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

bool Animator::GetBool(const std::string& name) const { return Lookup(bools_, name); }
float Animator::GetFloat(const std::string& name) const { return Lookup(floats_, name); }
int Animator::GetInteger(const std::string& name) const { return Lookup(ints_, name); }

BW_REFLECT(Animator) {
  r.Method<&Animator::SetBool>("SetBool").Method<&Animator::GetBool>("GetBool")
      .Method<&Animator::SetFloat>("SetFloat").Method<&Animator::GetFloat>("GetFloat")
      .Method<&Animator::SetInteger>("SetInteger").Method<&Animator::GetInteger>("GetInteger")
      .Method<&Animator::Play>("Play").Field<&Animator::currentState>("currentState");
}

}  // namespace bw
