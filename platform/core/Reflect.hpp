#pragma once
// The name registry: each class lists its operations and fields once, in a
// short table beside its declaration. Delayed calls by name, button bindings
// and the automation driver's `call` and `inspect` all go through it.
//
//   class Menu : public bw::Component { BW_CLASS(Menu) ... };
//   // Menu.cpp
//   BW_REFLECT(Menu) {
//     r.Method<&Menu::OnPlay>("OnPlay").Field<&Menu::coins>("coins");
//   }
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Object.hpp"

namespace bw {

class Component;

using Value = std::variant<std::monostate, bool, int, float, std::string>;

std::string ValueToString(const Value& v);
// Name path of an object ("root/child/leaf") for display; defined by the scene layer.
std::string ObjectPath(const Object* o);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Value ToValue(const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) return v;
  else if constexpr (std::is_enum_v<D>) return static_cast<int>(v);
  else if constexpr (std::is_integral_v<D>) return static_cast<int>(v);
  else if constexpr (std::is_floating_point_v<D>) return static_cast<float>(v);
  else if constexpr (std::is_convertible_v<D, std::string>) return std::string(v);
  else if constexpr (IsRef<D>::value) return v.get() ? Value(ObjectPath(v.get())) : Value();
  else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
    return v ? Value(ObjectPath(v)) : Value();
  else if constexpr (IsVector<D>::value) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + ValueToString(ToValue(v[i]));
    return s + "]";
  } else if constexpr (requires { { v.name() } -> std::convertible_to<std::string>; }) {
    return std::string(v.name());  // templates and other named records
  } else return std::string("<") + typeid(D).name() + ">";
}

template <class T>
T FromValue(const Value& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return ValueToString(v);
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<int>(&v)) return *i != 0;
    if (auto s = std::get_if<std::string>(&v)) return *s == "true";
    return false;
  } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
    double d = 0;
    if (auto i = std::get_if<int>(&v)) d = *i;
    else if (auto f = std::get_if<float>(&v)) d = *f;
    else if (auto b = std::get_if<bool>(&v)) d = *b;
    else if (auto s = std::get_if<std::string>(&v)) d = std::strtod(s->c_str(), nullptr);
    return static_cast<D>(d);
  } else {
    static_assert(sizeof(D) == 0, "argument type not supported by the name registry");
  }
}

struct MethodInfo {
  std::string name;
  int arity = 0;
  bool isStatic = false;
  std::function<Value(Component*, std::span<const Value>)> call;
};

struct FieldInfo {
  std::string name;
  bool isStatic = false;
  std::function<Value(const Component*)> get;
};

namespace detail {
// Converts the arguments, calls, and wraps the result as a Value.
template <class R, class... A, class F, size_t... I>
Value CallConverted(F&& f, std::span<const Value> args, std::index_sequence<I...>) {
  static const Value none;
  auto arg = [&](size_t i) -> const Value& { return i < args.size() ? args[i] : none; };
  if constexpr (std::is_void_v<R>) {
    f(FromValue<std::decay_t<A>>(arg(I))...);
    return {};
  } else {
    return ToValue(f(FromValue<std::decay_t<A>>(arg(I))...));
  }
}

template <auto M>
struct Binder;
template <class C, class R, class... A, R (C::*M)(A...)>
struct Binder<M> {
  static constexpr int arity = sizeof...(A);
  static constexpr bool isStatic = false;
  static Value Call(Component* self, std::span<const Value> args) {
    C* c = static_cast<C*>(self);
    return CallConverted<R, A...>([c](auto&&... a) { return (c->*M)(std::forward<decltype(a)>(a)...); }, args,
                                  std::index_sequence_for<A...>{});
  }
};
template <class C, class R, class... A, R (C::*M)(A...) const>
struct Binder<M> {
  static constexpr int arity = sizeof...(A);
  static constexpr bool isStatic = false;
  static Value Call(Component* self, std::span<const Value> args) {
    const C* c = static_cast<const C*>(self);
    return CallConverted<R, A...>([c](auto&&... a) { return (c->*M)(std::forward<decltype(a)>(a)...); }, args,
                                  std::index_sequence_for<A...>{});
  }
};
template <class R, class... A, R (*F)(A...)>
struct Binder<F> {
  static constexpr int arity = sizeof...(A);
  static constexpr bool isStatic = true;
  static Value Call(Component*, std::span<const Value> args) {
    return CallConverted<R, A...>([](auto&&... a) { return F(std::forward<decltype(a)>(a)...); }, args,
                                  std::index_sequence_for<A...>{});
  }
};

template <auto F>
struct FieldBinder;
template <class C, class T, T C::*F>
  requires(!std::is_function_v<T>)
struct FieldBinder<F> {
  static constexpr bool isStatic = false;
  static Value Get(const Component* self) { return ToValue(static_cast<const C*>(self)->*F); }
};
template <class T, T* F>
struct FieldBinder<F> {
  static constexpr bool isStatic = true;
  static Value Get(const Component*) { return ToValue(*F); }
};
// A value the class reads from elsewhere: a const member function taking nothing.
template <class C, class T, T (C::*F)() const>
struct FieldBinder<F> {
  static constexpr bool isStatic = false;
  static Value Get(const Component* self) { return ToValue((static_cast<const C*>(self)->*F)()); }
};
}  // namespace detail

