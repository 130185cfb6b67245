// A single-producer single-consumer ring of plain records, fixed size, lock-free.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace iplug {

// One thread pushes, one other thread pops; neither blocks or allocates. A full ring refuses.
template <typename T, size_t Capacity>
class LockFreeRing {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity is a power of two");

 public:
  // [any-thread] the one producer thread.
  bool Push(const T& item) {
    const size_t w = write_.load(std::memory_order_relaxed);
    if (w - read_.load(std::memory_order_acquire) >= Capacity) return false;
    items_[w & (Capacity - 1)] = item;
    write_.store(w + 1, std::memory_order_release);
    return true;
  }
  // [any-thread] the one consumer thread.
  bool Pop(T& item) {
    const size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    item = items_[r & (Capacity - 1)];
    read_.store(r + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> items_{};
  std::atomic<size_t> write_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace iplug
