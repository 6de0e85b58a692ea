#pragma once
// A list of callbacks, as UI widgets and services raise them.
#include <functional>
#include <vector>

namespace kagura {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  // Copies first: a listener may add or remove listeners while it runs.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace kagura
