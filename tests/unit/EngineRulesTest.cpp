#include "platform/core/Assert.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

enum class Hook { Start, FixedUpdate, Update, LateUpdate, CollisionEnter, TriggerEnter };

// What a destroyer saw: the frame in which it destroyed, and whether its object was still there when
// DestroyImmediate came back.
struct Seen {
    int frame = -1;
    bool objectStayed = false;
};

// Destroys an object at once from inside one of its hooks, then goes on as ordinary code does: it
// notes the frame it did so, which reads its own object.
class Destroyer : public Component {
public:
    Destroyer(Hook hook, SceneObject* target, Seen* seen = nullptr)
        : _hook(hook), _target(target), _seen(seen) {}
    void Start() override { Act(Hook::Start); }
    void FixedUpdate() override { Act(Hook::FixedUpdate); }
    void Update() override { Act(Hook::Update); }
    void LateUpdate() override { Act(Hook::LateUpdate); }
    void OnCollisionEnter(const Collision&) override { Act(Hook::CollisionEnter); }
    void OnTriggerEnter(Collider&) override { Act(Hook::TriggerEnter); }
    int doneAtFrame = -1;

private:
    void Act(Hook hook) {
        if (hook != _hook || doneAtFrame >= 0) return;
        GetEngine().DestroyImmediate(_target ? *_target : Object());
        doneAtFrame = GetEngine().GetTime().frameCount;
        if (_seen) *_seen = {doneAtFrame, !Object().IsDestroyed()};
    }
    Hook _hook;
    SceneObject* _target;
    Seen* _seen;
};

struct Case {
    const char* name;
    Hook hook;
    bool parent; // destroys the parent of its object rather than the object itself
};

// Builds the case's destroyer (on a ball under a holder, falling onto a floor for the contact hooks)
// and plays a second of frames; tells whether what it destroyed was gone by the end of its frame.
bool Play(const Case& c, Seen* seen = nullptr) {
    Engine engine;
    SceneObject& floor = engine.CreateObject("floor");
    floor.GetTransform().SetPosition({0, -1, 0});
    floor.AddComponent<BoxCollider>(Vector3{20, 1, 20}).SetIsTrigger(c.hook == Hook::TriggerEnter);
    SceneObject& holder = engine.CreateObject("holder");
    SceneObject& ball = engine.CreateObject("ball", &holder);
    ball.GetTransform().SetPosition({0, 0.2f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Destroyer>(c.hook, c.parent ? &holder : nullptr, seen);
    bool goneAtFrameEnd = false;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(FRAME);
        if (seen && seen->frame == engine.GetTime().frameCount)
            goneAtFrameEnd = c.parent ? engine.FindObject("holder") == nullptr : holder.ChildCount() == 0;
    }
    engine.Validate();
    return goneAtFrameEnd;
}

const Case CASES[] = {
    {"Start", Hook::Start, false},
    {"FixedUpdate", Hook::FixedUpdate, false},
    {"Update", Hook::Update, false},
    {"LateUpdate", Hook::LateUpdate, false},
    {"OnCollisionEnter", Hook::CollisionEnter, false},
    {"OnTriggerEnter", Hook::TriggerEnter, false},
    {"FixedUpdate, the parent", Hook::FixedUpdate, true},
    {"OnCollisionEnter, the parent", Hook::CollisionEnter, true},
};

// A component that frees its own object (or an ancestor of it) while its hook runs would go on in
// freed memory, and so would the frame's loop that called it: the engine refuses.
TEST(EngineRulesDeathTest, DestroyingOnesOwnObjectAtOnceFromAHookFailsAnAssertion) {
    if (!ASSERTS_ENABLED) GTEST_SKIP() << "assertions are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : CASES)
        EXPECT_DEATH(Play(c), "assertion failed: .*DestroyImmediate of an object whose hook is running")
            << c.name;
}

// Compiled out, the refused destruction waits for the end of the frame, as Destroy does.
TEST(EngineRules, WithoutAssertionsDestroyingOnesOwnObjectFromAHookWaitsForTheEndOfTheFrame) {
    if (ASSERTS_ENABLED) GTEST_SKIP() << "assertions are on in this build";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_TRUE(Play(c, &seen));
        EXPECT_GE(seen.frame, 0) << "the hook ran";
        EXPECT_TRUE(seen.objectStayed) << "the object outlived the hook";
    }
}

