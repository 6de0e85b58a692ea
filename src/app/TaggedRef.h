#pragma once
// A component found through its object's tag once, then kept while that object
// lives and shows, which is when a search of the tree would find it again: the
// bot and the run log look at the controllers every frame, and searching the
// tree for them each time was a tenth of a headless run.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

template <class T>
class TaggedRef {
 public:
  explicit TaggedRef(const char* tag) : tag_(tag) {}

  // As World::FindWithTag(tag) with its component T; nullptr when none shows.
  T* Get(World& w) {
    if (T* kept = ref_.lock().get()) {
      const GameObject& o = kept->gameObject();
      if (!o.destroying() && o.activeInHierarchy()) return kept;
    }
    GameObject* o = w.FindWithTag(tag_);
    T* found = o ? o->template GetComponent<T>() : nullptr;
    ref_ = RefTo(found);
    return found;
  }

 private:
  const char* tag_;
  Ref<T> ref_;
};

}  // namespace kagura
