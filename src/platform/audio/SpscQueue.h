#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace Platform {

// Bounded lock-free queue for exactly one producer thread and one consumer thread. All storage is
// allocated up front, so neither side ever allocates or blocks.
template <typename T>
class SpscQueue {
public:
    explicit SpscQueue(std::size_t capacity) : items_(capacity + 1) {}

    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer side. False when full; the item is not queued.
    bool Push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = Next(tail);
        if (next == head_.load(std::memory_order_acquire)) return false;
        items_[tail] = item;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool Pop(T& item) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head];
        head_.store(Next(head), std::memory_order_release);
        return true;
    }

    std::size_t Capacity() const { return items_.size() - 1; }

private:
    std::size_t Next(std::size_t index) const { return index + 1 == items_.size() ? 0 : index + 1; }

    std::vector<T> items_;
    // Apart so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

} // namespace Platform
