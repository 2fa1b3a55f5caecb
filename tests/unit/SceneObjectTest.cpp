/*
 * Exercises the scene core through a real Engine: component lifecycle, hierarchy, scene loading,
 * templates, pooling and frame order. Probe components append their calls to one shared log, and
 * tests compare that log with an exact list, so both the calls and their order are checked. Time
 * moves only when a test calls RunFrame, which also runs pending Start calls, finishes scene loads
 * and carries out deferred destruction. Tests on the hierarchy read the tree directly and call
 * Validate after the riskier changes.
 */
#include "platform/core/Engine.h"
#include "platform/core/MemoryPool.h"
#include "platform/core/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// One list for all components, so the order of calls across different objects can be compared too.
std::vector<std::string> g_log;

// Logs lifecycle calls under its id but only counts the per-frame ones, so that the exact log
// comparisons do not depend on how many frames were run.
class Probe : public Component {
public:
    explicit Probe(std::string id) : _id(std::move(id)) {}
    void Awake() override { g_log.push_back(_id + ":Awake"); }
    void OnEnable() override { g_log.push_back(_id + ":OnEnable"); }
    void Start() override { g_log.push_back(_id + ":Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_log.push_back(_id + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(_id + ":OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;

    // Pool hooks.
    void OnSpawned(int value, MemoryPool<Probe>&) { spawnedWith = value; }
    void OnDespawned() { g_log.push_back(_id + ":Despawned"); }
    // Stays at -1 until a pool hands the object out, so a spawn that never reached the hook would
    // show.
    int spawnedWith = -1;

private:
    std::string _id;
};

// The engine is new for each test, but the log is global and must be cleared by hand, or entries
// from an earlier test would break the exact comparisons.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

} // namespace

TEST_F(CoreFixture, LifecycleRunsInOrderAndStartOnce) {
    SceneObject& o = engine.CreateObject("o");
    auto& p = o.AddComponent<Probe>("p");
    // Awake and OnEnable have run by the time AddComponent returns. Start is missing because it
    // waits for the first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(p.updates, 2);
    o.SetActive(false);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(p.updates, 2) << "inactive objects get no frame calls";
    o.SetActive(true);
    engine.RunFrame(1.0f / 60);
    // The second OnEnable has no Start after it: switching the object off and on does not make it
    // start again.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable"}));
    engine.Destroy(o);
    // The object may still be read here because no frame has ended since Destroy. After the next
    // frame the reference may dangle, so the test looks at the log instead.
    EXPECT_FALSE(o.IsDestroyed()) << "destroy waits for the end of the frame";
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(g_log.back(), "p:OnDestroy");
}

TEST_F(CoreFixture, AwakeRunsForInactiveObjectsAndStartWaitsForActivation) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = engine.CreateObject("child", &parent);
    child.AddComponent<Probe>("c");
    engine.RunFrame(0.02f);
    // The child is active itself, but its parent is not, so it gets Awake and neither OnEnable nor
    // Start until the parent is switched on.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:Awake"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start"}));
}

TEST_F(CoreFixture, FixedStepsFollowTheAccumulator) {
    SceneObject& o = engine.CreateObject("o");
    auto& p = o.AddComponent<Probe>("p");
    // A frame of about 0.0167 s is shorter than a 0.02 s step, so the remainder has to carry over
    // between frames. Dropping it would give no steps at all, and one step per frame would give
    // 60.
    for (int i = 0; i < 60; ++i)
        engine.RunFrame(1.0f / 60);
    EXPECT_EQ(p.fixedUpdates, 50) << "one second of frames is fifty 0.02 s steps";
    EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-6);
}

TEST_F(CoreFixture, ChildrenLookupsFollowHierarchyOrder) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& a = engine.CreateObject("a", &root);
    SceneObject& b = engine.CreateObject("b", &root);
    SceneObject& a1 = engine.CreateObject("a1", &a);
    // Components are added in the order b, a1, a, so the expected result a, a1, b can only come
    // from walking the tree: a parent, then its children, then the next sibling.
    b.AddComponent<Probe>("b");
    a1.AddComponent<Probe>("a1");
    a.AddComponent<Probe>("a");
    auto all = root.GetComponentsInChildren<Probe>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->Object(), &a);
    EXPECT_EQ(&all[1]->Object(), &a1);
    EXPECT_EQ(&all[2]->Object(), &b);
    a.SetActive(false);
    // Switching off a hides a1 below it as well, which leaves only b. Passing true counts inactive
    // objects too.
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 3u);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 3u);
}

