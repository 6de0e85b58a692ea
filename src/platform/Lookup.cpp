#include "platform/Lookup.h"

#include <algorithm>
#include <cstdio>

namespace kagura {

namespace {

std::vector<std::string>& Misses() {
  static std::vector<std::string> misses;
  return misses;
}

}  // namespace

Lookup::Lookup(GameObject* root, std::string_view owner) : Lookup(root, std::string(owner), "") {
  if (!root) Miss("", "has no root");
}

Lookup::Lookup(GameObject* root, std::string owner, std::string prefix)
    : root_(root), owner_(std::move(owner)), prefix_(std::move(prefix)) {}

GameObject* Lookup::At(std::string_view path) const {
  GameObject* o = root_ && !path.empty() ? root_->Find(path) : nullptr;
  // A root already missing was reported once, where it was looked up.
  if (!o && root_) Miss(path, "is not there");
  return o;
}

Lookup Lookup::Below(std::string_view path) const {
  return Lookup(At(path), owner_, prefix_ + std::string(path) + "/");
}

void Lookup::Miss(std::string_view path, std::string_view what) const {
  const std::string where = prefix_ + std::string(path);
  std::string line = owner_ + ": " + (where.empty() ? "" : where + " ") + std::string(what);
  // Once each: a lookup made every frame neither floods the error stream nor grows the list.
  std::vector<std::string>& misses = Misses();
  if (std::find(misses.begin(), misses.end(), line) != misses.end()) return;
  std::fprintf(stderr, "kagura: interface lookup failed, %s\n", line.c_str());
  misses.push_back(std::move(line));
}

const std::vector<std::string>& LookupMisses() { return Misses(); }

void ClearLookupMisses() { Misses().clear(); }

}  // namespace kagura
