/*
 * Checks when deferred work runs: event handlers during a raise, coroutine routines across engine
 * frames, and closures queued from other threads. A routine is started on a component, runs to its
 * first wait at once, and then goes on from RunFrame until it finishes, is stopped or loses its
 * owner. The dispatcher holds queued closures until Tick is called. The expectations rest on exact
 * frame counts at 1/60 s a frame.
 */
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/Task.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Platform;

TEST(Event, HandlersRunInOrderAndMutationDuringRaiseIsSafe) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and reads the id only when
    // raised, after it has been assigned.
    Subscription second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Takes effect within the running raise, so "second" is never called, while the handler
        // added next has to wait for the following raise.
        e.Unsubscribe(second);
        e.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.SubscribeOnce([&](int) { calls.push_back("once"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "once"}));
    calls.clear();
    // This raise unsubscribes an id already gone and adds another "late" handler; just the one
    // from the first raise may run, and "once" has used up its single call.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
}

namespace {
class Host : public Component {};

// Counts before it waits, so the first count falls in the moment the routine is awaited. The
// reference is kept across waits: the counter must outlive the routine.
Routine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await WaitFrame{};
    }
}

Routine WaitThenSet(float seconds, bool& flag) {
    co_await WaitForSeconds{seconds};
    flag = true;
}
} // namespace

TEST(Routines, WaitsForSecondsFramesConditionsAndChildren) {
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    std::vector<std::string> trace;
    bool gate = false;
    int counted = 0;
    // State comes in as parameters, not captures. The closure is a temporary that dies with this
    // statement, while the coroutine keeps its parameters until it ends.
    host.StartRoutine([](std::vector<std::string>& t, bool& g, int& c, Engine& e) -> Routine {
        t.push_back("start " + std::to_string(e.GetTime().frameCount));
        co_await WaitForSeconds{0.5f};
        t.push_back("after 0.5 s at frame " + std::to_string(e.GetTime().frameCount));
        co_await WaitUntil{[&g] { return g; }};
        t.push_back("gate open");
        co_await CountFrames(c, 3);
        t.push_back("child done");
    }(trace, gate, counted, engine));
    EXPECT_EQ(trace, (std::vector<std::string>{"start 0"})) << "a routine runs to its first wait at once";
    // 0.5 s is 30 frames; the further 10 show that the closed gate holds the routine at two
    // entries.
    for (int i = 0; i < 40; ++i)
        engine.RunFrame(1.0f / 60);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "after 0.5 s at frame 30");
    gate = true;
    for (int i = 0; i < 10; ++i)
        engine.RunFrame(1.0f / 60);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(trace.back(), "child done");
}

TEST(Routines, StopWithOwnerAndStopAll) {
    Engine engine;
    SceneObject& o = engine.CreateObject("o");
    Host& host = o.AddComponent<Host>();
    bool a = false, b = false;
    host.StartRoutine(WaitThenSet(1.0f, a));
    RoutineHandle hb = host.StartRoutine(WaitThenSet(1.0f, b));
    host.StopRoutine(hb);
    // 70 frames are about 1.17 s, past the 1 s wait, so a flag still false means the routine was
    // stopped and not merely early.
    for (int i = 0; i < 70; ++i)
        engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);

    bool c = false;
    host.StartRoutine(WaitThenSet(0.1f, c));
    // Destroyed before any frame runs, so the 0.1 s wait cannot have ended first.
    engine.Destroy(o);
    for (int i = 0; i < 20; ++i)
        engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(c) << "a routine ends with its owner";
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routines, RoutineMayStopItselfAndAwaitATask) {
    Engine engine;
    Host& host = engine.CreateObject("o").AddComponent<Host>();
    TaskCompletionSource<int> tcs;
    int got = 0;
    bool after = false;
    host.StartRoutine([](Task<int> t, int& out, bool& after, Host& h) -> Routine {
        out = co_await t;
        // Stops the routine that is running: it carries on to its next wait and is not resumed
        // from there.
        h.StopAllRoutines();
        co_await WaitFrame{};
        after = true;
    }(tcs.GetTask(), got, after, host));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(got, 0);
    tcs.SetResult(42);
    engine.RunFrame(1.0f / 60);
    // A second frame, so that a routine still alive would get past its WaitFrame and set the flag.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(got, 42);
    EXPECT_FALSE(after);
}

TEST(MainThreadDispatcher, DrainsEntriesFromOtherThreadsOnTick) {
    MainThreadDispatcher dispatcher;
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // The workers only enqueue. The plain int is changed by the closures, which run inside
            // Tick on this thread, so it needs no lock; 4 * 250 gives the 1000.
            for (int i = 0; i < 250; ++i)
                dispatcher.Enqueue([&total] { ++total; });
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(total, 0) << "nothing runs before the main thread drains the queue";
    dispatcher.Tick();
    EXPECT_EQ(total, 1000);
    int nested = 0;
    dispatcher.Enqueue([&] { dispatcher.Enqueue([&] { ++nested; }); });
    dispatcher.Tick();
    EXPECT_EQ(nested, 0) << "entries queued while draining run on the next tick";
    dispatcher.Tick();
    EXPECT_EQ(nested, 1);
}
