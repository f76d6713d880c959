#pragma once
// Listeners of one event, called in the order they were added. A listener
// may add or remove listeners while the event is raised: the ones present
// when it started are called.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class ListenerList {
 public:
  // An id for Remove; never 0.
  int Add(std::function<void(Args...)> listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Raise(Args... args) const {
    const auto copy = listeners_;
    for (const auto& [id, l] : copy) l(args...);
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
  int next_ = 1;
};