TEST_F(CoreFixture, ChildrenLeavingInAnyOrderKeepTheRestInOrder) {
    // A grid hands its pieces back first to last, a pool takes back its last; others leave from the
    // middle, and some come while others go. The children read between moves stay in order every time.
    SceneObject& grid = engine.CreateObject("grid");
    SceneObject& pool = engine.CreateObject("pool");
    // A plain copy of what the grid's children should be. Each move is made on both, and check
    // compares them.
    std::vector<SceneObject*> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(&engine.CreateObject("piece" + std::to_string(i), &grid));
    // Takes the piece from the expected list, never from the grid's own children, so several
    // departures can pile up before the grid's list is read.
    auto leave = [&](std::size_t at) {
        SceneObject* piece = expected[at];
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        piece->SetParent(&pool);
        EXPECT_EQ(piece->Parent(), &pool);
    };
    // Sizes are compared first, since the loop asks the grid for a child at each expected index.
    // The list, the lookup by index and each piece's own sibling index must all agree.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(grid.ChildCount(), static_cast<int>(expected.size()));
        const auto children = grid.Children();
        ASSERT_EQ(std::vector<SceneObject*>(children.begin(), children.end()), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(grid.Child(static_cast<int>(i)), expected[i]);
            EXPECT_EQ(expected[i]->SiblingIndex(), static_cast<int>(i));
        }
        engine.Validate();
    };
    leave(1); // after the first, which stays
    leave(1);
    EXPECT_EQ(grid.ChildCount(), 10) << "counted without reading the children";
    leave(1);
    check("three gone from the second place on");
    // Pieces 0 and 4 to 11 are left at this point. The last index takes piece11, index 4 then
    // takes piece7, and after "late" arrives the next two calls take piece4 and piece0, leaving 5,
    // 6, 8, 9, 10 and late.
    leave(expected.size() - 1);
    leave(4);
    expected.push_back(&engine.CreateObject("late", &grid));
    leave(1);
    leave(0);
    check("from the back, the middle and the front, with one come meanwhile");
    // "late" is already last, so this move must change nothing. The next one takes piece9 out of
    // the middle.
    expected.back()->SetAsLastSibling();
    grid.FindChild("piece9")->SetAsLastSibling();
    // Repeats the move in the expected list: the range piece9, piece10, late is rotated by one
    // into piece10, late, piece9.
    std::rotate(std::find(expected.begin(), expected.end(), grid.FindChild("piece9")),
                std::find(expected.begin(), expected.end(), grid.FindChild("piece9")) + 1, expected.end());
    check("moved to the end");
    while (!expected.empty())
        leave(0);
    check("every one gone");
    // The twelve pieces plus "late".
    EXPECT_EQ(pool.ChildCount(), 13);
    engine.DestroyImmediate(grid);
    engine.Validate();
}

TEST_F(CoreFixture, ReparentingKeepsWorldPoseOrLocalPose) {
    SceneObject& grid = engine.CreateObject("grid");
    grid.GetTransform().SetPosition({-25, 0, 0});
    SceneObject& piece = engine.CreateObject("piece");
    piece.GetTransform().SetPosition({1, 2, 3});
    // With true the world pose is kept, so the local x is worked out from the new parent: 1 -
    // (-25) = 26.
    piece.SetParent(&grid, true);
    EXPECT_NEAR(piece.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(piece.GetTransform().LocalPosition().x, 26.0f, 1e-5f);
    grid.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(piece.GetTransform().Position().x, 26.0f, 1e-5f) << "children follow the parent";
    SceneObject& other = engine.CreateObject("other");
    other.GetTransform().SetPosition({100, 0, 0});
    // With false the local pose is kept, so the piece jumps in the world: 100 + 26 = 126.
    piece.SetParent(&other, false);
    EXPECT_NEAR(piece.GetTransform().Position().x, 126.0f, 1e-5f);
}

TEST_F(CoreFixture, DestroyImmediateRemovesAtOnceWithChildren) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& child = engine.CreateObject("child", &root);
    child.AddComponent<Probe>("c");
    // A weak handle that can still be asked after the child is gone, when the reference itself
    // must not be used.
    auto life = child.Lifetime();
    engine.DestroyImmediate(root);
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(g_log.back(), "c:OnDestroy");
    EXPECT_EQ(engine.FindObject("root"), nullptr);
}

TEST_F(CoreFixture, AnUnloadedSceneGoesWholeAndALaterLoadBuildsItAgain) {
    int builds = 0;
    // The builder runs once for each load. Numbering the probe by build tells the first load's
    // object from the second's in the log.
    engine.RegisterSceneBuilder("Level", [&](Scene& scene) {
        ++builds;
        engine.CreateObject("piece", nullptr, &scene).AddComponent<Probe>("level" + std::to_string(builds));
    });
    Scene& kept = engine.CreateScene("Kept");
    engine.CreateObject("kept", nullptr, &kept).AddComponent<Probe>("kept");
    // Only requests the load; the frame that follows carries it out.
    engine.LoadSceneAsync("Level");
    engine.RunFrame(1.0f / 60);
    ASSERT_TRUE(engine.IsSceneLoaded("Level"));
    EXPECT_TRUE(engine.UnloadScene("Level"));
    EXPECT_EQ(g_log.back(), "level1:OnDestroy");
    EXPECT_FALSE(engine.IsSceneLoaded("Level"));
    EXPECT_FALSE(engine.UnloadScene("Level")) << "nothing left to unload";
    engine.LoadSceneAsync("Level");
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(engine.FindObject("kept"), nullptr);
    // One probe from the kept scene and one from the second build. The first build's probe must
    // not be found any more.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 2u);
    engine.Validate();
}

