#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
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

constexpr float kFrame = 1.0f / 60.0f;

enum class Hook { Start, FixedUpdate, Update, LateUpdate, CollisionEnter, TriggerEnter };

// Destroys an object at once from inside one of its hooks, then goes on as ordinary code does: it
// notes the frame it did so, which reads its own object.
class Destroyer : public Component {
public:
    Destroyer(Hook hook, SceneObject* target) : _hook(hook), _target(target) {}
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
    }
    Hook _hook;
    SceneObject* _target;
};

struct Case {
    const char* name;
    Hook hook;
    bool parent; // destroys the parent of its object rather than the object itself
};

// Builds the case's destroyer (on a ball that falls onto a floor for the contact hooks) and plays a
// second of frames.
void Play(const Case& c) {
    Engine engine;
    SceneObject& floor = engine.CreateObject("floor");
    floor.GetTransform().SetPosition({0, -1, 0});
    floor.AddComponent<BoxCollider>(Vector3{20, 1, 20}).SetIsTrigger(c.hook == Hook::TriggerEnter);
    SceneObject& holder = engine.CreateObject("holder");
    SceneObject& ball = engine.CreateObject("ball", &holder);
    ball.GetTransform().SetPosition({0, 0.2f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Destroyer>(c.hook, c.parent ? &holder : nullptr);
    for (int i = 0; i < 60; ++i)
        engine.RunFrame(kFrame);
    engine.Validate();
}

const Case kCases[] = {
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
    if (!kAssertsEnabled) GTEST_SKIP() << "assertions are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases)
        EXPECT_DEATH(Play(c), "assertion failed: .*DestroyImmediate of an object whose hook is running")
            << c.name;
}

// Compiled out, the refused destruction waits for the end of the frame, as Destroy does.
TEST(EngineRules, WithoutAssertionsDestroyingOnesOwnObjectFromAHookWaitsForTheEndOfTheFrame) {
    if (kAssertsEnabled) GTEST_SKIP() << "assertions are on in this build";
    for (const Case& c : kCases) {
        Play(c);
        SCOPED_TRACE(c.name);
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
            engine.RunFrame(kFrame);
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
                SceneObject& o = engine.CreateObject("o" + std::to_string(op), parent);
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
                engine.RunFrame(kFrame);
                break;
            }
            forgetGone();
            engine.Validate();
        }
    }
}

} // namespace
