/*
 * Checks that the queue between one producer and one consumer keeps its order and refuses a push
 * when full and a pop when empty, on one thread and then across two.
 */
#include "platform/audio/SpscQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace Platform {
namespace {

TEST(SpscQueue, HoldsExactlyItsCapacityAndKeepsOrder) {
    SpscQueue<int> queue(3);
    EXPECT_TRUE(queue.Push(1));
    EXPECT_TRUE(queue.Push(2));
    EXPECT_TRUE(queue.Push(3));
    EXPECT_FALSE(queue.Push(4));
    int v = 0;
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(queue.Pop(v));
        EXPECT_EQ(v, expected);
    }
    EXPECT_FALSE(queue.Pop(v));
    // Wraps around its storage.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(queue.Push(i));
        ASSERT_TRUE(queue.Pop(v));
        EXPECT_EQ(v, i);
    }
}

TEST(SpscQueue, AProducerAndAConsumerThreadPassEveryItemInOrder) {
    constexpr int Count = 200000;
    // Far smaller than Count, so the storage is reused thousands of times; a refused push is tried
    // again with the same i.
    SpscQueue<int> queue(64);
    std::thread producer([&] {
        for (int i = 0; i < Count;)
            if (queue.Push(i)) ++i;
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < Count) {
        int v;
        if (queue.Pop(v)) inOrder = inOrder && v == expected++;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    int v;
    // Count items were taken, so one left over would be a duplicate.
    EXPECT_FALSE(queue.Pop(v));
}

} // namespace
} // namespace Platform
