#pragma once
// An event of a simulated ad SDK: handlers added with the object that owns
// them; a handler whose owner is gone is skipped and dropped, so an SDK
// object that outlives its subscriber (the shared rewarded video) never calls
// into a destroyed component. Raised on the main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.hpp"

namespace bw {

template <class... A>
class AdEvent {
 public:
  using Handler = std::function<void(A...)>;

  // `owner` null: the handler lives as long as the event.
  void Add(const Object* owner, Handler h) {
    handlers_.push_back(
        {owner ? std::weak_ptr<char>(owner->LifeToken()) : std::weak_ptr<char>(), owner != nullptr, std::move(h)});
  }
  // Handlers run on a copy, so one may add or clear handlers.
  void Raise(A... a) {
    std::erase_if(handlers_, [](const Entry& e) { return e.owned && e.owner.expired(); });
    std::vector<Entry> copy = handlers_;
    for (const Entry& e : copy)
      if (!e.owned || !e.owner.expired()) e.fn(a...);
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    std::weak_ptr<char> owner;
    bool owned = false;
    Handler fn;
  };
  std::vector<Entry> handlers_;
};

}  // namespace bw