// Destroying another object at once from a hook stays immediate: the loader relies on it.
TEST(EngineRules, DestroyingAnotherObjectAtOnceFromAHookIsImmediate) {
    for (Hook hook : {Hook::FixedUpdate, Hook::Update, Hook::CollisionEnter}) {
        Engine engine;
        SceneObject& floor = engine.CreateObject("floor");
        floor.GetTransform().SetPosition({0, -1, 0});
        floor.AddComponent<BoxCollider>(Vector3{20, 1, 20});
        SceneObject& ball = engine.CreateObject("ball");
        ball.GetTransform().SetPosition({0, 0.2f, 0});
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>(0.5f);
        SceneObject& victim = engine.CreateObject("victim");
        victim.AddComponent<SphereCollider>(0.2f).GetTransform().SetPosition({5, 0, 0});
        auto& d = ball.AddComponent<Destroyer>(hook, &victim);
        for (int i = 0; i < 60 && d.doneAtFrame < 0; ++i)
            engine.RunFrame(FRAME);
        ASSERT_GE(d.doneAtFrame, 0);
        EXPECT_EQ(engine.FindObject("victim"), nullptr) << "gone within the frame";
        engine.Validate();
    }
}

// Frame hooks of their own that add and remove pieces of the scene while the frame runs.
class Churn : public Component {
public:
    explicit Churn(std::mt19937& rng) : _rng(rng) {}
    void FixedUpdate() override { Act(); }
    void Update() override { Act(); }
    void OnCollisionEnter(const Collision& c) override {
        if (_rng() % 4 == 0 && c.object) GetEngine().Destroy(*c.object);
    }

private:
    void Act() {
        switch (_rng() % 8) {
        case 0:
            GetEngine().CreateObject("spawned", &Object()).AddComponent<SphereCollider>(0.1f);
            break;
        case 1:
            GetEngine().Destroy(Object());
            break;
        case 2:
            if (Object().ChildCount() > 0) GetEngine().DestroyImmediate(*Object().Child(0));
            break;
        default:
            break;
        }
    }
    std::mt19937& _rng;
};

