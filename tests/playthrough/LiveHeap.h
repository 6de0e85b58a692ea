#pragma once
// The bytes this process holds on the heap through new and delete, and the most it
// held since the last reset: a run that keeps memory flat reaches the same peak
// whether it plays ten minutes or an hour.
#include <cstddef>

namespace kagura::liveheap {

size_t Now();
size_t Peak();
// The peak starts again from what is held now.
void ResetPeak();

}  // namespace kagura::liveheap