TEST_F(CoreFixture, TemplateInstantiationRunsAwakeAfterTheWholeBuild) {
    TemplateRegistry registry;
    registry.Register(ObjectTemplate("Thing", [](Engine& e, SceneObject* parent) -> SceneObject& {
        SceneObject& o = e.CreateObject("Thing", parent);
        o.AddComponent<Probe>("first");
        g_log.push_back("built first");
        o.AddComponent<Probe>("second");
        return o;
    }));
    ASSERT_NE(registry.Find("Thing"), nullptr);
    EXPECT_EQ(registry.Find("thing"), nullptr) << "the registry itself is exact; lookups fold case above it";
    // Awake is held back until the build function has returned, so "built first" comes before both
    // components' calls. With a plain AddComponent the first Awake would come ahead of it.
    registry.Find("Thing")->Instantiate(engine);
    EXPECT_EQ(g_log, (std::vector<std::string>{"built first", "first:Awake", "first:OnEnable", "second:Awake",
                                               "second:OnEnable"}));
}

TEST_F(CoreFixture, PoolHandsOutParksAndGrows) {
    int made = 0;
    // Two objects is the starting size. The function builds one object under the pool's group and
    // is called again when none is parked, so the count reads 2 after the first spawn and 3 after
    // the third.
    MemoryPool<Probe> pool(engine, "ProbePool", 2, [&](SceneObject& group) -> Probe& {
        SceneObject& o = engine.CreateObject("probe" + std::to_string(made), &group);
        return o.AddComponent<Probe>("probe" + std::to_string(made++));
    });
    Probe& a = pool.Spawn(7);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a.spawnedWith, 7);
    EXPECT_TRUE(a.Object().ActiveInHierarchy());
    Probe& b = pool.Spawn(8);
    Probe& c = pool.Spawn(9);
    EXPECT_EQ(made, 3) << "grows on demand";
    EXPECT_EQ(pool.ActiveCount(), 3);
    // Lets all three probes start before one is parked, so that a repeated Start after reuse would
    // show in the count below.
    engine.RunFrame(0.02f);
    pool.Despawn(b);
    EXPECT_FALSE(b.Object().ActiveInHierarchy());
    EXPECT_EQ(b.Object().Parent(), pool.Group());
    Probe& again = pool.Spawn(10);
    EXPECT_EQ(&again, &b) << "reuses parked objects";
    engine.RunFrame(0.02f);
    int starts = 0;
    for (auto& l : g_log)
        starts += l.find(":Start") != std::string::npos;
    EXPECT_EQ(starts, 3) << "a pooled object starts once in its life";
    (void)c;
}

namespace {

// Components with some of the frame hooks, writing each call to the log.
class Updating : public Component {
public:
    explicit Updating(std::string id) : _id(std::move(id)) {}
    void Update() override { g_log.push_back(_id + ":U"); }

private:
    std::string _id;
};
class LateUpdating : public Component {
public:
    explicit LateUpdating(std::string id) : _id(std::move(id)) {}
    void LateUpdate() override { g_log.push_back(_id + ":L"); }

private:
    std::string _id;
};
class Hookless : public Component {};

} // namespace

// Components without frame hooks leave the frame's loops; the others keep being called in creation
// order as components come and go around them.
TEST_F(CoreFixture, FrameHooksKeepTheirOrderAsComponentsWithoutThemLeave) {
    SceneObject& o = engine.CreateObject("o");
    o.AddComponent<Hookless>();
    o.AddComponent<Updating>("u1");
    o.AddComponent<Hookless>();
    o.AddComponent<LateUpdating>("l1");
    auto& u2 = o.AddComponent<Updating>("u2");
    o.AddComponent<Hookless>();
    // Returns a copy of the log holding just the calls of this one frame.
    auto frame = [this] {
        g_log.clear();
        engine.RunFrame(1.0f / 60);
        return g_log;
    };
    using Log = std::vector<std::string>;
    // All Update calls come before any LateUpdate, even though l1 was added before u2.
    EXPECT_EQ(frame(), (Log{"u1:U", "u2:U", "l1:L"}));
    EXPECT_EQ(frame(), (Log{"u1:U", "u2:U", "l1:L"}));
    SceneObject& later = engine.CreateObject("later");
    later.AddComponent<Hookless>();
    later.AddComponent<Updating>("u3");
    EXPECT_EQ(frame(), (Log{"u1:U", "u2:U", "u3:U", "l1:L"}));
    // Disabling acts at once, so u2 is missing from the next frame, while the destroyed object
    // still gets its Update in that frame.
    u2.SetEnabled(false);
    engine.Destroy(later); // at the end of the frame
    EXPECT_EQ(frame(), (Log{"u1:U", "u3:U", "l1:L"}));
    u2.SetEnabled(true);
    o.AddComponent<LateUpdating>("l2");
    // Once enabled again, u2 returns to its place after u1. The object destroyed in the last frame
    // is gone, and l2 follows l1 as the later addition.
    EXPECT_EQ(frame(), (Log{"u1:U", "u2:U", "l1:L", "l2:L"}));
}