class ClassInfo {
 public:
  explicit ClassInfo(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A member function of the class or a static function.
  template <auto M>
  ClassInfo& Method(std::string name) {
    using B = detail::Binder<M>;
    methods_.push_back({std::move(name), B::arity, B::isStatic, &B::Call});
    return *this;
  }
  // A data member of the class, a static variable or a const getter.
  template <auto F>
  ClassInfo& Field(std::string name) {
    using B = detail::FieldBinder<F>;
    fields_.push_back({std::move(name), B::isStatic, &B::Get});
    return *this;
  }

  const MethodInfo* FindMethod(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<MethodInfo>& methods() const { return methods_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }

 private:
  std::string name_;
  std::vector<MethodInfo> methods_;
  std::vector<FieldInfo> fields_;
};

// Every class table registers itself here so static operations can be found
// by class name even when no instance is live.
class ClassRegistry {
 public:
  static void Add(const ClassInfo& info);
  static const ClassInfo* Find(std::string_view name);
  static std::vector<const ClassInfo*> All();
};

struct ClassRegistrar {
  explicit ClassRegistrar(const ClassInfo& info) { ClassRegistry::Add(info); }
};

// A readable, callable reference to an operation: what a button does.
// Its label is `Class.Method` or `Class.Method(arg)`.
struct Binding {
  Ref<Component> target;
  std::string method;
  std::vector<Value> args;
  std::string Label() const;
  // Calls the operation; false (and one log line) when it cannot.
  bool Call() const;
};

// Calls `method` of `target` by name with `args`. Returns false when the
// class has no such operation.
bool CallByName(Component& target, std::string_view method, std::span<const Value> args, Value* result = nullptr);

}  // namespace bw

#define BW_CLASS(T)                                             \
 public:                                                        \
  static const ::bw::ClassInfo& StaticInfo();                   \
  const ::bw::ClassInfo& Info() const override { return StaticInfo(); } \
                                                                \
 private:

// The table's body and its registration; INFO_FN returns the class's ClassInfo.
#define BW_DETAIL_TABLE(T, INFO_FN)                                     \
  static void BwDescribe_##T(::bw::ClassInfo& r);                       \
  const ::bw::ClassInfo& INFO_FN() {                                    \
    static ::bw::ClassInfo info = [] {                                  \
      ::bw::ClassInfo i(#T);                                            \
      BwDescribe_##T(i);                                                \
      return i;                                                         \
    }();                                                                \
    return info;                                                        \
  }                                                                     \
  static const ::bw::ClassRegistrar bwRegistrar_##T(INFO_FN());         \
  static void BwDescribe_##T([[maybe_unused]] ::bw::ClassInfo& r)

// Opens the class table in the class's source file; `r` is the ClassInfo.
#define BW_REFLECT(T) BW_DETAIL_TABLE(T, T::StaticInfo)

// For classes of static operations only (no component): a free table.
#define BW_REFLECT_STATIC(T)                  \
  static const ::bw::ClassInfo& BwInfo_##T(); \
  BW_DETAIL_TABLE(T, BwInfo_##T)
