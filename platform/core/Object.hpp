#pragma once
// Base of everything that can be referred to across frames, and the weak
// handle that refers to it. A handle to a destroyed target reads as absent.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace bw {

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared with every handle; released when the object dies. Made on the
  // first request (on the main thread, as every object is used): most
  // objects never get a handle, and one allocation fewer each makes a
  // scene's build and teardown cheaper.
  const std::shared_ptr<char>& LifeToken() const {
    if (!token_) token_ = std::make_shared<char>(0);
    return token_;
  }

 private:
  mutable std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      token_ = p->LifeToken();
      ptr_ = p;
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { token_.reset(); ptr_ = nullptr; }

 private:
  std::weak_ptr<char> token_;
  T* ptr_ = nullptr;
};

}  // namespace bw