// Random structural changes between and during frames: objects with and without bodies made, nested,
// moved between parents, switched off and on, destroyed at once or at the end of the frame. The
// registry, the scene tree, the physics world and their links must hold after every change.
TEST(EngineRules, InvariantsHoldAfterRandomAddsAndDestroys) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Engine engine;
        SceneObject& floor = engine.CreateObject("floor");
        floor.GetTransform().SetPosition({0, -1, 0});
        floor.AddComponent<BoxCollider>(Vector3{20, 1, 20});
        std::vector<SceneObject*> live;
        auto pick = [&]() -> SceneObject* {
            if (live.empty()) return nullptr;
            return live[rng() % live.size()];
        };
        auto forgetGone = [&] {
            std::erase_if(live, [&](SceneObject* o) {
                for (auto& s : engine.Scenes())
                    for (SceneObject* root : s->RootObjects()) {
                        std::vector<SceneObject*> stack{root};
                        while (!stack.empty()) {
                            SceneObject* x = stack.back();
                            stack.pop_back();
                            if (x == o) return false;
                            for (SceneObject* ch : x->Children())
                                stack.push_back(ch);
                        }
                    }
                return true;
            });
        };
        for (int op = 0; op < 300; ++op) {
            switch (rng() % 9) {
            case 0:
            case 1: {
                SceneObject* parent = rng() % 3 == 0 ? pick() : nullptr;
                SceneObject& o = engine.CreateObject(std::to_string(op), parent);
                o.GetTransform().SetPosition(
                    {static_cast<float>(rng() % 7) - 3.0f, static_cast<float>(rng() % 3), 0.0f});
                if (rng() % 2 == 0) o.AddComponent<Rigidbody>();
                if (rng() % 3 != 0) o.AddComponent<SphereCollider>(0.3f);
                if (rng() % 3 == 0) o.AddComponent<Churn>(rng);
                live.push_back(&o);
                break;
            }
            case 2:
                if (SceneObject* o = pick()) engine.DestroyImmediate(*o);
                break;
            case 3:
                if (SceneObject* o = pick()) engine.Destroy(*o);
                break;
            case 4:
                if (SceneObject* o = pick()) o->SetActive(!o->ActiveSelf());
                break;
            case 5:
                if (SceneObject* o = pick()) o->SetParent(rng() % 2 == 0 ? pick() : nullptr, rng() % 2 == 0);
                break;
            case 6:
                if (SceneObject* o = pick())
                    if (!o->Components().empty()) engine.Destroy(*o->Components().front());
                break;
            default:
                engine.RunFrame(FRAME);
                break;
            }
            forgetGone();
            engine.Validate();
        }
    }
}

struct Item {
    int slot = -1;
};
using ItemList = ComponentList<Item, &Item::slot>;

// The list's own rules, each broken once: a component added twice, a component naming a place that
// holds another, a compaction while a pass walks the list.
TEST(EngineRulesDeathTest, ComponentListRulesFailAnAssertionWhenBroken) {
    if (!ASSERTS_ENABLED) GTEST_SKIP() << "assertions are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ItemList list;
            Item a;
            list.Add(a);
            list.Add(a);
        },
        "assertion failed: .*already in");
    EXPECT_DEATH(
        {
            ItemList list;
            Item a;
            Item b;
            list.Add(a);
            list.Add(b);
            a.slot = 1;
            list.Remove(a);
        },
        "assertion failed: .*holds another");
    EXPECT_DEATH(
        {
            ItemList list;
            Item a;
            list.Add(a);
            list.ForEach([&](Item&) { list.Compact(); });
        },
        "assertion failed: .*while a pass walks it");
}

// Removals during a pass leave places the pass skips; Compact closes them in order.
TEST(EngineRules, ComponentListKeepsOrderThroughRemovalsDuringAPass) {
    ItemList list;
    std::vector<Item> items(6);
    for (Item& i : items)
        list.Add(i);
    std::vector<int> seen;
    list.ForEach([&](Item& i) {
        const int n = static_cast<int>(&i - items.data());
        seen.push_back(n);
        if (n == 1) list.Remove(items[2]); // ahead of the pass: skipped
        if (n == 3) list.Remove(i);        // itself
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4, 5}));
    list.Validate();
    list.Compact();
    list.Validate();
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(items[4].slot, 2);
    EXPECT_EQ(items[2].slot, -1);
}

class Pooled : public Component {
public:
    void OnSpawned(MemoryPool<Pooled>&) {}
    void OnDespawned() {}
};

void DespawnTwice() {
    Engine engine;
    MemoryPool<Pooled> pool(engine, "Pool", 2, [&engine](SceneObject& group) -> Pooled& {
        return engine.CreateObject("item", &group).AddComponent<Pooled>();
    });
    Pooled& a = pool.Spawn();
    pool.Spawn();
    pool.Despawn(a);
    pool.Validate();
    pool.Despawn(a);
}

TEST(EngineRulesDeathTest, DespawningTwiceFailsAnAssertion) {
    if (!ASSERTS_ENABLED) GTEST_SKIP() << "assertions are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(DespawnTwice(), "assertion failed: .*despawned twice");
}

} // namespace
