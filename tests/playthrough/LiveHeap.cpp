/*
 * Counts the bytes held through new and delete, and the highest amount reached, by replacing the
 * global operators with Take and Give. Both sides use malloc_usable_size, so a block adds and
 * removes the same amount whatever size was asked for; memory from plain malloc is not counted.
 */
#include "LiveHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kagura::liveheap {
namespace {

std::atomic<size_t> now{0}, peak{0};

[[maybe_unused]] void* Take(size_t size) {
  // new must not return null for size 0, which malloc(0) may.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t held = now.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  // A failed exchange reloads seen, so this ends once this total is stored or another thread has
  // stored one at least as high.
  for (size_t seen = peak.load(); held > seen && !peak.compare_exchange_weak(seen, held);) {
  }
  return p;
}

[[maybe_unused]] void Give(void* p) {
  if (!p) return;
  // The size must be read before free ends the block's life.
  now.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

size_t Now() { return now.load(); }
size_t Peak() { return peak.load(); }
// Falls to what is held now, not to 0.
void ResetPeak() { peak.store(now.load()); }

}  // namespace kagura::liveheap

// Every new and delete of the test binary goes through the count (the aligned forms are not used).
// The sanitizers keep their own: there nothing is counted.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAGURA_LIVE_HEAP_OFF 1
#endif
#endif
#if !defined(KAGURA_LIVE_HEAP_OFF)
void* operator new(size_t size) { return kagura::liveheap::Take(size); }
void* operator new[](size_t size) { return kagura::liveheap::Take(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return kagura::liveheap::Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { kagura::liveheap::Give(p); }
void operator delete[](void* p) noexcept { kagura::liveheap::Give(p); }
void operator delete(void* p, size_t) noexcept { kagura::liveheap::Give(p); }
void operator delete[](void* p, size_t) noexcept { kagura::liveheap::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { kagura::liveheap::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { kagura::liveheap::Give(p); }
#endif
