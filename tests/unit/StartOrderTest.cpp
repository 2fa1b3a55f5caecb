/*
 * Checks the order in which services are initialised and ticked, and the marker that tells a first
 * run from later ones. The fakes append their calls to one global list, so the order across
 * separate objects can be compared as a list of strings; it has to be cleared before each stage
 * that is checked. The marker test opens a store on the same temporary folder twice to play two
 * runs of the program.
 */
#include "startup/StartOrder.h"
#include "platform/store/KeyValueStore.h"
#include "startup/FirstStartService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Startup;

namespace {

std::vector<std::string> g_calls;

class FakeService : public Util::IInitializable, public Util::ITickable {
public:
    explicit FakeService(std::string name) : _name(std::move(name)) {}
    void Initialize() override { g_calls.push_back("init " + _name); }
    void Tick() override { g_calls.push_back("tick " + _name); }

private:
    std::string _name;
};

// Has no Tick, so the tick pass must leave it out: nine services start and eight tick.
class InitOnly : public Util::IInitializable {
public:
    void Initialize() override { g_calls.push_back("init only"); }
};

} // namespace

TEST(StartOrder, InitializeAndTickFollowOrderThenBinding) {
    g_calls.clear();
    StartOrder order;
    FakeService crystal("CrystalService"), camera("CameraService"), panels("PanelsController"),
        level("LevelService"), flow("GameFlowService"), shopping("ShoppingService"), scheme("SchemeService"),
        settings("SettingsService");
    InitOnly initOnly;
    // Binding order as a group would list them.
    order.Add(level, StartOrderOf::LEVEL_SERVICE, "LevelService");
    // Services of equal order keep the order they were added in: CrystalService, InitOnly and
    // SettingsService, added second, sixth and eighth, start sixth, seventh and eighth.
    order.Add(crystal, StartOrderOf::DEFAULT, "CrystalService");
    order.Add(scheme, StartOrderOf::SCHEME_SERVICE, "SchemeService");
    order.Add(flow, StartOrderOf::GAME_FLOW_SERVICE, "GameFlowService");
    // Added fifth, yet started first: the order value counts before the place in the list.
    order.Add(camera, StartOrderOf::CAMERA_SERVICE, "CameraService");
    order.Add(initOnly, StartOrderOf::DEFAULT, "InitOnly");
    order.Add(shopping, StartOrderOf::SHOPPING_SERVICE, "ShoppingService");
    order.Add(settings, StartOrderOf::DEFAULT, "SettingsService");
    order.Add(panels, StartOrderOf::PANELS_CONTROLLER, "PanelsController");
    order.InitializePending();
    // These are the names given to Add, while the tick list below holds what the fakes themselves
    // wrote.
    EXPECT_EQ(order.InitializedOrder(),
              (std::vector<std::string>{"CameraService", "ShoppingService", "SchemeService", "LevelService",
                                        "GameFlowService", "CrystalService", "InitOnly", "SettingsService",
                                        "PanelsController"}));
    g_calls.clear();
    order.Tick();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"tick CameraService", "tick ShoppingService", "tick SchemeService",
                                        "tick LevelService", "tick GameFlowService", "tick CrystalService",
                                        "tick SettingsService", "tick PanelsController"}));
    g_calls.clear();
    order.InitializePending();
    EXPECT_TRUE(g_calls.empty()) << "a service starts once";
}

TEST(FirstStartService, FirstRunMarkerIsReadThenWritten) {
    auto dir = std::filesystem::temp_directory_path() / ("krevolt-firstrun-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id could hold the marker and spoil the
    // first run.
    std::filesystem::remove_all(dir);
    {
        Platform::KeyValueStore store(dir);
        Economy::FirstStartService first(store);
        first.Initialize();
        EXPECT_TRUE(first.IsFirstStart());
        // The default of -1 tells a missing key from a written one.
        EXPECT_EQ(store.GetInt("FirstRun", -1), 1);
        // The next store shares only the folder with this one, so the marker has to be on disk.
        store.Flush();
    }
    {
        Platform::KeyValueStore store(dir);
        Economy::FirstStartService again(store);
        again.Initialize();
        EXPECT_FALSE(again.IsFirstStart());
    }
    {
        // The consent module writes the marker while the application group is composed, before this runs.
        Platform::KeyValueStore store(dir / "fresh");
        store.SetInt("FirstRun", 1);
        Economy::FirstStartService fresh(store);
        fresh.Initialize();
        EXPECT_FALSE(fresh.IsFirstStart());
    }
    std::filesystem::remove_all(dir);
}
