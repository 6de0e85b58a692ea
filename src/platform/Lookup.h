#pragma once
// Interface objects looked up by their path under the object that owns them,
// once, when their owner starts. A path is exact ("MigiWaku/PriceTx"), so an
// object of the same name on another panel cannot answer for it. A path that
// does not resolve is written to the error stream and kept in LookupMisses(),
// which the boot test reads, instead of leaving a handle silently empty.
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace kagura {

class Lookup {
 public:
  // `owner` names what looks up, for the report ("hub", "battle interface").
  Lookup(GameObject* root, std::string_view owner);

  GameObject* root() const { return root_; }
  // The object at a path below the root; a miss is reported.
  GameObject* At(std::string_view path) const;
  Ref<GameObject> Handle(std::string_view path) const { return HandleOf(At(path)); }
  // A component of the object at a path; a missing object or component is reported.
  template <class T>
  Ref<T> Get(std::string_view path) const {
    GameObject* o = At(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) Miss(path, "has no such component");
    return RefTo(c);
  }
  // A lookup rooted at the object at a path, reporting under the same owner.
  Lookup Below(std::string_view path) const;
  // Reports what is wrong with the object at a path (found, but not what it should be).
  void Miss(std::string_view path, std::string_view what) const;

 private:
  Lookup(GameObject* root, std::string owner, std::string prefix);

  GameObject* root_;
  std::string owner_;
  std::string prefix_;  // the root's path from where the owner started
};

// The object at a path under the object behind a handle; nullptr when either is missing.
// For what is asked again and again (a bot's next tap), where "not there" is an answer.
inline GameObject* Under(const Ref<GameObject>& object, std::string_view path) {
  auto o = object.lock();
  return o ? o->Find(path) : nullptr;
}

// Every lookup that failed since the last clear, once each, as "owner: path what".
const std::vector<std::string>& LookupMisses();
void ClearLookupMisses();

}  // namespace kagura
