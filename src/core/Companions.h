#pragma once
// The run controller's handles on the components above its layer that the other
// parts reach through it (the sound, the ads, the tutorial, the dialogue and the
// ending screen), held without core naming their classes: each slot's class is
// bound in that class's own header, so a handle is read where the class is known
// and nowhere else, and reads as that class, as a Ref would.
#include <memory>
#include <type_traits>

#include "platform/Component.h"

namespace kagura {

enum class Companion { SoundPlayer, AdService, TutorialPages, DialogueEngine, EndingScreen };

// Bound for each slot by the header of its class: `using type = TheClass;`.
template <Companion C>
struct CompanionClass;

template <Companion C>
class CompanionRef {
 public:
  template <class T>
  CompanionRef& operator=(const Ref<T>& ref) {
    static_assert(std::is_same_v<T, typename CompanionClass<C>::type>, "a slot holds its own class only");
    ref_ = ref;
    return *this;
  }
  template <class T>
  operator Ref<T>() const {
    static_assert(std::is_same_v<T, typename CompanionClass<C>::type>, "a slot holds its own class only");
    return lock();
  }
  auto lock() const { return std::static_pointer_cast<typename CompanionClass<C>::type>(ref_.lock()); }
  bool expired() const { return ref_.expired(); }

 private:
  Ref<Component> ref_;
};

}  // namespace kagura
