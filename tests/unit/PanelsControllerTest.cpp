/*
 * Checks how PanelsController opens and closes panels: the order and time of their hooks, the
 * fades, and the record of open requests. A probe panel notes each hook with the engine's time,
 * and the rig moves that time on by running frames of 1/60 second, so no test waits on a real
 * clock. A panel's own state and the controller's record are checked apart, because they can
 * disagree.
 */
#include "screens/PanelsController.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;
using Screens::Panel;
using Screens::PanelsController;

namespace {

// Records every hook with the time it ran.
class ProbePanel : public Panel {
public:
    struct Call {
        std::string hook;
        float time;
    };
    std::vector<Call> calls;
    bool throwInBeforeOpen = false;

    int Count(const std::string& hook) const {
        int n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const Call& c : calls)
            n += c.hook == hook;
        return n;
    }
    // Gives the time of the first call only, or -1 when the hook has not run.
    float TimeOf(const std::string& hook) const {
        for (const Call& c : calls)
            if (c.hook == hook) return c.time;
        return -1.0f;
    }

protected:
    void OnCreated() override { Note("created"); }
    void OnInit() override { Note("init"); }
    void OnOpening() override { Note("opening"); }
    void OnOpen() override { Note("open"); }
    void OnClosing() override { Note("closing"); }
    void OnClose() override { Note("close"); }
    void BeforeOpen() override {
        // Noted before the throw, so the call is counted even when it fails.
        Note("before");
        if (throwInBeforeOpen) throw std::runtime_error("broken screen");
    }

private:
    void Note(std::string hook) { calls.push_back({std::move(hook), GetEngine().GetTime().AppTime()}); }
};

// Adds nothing but a type of its own: the controller finds panels by type and refuses two of the
// same one.
class OtherPanel : public ProbePanel {};

struct PanelRig {
    Engine engine;
    ProbePanel* probe = nullptr;
    OtherPanel* other = nullptr;
    // Declared after the engine, so the controller is destroyed first, while the panels it points
    // to still exist.
    std::unique_ptr<PanelsController> panels;

    // otherActive: the second panel is active as authored.
    explicit PanelRig(bool otherActive = false) {
        SceneObject& a = engine.CreateObject("Probe");
        probe = &a.AddComponent<ProbePanel>();
        a.SetActive(false);
        SceneObject& b = engine.CreateObject("Other");
        other = &b.AddComponent<OtherPanel>();
        // An opacity other than 0 or 1 shows whether the authored value survives the set-up.
        other->Group().SetAlpha(0.8f);
        b.SetActive(otherActive);
        panels = std::make_unique<PanelsController>(std::vector<Panel*>{probe, other});
        panels->Initialize();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so 1.4 seconds is 84 frames even if the
        // product comes out slightly below 84.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            engine.RunFrame(1.0f / 60.0f);
    }
    float Now() { return engine.GetTime().AppTime(); }
};

} // namespace

TEST(PanelsController, InitializeSetsUpEveryPanelAndOpensOnlyThoseActiveAsAuthored) {
    PanelRig rig(true);
    EXPECT_EQ(rig.probe->Count("created"), 1);
    EXPECT_EQ(rig.probe->Count("init"), 1);
    EXPECT_FALSE(rig.panels->IsOpen<ProbePanel>());
    EXPECT_FALSE(rig.probe->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(rig.probe->Group().Alpha(), 0.0f) << "hidden panels start invisible";

    EXPECT_TRUE(rig.panels->IsOpen<OtherPanel>());
    EXPECT_EQ(rig.other->Count("opening"), 1);
    EXPECT_EQ(rig.other->Count("open"), 1) << "an immediate open runs OnOpen at once";
    EXPECT_EQ(rig.other->Count("before"), 0) << "and plays no animation";
    EXPECT_FLOAT_EQ(rig.other->Group().Alpha(), 0.8f) << "it shows at its authored opacity";
}

TEST(PanelsController, DelayedOpenRunsOpeningAtOnceAndOpenAfterDelayAndFade) {
    PanelRig rig;
    const float start = rig.Now();
    rig.panels->Open<ProbePanel>(1.0f);
    EXPECT_TRUE(rig.probe->Object().ActiveSelf());
    EXPECT_EQ(rig.probe->Count("opening"), 1);
    EXPECT_EQ(rig.probe->Count("before"), 1);
    EXPECT_FLOAT_EQ(rig.probe->OpenDelay(), 1.0f);
    // The delay of 1 second and a fade of half a second end at 1.5, so OnOpen must not have run at
    // 1.4 but must have run by 1.6. The check below allows one and a half frames either way.
    rig.Run(1.4f);
    EXPECT_EQ(rig.probe->Count("open"), 0);
    rig.Run(0.2f);
    ASSERT_EQ(rig.probe->Count("open"), 1);
    EXPECT_NEAR(rig.probe->TimeOf("open") - start, 1.5f, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(rig.probe->Group().Alpha(), 1.0f);
}

TEST(PanelsController, TheRecordCountsRequestsNotPanels) {
    PanelRig rig;
    rig.panels->Open<ProbePanel>();
    rig.Run(0.1f);
    // Each Open adds an entry even when the panel is already open, so the record now holds two
    // entries for one panel.
    rig.panels->Open<ProbePanel>(2.0f);
    EXPECT_EQ(rig.probe->Count("opening"), 1) << "a second open does not restart the animation";
    EXPECT_FLOAT_EQ(rig.probe->OpenDelay(), 2.0f) << "but it keeps the delay it was given";
    EXPECT_EQ(rig.panels->OpenedPanels().size(), 2u);

    rig.panels->Close<ProbePanel>();
    EXPECT_TRUE(rig.panels->IsOpen<ProbePanel>()) << "one close leaves the second request standing";
    EXPECT_EQ(rig.probe->Count("closing"), 1) << "while the panel itself closes";
    rig.Run(0.6f);
    EXPECT_EQ(rig.probe->Count("close"), 1);
    EXPECT_FALSE(rig.probe->Object().ActiveSelf());

    // Takes away the second entry. The panel is already closed, so only the record changes.
    rig.panels->Close<ProbePanel>();
    EXPECT_FALSE(rig.panels->IsOpen<ProbePanel>());
    EXPECT_EQ(rig.probe->Count("closing"), 1) << "closing a closed panel runs no hook";
    // Closing with nothing on record is allowed and leaves the record empty.
    rig.panels->Close<ProbePanel>();
    EXPECT_TRUE(rig.panels->OpenedPanels().empty());
}

TEST(PanelsController, ClosingDuringADelayedOpenStopsItBeforeOnOpen) {
    PanelRig rig;
    rig.panels->Open<ProbePanel>(1.0f);
    // Stops halfway through the delay, before the fade begins. The long run afterwards would
    // reveal an OnOpen that was still scheduled.
    rig.Run(0.5f);
    rig.panels->Close<ProbePanel>();
    rig.Run(3.0f);
    EXPECT_EQ(rig.probe->Count("open"), 0);
    EXPECT_EQ(rig.probe->Count("close"), 1);
    EXPECT_FALSE(rig.probe->Object().ActiveSelf());
}

TEST(PanelsController, AnOpenInterruptingACloseFadesOnFromWhereTheOpacityStands) {
    PanelRig rig;
    rig.panels->Open<ProbePanel>();
    rig.Run(0.6f);
    rig.panels->Close<ProbePanel>();
    // Half of the half-second fade, so the opacity stands somewhere in the middle, clear of both
    // ends.
    rig.Run(0.25f);
    const float mid = rig.probe->Group().Alpha();
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.9f);
    rig.panels->Open<ProbePanel>();
    // One frame moves the fade only a little, so a value near mid proves that it went on from
    // there, while a restart would show an opacity near 0.
    rig.engine.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(rig.probe->Group().Alpha(), mid, 0.1f) << "no jump back to 0";
    rig.Run(0.6f);
    EXPECT_EQ(rig.probe->Count("close"), 0) << "the interrupted close never finishes";
    EXPECT_TRUE(rig.probe->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(rig.probe->Group().Alpha(), 1.0f);
}

// An exception from BeforeOpen must not reach the caller of Open or keep OnOpen from running; it
// is logged with the name of the panel's object.
TEST(PanelsController, ABrokenBeforeOpenIsLoggedAndThePanelStillOpens) {
    TestSupport::LogCapture log;
    PanelRig rig;
    rig.probe->throwInBeforeOpen = true;
    rig.panels->Open<ProbePanel>();
    rig.Run(0.6f);
    EXPECT_EQ(rig.probe->Count("open"), 1);
    EXPECT_TRUE(log.Has("Probe: BeforeOpen failed: broken screen"));
}

TEST(PanelsController, CloseInstantlySkipsTheFadeAndOnClose) {
    PanelRig rig;
    rig.panels->Open<ProbePanel>();
    rig.Run(0.6f);
    // Called on the panel itself and not through the controller. OnClosing still runs and the
    // object is inactive at once, but OnClose does not follow, even after a second of frames.
    rig.probe->CloseInstantly();
    EXPECT_FALSE(rig.probe->Object().ActiveSelf());
    EXPECT_EQ(rig.probe->Count("closing"), 1);
    rig.Run(1.0f);
    EXPECT_EQ(rig.probe->Count("close"), 0);
}

// The refusal comes from the constructor, before Initialize, because with two panels of one type a
// lookup by type would be ambiguous.
TEST(PanelsController, TwoPanelsOfOneKindAreRefused) {
    Engine engine;
    auto& a = engine.CreateObject("A").AddComponent<ProbePanel>();
    auto& b = engine.CreateObject("B").AddComponent<ProbePanel>();
    EXPECT_THROW(PanelsController(std::vector<Panel*>{&a, &b}), std::logic_error);
}
