#include "platform/ui/EventSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IPhysicsRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// One log for all recorders, so that the order of events between different objects can be checked
// as well.
std::vector<std::string> g_events;

// Writes every pointer event it gets as "name:Event" into g_events.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { Log("Down"); }
    void OnPointerUp(const PointerEventData&) override { Log("Up"); }
    void OnPointerClick(const PointerEventData&) override { Log("Click"); }
    void OnBeginDrag(const PointerEventData& d) override {
        Log("BeginDrag");
        // Kept to show where the drag began, which is not the press position once a threshold lies
        // between them.
        beginPosition = d.position;
    }
    void OnDrag(const PointerEventData& d) override {
        Log("Drag");
        // Overwritten on each drag event, so after a run it holds the movement of the last drag
        // frame, not a sum.
        lastDelta = d.delta;
        pressed = d.pressed;
    }
    void OnEndDrag(const PointerEventData& d) override {
        Log("EndDrag");
        endPosition = d.position;
    }
    Vector2 beginPosition, endPosition, lastDelta;
    SceneObject* pressed = nullptr;

private:
    void Log(const char* what) { g_events.push_back(_name + ":" + what); }
    std::string _name;
};

// Only drags, like the ball.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // There is no down, up or click handler here, so a press leaves no entry in the log before the
    // drag begins.
    void OnBeginDrag(const PointerEventData&) override { g_events.push_back("ball:BeginDrag"); }
    void OnDrag(const PointerEventData& d) override {
        g_events.push_back("ball:Drag");
        // One entry per drag event, so the last entry tells how far the object was dragged.
        positions.push_back(d.position);
    }
    void OnEndDrag(const PointerEventData&) override { g_events.push_back("ball:EndDrag"); }
    std::vector<Vector2> positions;
};

// The world as the physics raycaster sees it: one object inside a screen rectangle.
class BoxWorld : public IPhysicsRaycaster {
public:
    SceneObject* RaycastFromScreen(Vector2 p) override {
        // Counts misses too, so a test can tell whether the world was asked at all.
        ++queries;
        // Gives null outside the area, and inside it as well while no target is set.
        return area.Contains(p) ? target : nullptr;
    }
    // Not owned: the tests point it at an object created by the engine.
    SceneObject* target = nullptr;
    UiRect area;
    int queries = 0;
};

class EventSystemFixture : public ::testing::Test {
protected:
    // The members used here are declared above the ones they are passed to, because C++
    // initializes members in declaration order and not in the order of this list.
    EventSystemFixture() : script(pointer), events(pointer, ui) {
        // The fixture is built anew for each test, but the log is global and would still hold the
        // entries of the test before.
        g_events.clear();
        SceneObject& o = engine.CreateObject("Canvas");
        o.AddComponent<RectTransform>();
        canvas = &o.AddComponent<Canvas>();
        canvas->SetScreenSize(1080, 1920);
        // The world has no target yet, so it hits nothing until a test sets one.
        events.SetWorldRaycaster(&world);
    }

    // A raycast-target image at a screen rectangle (pixels, origin top-left) of a 1080 x 1920 canvas.
    Image& Box(const std::string& name, SceneObject& parent, UiRect px) {
        Image& img = UiFactory::CreateImage(engine, name, parent);
        RectTransform* parentRt = parent.GetComponent<RectTransform>();
        // The given rectangle is in screen pixels even for a nested box, so the parent's own
        // corner has to be subtracted below. A parent without a RectTransform counts as the full
        // screen.
        UiRect p = parentRt ? parentRt->ScreenRect() : UiRect{0, 0, 1080, 1920};
        // Anchored to the parent's top-left corner. The y offset is negated because screen y grows
        // downwards and anchored y upwards: a box at y 10 in a parent at y 0 gets the offset -10.
        img.Rect()->Place({0, 1}, {px.width, px.height}, {px.x - p.x, -(px.y - p.y)});
        return img;
    }
    Recorder& RecordingBox(const std::string& name, SceneObject& parent, UiRect px) {
        // The recorder takes the box's name, so a log entry such as "above:Down" names the element
        // that was hit.
        return Box(name, parent, px).Object().AddComponent<Recorder>(name);
    }
    void RunScript() {
        // Each step of the script gets one full frame. After the loop the script can be filled
        // again and run once more, as many tests do.
        while (script.Advance())
            Frame();
    }
    void Frame() {
        // Input is routed first, so whatever a handler changes is already there for the engine
        // frame and the canvas update that follow.
        events.Process();
        engine.RunFrame(1.0f / 60.0f);
        ui.Update(1080, 1920);
    }

    // Keep the order of these members: the UI is built on the engine, the script on the pointer,
    // and the event system on the pointer and the UI.
    Engine engine;
    UiSystem ui{engine};
    Pointer pointer;
    ScriptedPointer script;
    EventSystem events;
    BoxWorld world;
    Canvas* canvas = nullptr;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(EventSystemFixture, TopmostElementGetsTheTap) {
    // The boxes cover 100 to 500 and 200 to 600 on both axes. The point (300, 300) lies in both,
    // where the later sibling wins, and (150, 150) only in the first.
    RecordingBox("below", canvas->Object(), {100, 100, 400, 400});
    RecordingBox("above", canvas->Object(), {200, 200, 400, 400});
    script.Tap({300, 300}).Tap({150, 150});
    RunScript();
    EXPECT_EQ(g_events,
              (Events{"above:Down", "above:Up", "above:Click", "below:Down", "below:Up", "below:Click"}));
}

TEST_F(EventSystemFixture, ButtonOnTopOfAnotherGetsTheClick) {
    Button& back = UiFactory::CreateButton(engine, "back", canvas->Object());
    back.Object().GetComponent<RectTransform>()->Stretch();
    Button& front = UiFactory::CreateButton(engine, "front", canvas->Object());
    // Only the size is set, which leaves the button in the middle of the canvas, where (540, 960)
    // hits it. The tap at (20, 20) reaches just the stretched button behind it.
    front.Object().GetComponent<RectTransform>()->SetSizeDelta({300, 300});
    int backClicks = 0, frontClicks = 0;
    back.AddListener([&] { ++backClicks; });
    front.AddListener([&] { ++frontClicks; });
    script.Tap({540, 960}).Tap({20, 20});
    RunScript();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemFixture, GroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    RecordingBox("below", canvas->Object(), {0, 0, 1080, 1920});
    RectTransform& panel = UiFactory::CreateNode(engine, "panel", canvas->Object());
    panel.Stretch();
    // The group sits on the parent, while the recorder is on the child: the setting has to work
    // down the hierarchy.
    auto& group = panel.Object().AddComponent<CanvasGroup>();
    RecordingBox("overlay", panel.Object(), {0, 0, 1080, 1920});
    group.SetBlocksRaycasts(false);
    script.Tap({500, 500});
    RunScript();
    EXPECT_EQ(g_events, (Events{"below:Down", "below:Up", "below:Click"}));

    // The log still holds the first tap, which would spoil the comparison below.
    g_events.clear();
    group.SetBlocksRaycasts(true);
    group.SetAlpha(0); // invisible but still blocking, as a fading panel does
    script.Tap({500, 500});
    RunScript();
    EXPECT_EQ(g_events, (Events{"overlay:Down", "overlay:Up", "overlay:Click"}));
}

TEST_F(EventSystemFixture, RaycastTargetOffAndInactiveElementsAreSkipped) {
    RecordingBox("below", canvas->Object(), {0, 0, 1080, 1920});
    Image& deco = Box("decoration", canvas->Object(), {0, 0, 1080, 1920});
    // This recorder would show up in the log if the image took the tap in spite of the setting
    // below.
    deco.Object().AddComponent<Recorder>("decoration");
    deco.SetRaycastTarget(false);
    // Created last, so this box would be the topmost hit if being inactive did not exclude it.
    Recorder& hidden = RecordingBox("hidden", canvas->Object(), {0, 0, 1080, 1920});
    hidden.Object().SetActive(false);
    script.Tap({10, 10});
    RunScript();
    EXPECT_EQ(g_events, (Events{"below:Down", "below:Up", "below:Click"}));
}

TEST_F(EventSystemFixture, NonInteractableButtonIgnoresClicksAndStillBlocks) {
    RecordingBox("below", canvas->Object(), {0, 0, 1080, 1920});
    RectTransform& panel = UiFactory::CreateNode(engine, "panel", canvas->Object());
    panel.Stretch();
    auto& group = panel.Object().AddComponent<CanvasGroup>();
    Button& button = UiFactory::CreateButton(engine, "button", panel.Object());
    // Centred on the canvas, the button covers 340 to 740 by 860 to 1060, so the taps at (540,
    // 960) land on it.
    button.Object().GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    struct Case {
        bool buttonInteractable, groupInteractable;
        int expectedClicks;
    };
    // The four combinations of the two flags: a click needs both the button and its group to be
    // interactable.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        clicks = 0;
        button.SetInteractable(c.buttonInteractable);
        group.SetInteractable(c.groupInteractable);
        // The same tap runs for each case, so the number of clicks depends on the flags alone.
        script.Tap({540, 960});
        RunScript();
        // The two flags are printed on failure, so "10" means the button was interactable and the
        // group was not.
        EXPECT_EQ(clicks, c.expectedClicks) << c.buttonInteractable << c.groupInteractable;
    }
    EXPECT_TRUE(g_events.empty()); // the element below never got the pointer
    // The disabled look is a faded tint of the target graphic.
    button.SetInteractable(false);
    EXPECT_LT(button.TargetGraphic()->Tint().a, 1.0f);
}

TEST_F(EventSystemFixture, WorldObjectGetsDragInOrderWhenNoInterfaceIsHit) {
    SceneObject& ball = engine.CreateObject("ball");
    auto& handler = ball.AddComponent<DragOnly>();
    world.target = &ball;
    // Covers 500 to 600 by 1500 to 1600. The press at (550, 1550) is inside, while the drag ends
    // at y 1750, outside: the object keeps the drag once it has it.
    world.area = {500, 1500, 100, 100};
    // A top bar of the interface, not over the ball.
    RecordingBox("topbar", canvas->Object(), {0, 0, 1080, 200});

    // Moves 200 px in 5 steps of 40, so the first step already passes the threshold of 10.
    script.Press({550, 1550}).MoveTo({550, 1750}, 5).Hold(2).Release();
    RunScript();
    // A begin, at least one drag and an end. Stopping here keeps front() and back() from being
    // called on an empty log.
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events.front(), "ball:BeginDrag");
    EXPECT_EQ(g_events.back(), "ball:EndDrag");
    // Checks what lies between the first and the last entry. The number of drag events is left
    // open, since it depends on how the holding frames are reported.
    for (size_t i = 1; i + 1 < g_events.size(); ++i)
        EXPECT_EQ(g_events[i], "ball:Drag");
    EXPECT_EQ(handler.positions.back(), Vector2(550, 1750));
    EXPECT_GT(world.queries, 0);
}

TEST_F(EventSystemFixture, InterfaceOverTheWorldObjectTakesThePress) {
    SceneObject& ball = engine.CreateObject("ball");
    ball.AddComponent<DragOnly>();
    world.target = &ball;
    // The world object fills the screen, so it would be hit wherever the interface leaves room.
    world.area = {0, 0, 1080, 1920};
    RecordingBox("button", canvas->Object(), {0, 0, 1080, 200});
    // Starts on the bar, which is 200 px high, and ends at y 600, where only the world object
    // lies. The press belongs to the bar, so the object must not get a drag on the way.
    script.Drag({500, 100}, {500, 600}, 5);
    RunScript();
    EXPECT_EQ(g_events.front(), "button:Down");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ball:BeginDrag"), 0);
}

TEST_F(EventSystemFixture, MovementBelowTheThresholdIsATapNotADrag) {
    Recorder& r = RecordingBox("card", canvas->Object(), {0, 0, 1080, 1920});
    struct Case {
        float distance;
        Events expected;
    };
    // Read from the event system rather than written as a number, so the cases stay just below and
    // just above the threshold if it changes.
    const float t = events.DragThreshold();
    // A drag replaces the click, and the release is told before the end of the drag: Up comes
    // first, then EndDrag.
    const Case cases[] = {
        {0, {"card:Down", "card:Up", "card:Click"}},
        {t - 1, {"card:Down", "card:Up", "card:Click"}},
        {t + 1, {"card:Down", "card:BeginDrag", "card:Drag", "card:Up", "card:EndDrag"}},
    };
    for (const Case& c : cases) {
        g_events.clear();
        script.Press({100, 100}).MoveTo({100 + c.distance, 100}, 1).Release();
        RunScript();
        EXPECT_EQ(g_events, c.expected) << "moved " << c.distance;
    }
    // The drag starts where the threshold was crossed, its deltas are per frame.
    g_events.clear();
    // Steps of 20 px give y 120, 140 and 160. The first is already past the threshold of 10, so
    // the drag begins at 120 and not at the press point, and the last delta is 20.
    script.Press({100, 100}).MoveTo({100, 160}, 3).Release();
    RunScript();
    EXPECT_EQ(r.beginPosition, Vector2(100, 120));
    EXPECT_EQ(r.lastDelta, Vector2(0, 20));
    EXPECT_EQ(r.endPosition, Vector2(100, 160));
}

TEST_F(EventSystemFixture, ThresholdScalesWithScreenDensity) {
    EXPECT_EQ(events.DragThreshold(), 10.0f);
    // Three times the base threshold: 30 px instead of 10.
    events.SetScreenDpi(480);
    EXPECT_EQ(events.DragThreshold(), 30.0f);
    events.SetScreenDpi(100); // never below the base
    EXPECT_EQ(events.DragThreshold(), 10.0f);
    events.SetScreenDpi(-1); // ignored
    EXPECT_EQ(events.DragThreshold(), 10.0f);

    // The calls above left the threshold at its base value, so the density is set again.
    events.SetScreenDpi(480);
    RecordingBox("card", canvas->Object(), {0, 0, 1080, 1920});
    // Two steps of 10 px make 20 in total: more than the base threshold, but less than the 30 in
    // force now, so it stays a tap.
    script.Press({100, 100}).MoveTo({120, 100}, 2).Release();
    RunScript();
    EXPECT_EQ(g_events, (Events{"card:Down", "card:Up", "card:Click"}));
}

TEST_F(EventSystemFixture, PressedElementGetsTheReleaseButNoClickElsewhere) {
    RecordingBox("a", canvas->Object(), {0, 0, 500, 500});
    RecordingBox("b", canvas->Object(), {600, 0, 400, 500});
    // Recorders handle drags, so moving from a to b drags a: no click for either.
    script.Press({100, 100}).MoveTo({700, 100}, 3).Release();
    RunScript();
    EXPECT_EQ(g_events.front(), "a:Down");
    // The release goes to the element that was pressed, although the pointer is over the other one
    // by then.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:Up"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b:Up"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:Click"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b:Click"), 0);

    // A button has no drag handler: released over another element, it is not clicked.
    Button& button = UiFactory::CreateButton(engine, "button", canvas->Object());
    // Placed in the bottom-left corner, the button covers y 1720 to 1920 on the screen, so (100,
    // 1800) and (150, 1750) are both on it.
    button.Object().GetComponent<RectTransform>()->Place({0, 0}, {200, 200});
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // The second press moves about 71 px, far over the drag threshold, and still clicks: with
    // nothing there to take a drag, only the place of the release counts.
    script.Press({100, 1800})
        .MoveTo({700, 100}, 3)
        .Release()
        .Press({100, 1800})
        .MoveTo({150, 1750}, 3)
        .Release();
    RunScript();
    EXPECT_EQ(clicks, 1); // only the second, released on the button
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(EventSystemFixture, LabelInsideAButtonPressesTheButton) {
    Button& button = UiFactory::CreateButton(engine, "button", canvas->Object());
    button.Object().GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    // The label lies on top of the button and covers it, but has no press handler of its own, so
    // the press has to go up to the parent.
    Text& label = UiFactory::CreateText(engine, "label", button.Object(), "Play");
    label.Rect()->Stretch();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    script.Press({540, 960});
    // Steps by hand and routes only the press, so the button can be looked at while it is held.
    script.Advance();
    events.Process();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_LT(button.TargetGraphic()->Tint().r, 1.0f); // darkened while held
    // The script goes on from the held press, so this completes the same tap.
    script.Release();
    RunScript();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.TargetGraphic()->Tint(), Color::White());
}

TEST_F(EventSystemFixture, ListenersCanBeAddedRemovedAndReplaced) {
    Button& button = UiFactory::CreateButton(engine, "button", canvas->Object());
    button.Object().GetComponent<RectTransform>()->Stretch();
    std::vector<int> calls;
    // The subscription is kept, since it is what identifies this listener for removal later.
    Subscription one = button.AddListener([&] { calls.push_back(1); });
    button.AddListener([&] { calls.push_back(2); });
    script.Tap({10, 10});
    RunScript();
    button.RemoveListener(one);
    script.Tap({10, 10});
    RunScript();
    button.SetListener([&] { calls.push_back(3); });
    script.Tap({10, 10});
    RunScript();
    button.RemoveAllListeners();
    script.Tap({10, 10});
    RunScript();
    // The first tap calls 1 and 2, the second only 2, the third only the replacement 3, and the
    // fourth nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(EventSystemFixture, ToggleFlipsOnTap) {
    Image& img = Box("toggle", canvas->Object(), {0, 0, 100, 100});
    auto& toggle = img.Object().AddComponent<Toggle>();
    Image& check = Box("check", img.Object(), {10, 10, 80, 80});
    // The checkmark covers 10 to 90 on both axes, so without this it would be the element hit at
    // (50, 50).
    check.SetRaycastTarget(false);
    toggle.SetCheckmark(&check);
    std::vector<bool> changes;
    toggle.OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    // Assigning the checkmark already brings it in line with the toggle's state, before any tap.
    EXPECT_FALSE(check.Enabled());
    // An odd number of taps, so the toggle ends up on.
    script.Tap({50, 50}).Tap({50, 50}).Tap({50, 50});
    RunScript();
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(check.Enabled());
    toggle.SetIsOnWithoutNotify(false);
    // The silent change adds no fourth entry.
    EXPECT_EQ(changes.size(), 3u);
}

// A switch's knob drawn on its "on" track goes with it, and its off knob shows only while off: one knob
// at a time.
TEST_F(EventSystemFixture, ToggleHidesWhatItsCheckmarkHolds) {
    Image& track = Box("track", canvas->Object(), {0, 0, 100, 50});
    auto& toggle = track.Object().AddComponent<Toggle>();
    Image& on = Box("on", track.Object(), {0, 0, 100, 50});
    on.SetRaycastTarget(false);
    // A child of the "on" image, so it is hidden only if the checkmark's whole object is switched
    // off, not just its graphic.
    Image& knob = Box("knob", on.Object(), {55, 5, 40, 40});
    knob.SetRaycastTarget(false);
    Image& offKnob = Box("offKnob", track.Object(), {5, 5, 40, 40});
    offKnob.SetRaycastTarget(false);
    toggle.SetCheckmark(&on);
    toggle.SetOffGraphic(&offKnob);
    EXPECT_FALSE(knob.Object().ActiveInHierarchy());
    EXPECT_TRUE(offKnob.Object().ActiveInHierarchy());
    EXPECT_TRUE(track.Object().ActiveInHierarchy()) << "the toggle itself stays";
    script.Tap({50, 25});
    RunScript();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(knob.Object().ActiveInHierarchy());
    EXPECT_FALSE(offKnob.Object().ActiveInHierarchy());
    // No listener is told, but the graphics still have to follow the new state.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(knob.Object().ActiveInHierarchy());
    EXPECT_TRUE(offKnob.Object().ActiveInHierarchy());
    // A checkmark on the toggle's own object is a graphic switched off, the toggle staying active.
    Image& self = Box("self", canvas->Object(), {200, 0, 50, 50});
    auto& plain = self.Object().AddComponent<Toggle>();
    plain.SetCheckmark(&self);
    EXPECT_FALSE(self.Enabled());
    // An inactive object gets no pointer events, so a toggle that switched off its own object
    // could never be tapped on again.
    EXPECT_TRUE(self.Object().ActiveSelf());
}

TEST_F(EventSystemFixture, DragInsideAScrollViewScrollsAndCancelsTheButton) {
    RectTransform& view = UiFactory::CreateNode(engine, "view", canvas->Object());
    view.Stretch();
    // An image with zero alpha: invisible, but it gives the view a surface to hit where no row
    // lies.
    view.Object().AddComponent<Image>().SetAlpha(0);
    auto& scroll = view.Object().AddComponent<ScrollRect>();
    RectTransform& content = UiFactory::CreateNode(engine, "content", view.Object());
    // Anchored along the top edge with the pivot at the top, so a positive anchored y means the
    // content has moved up. At 5000 px it is far taller than the 1920 px view and has room to
    // scroll.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 5000});
    scroll.SetContent(&content);
    // Without this the content could glide on after the release, and the exact position below
    // would not hold.
    scroll.SetInertia(false);
    Button& button = UiFactory::CreateButton(engine, "row", content.Object());
    // The row covers y 100 to 400 on the screen, so the press at y 200 starts on the button.
    button.Object().GetComponent<RectTransform>()->Place({0.5f, 1}, {1000, 300}, {0, -100});
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    // Four steps of 25 px. The row moves along and covers 0 to 300 at the end, so the release at y
    // 100 is still over it: it is the drag that cancels the click, not leaving the button.
    script.Press({540, 200}).MoveTo({540, 100}, 4).Release();
    RunScript();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_NEAR(content.AnchoredPosition().y, 100, 1e-3f); // dragged up 100 px, from the press point
    // The normalized position is 1 at the top, so it must have dropped.
    EXPECT_GT(1.0f - scroll.VerticalNormalizedPosition(), 0.0f);

    // A fresh press on the moved row clicks again, so the cancelled one left nothing behind.
    script.Tap({540, 150});
    RunScript();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemFixture, TapOnARichTextLinkGivesItsId) {
    class LinkProbe : public Component, public IPointerClickHandler {
    public:
        void OnPointerClick(const PointerEventData& d) override {
            // Runs on the text's own object and asks it which link lies under the click. Off a
            // link the answer is empty.
            id = std::string(Object().GetComponent<Text>()->LinkAt(d.position));
        }
        // Differs from the empty answer, so a click that never arrived is not mistaken for one
        // beside the link.
        std::string id = "none";
    };
    Text& text =
        UiFactory::CreateText(engine, "consent", canvas->Object(), "Accept the <link=\"terms\">terms</link>");
    text.Rect()->Place({0, 1}, {1000, 100});
    auto& probe = text.Object().AddComponent<LinkProbe>();
    // The link rectangles come from the layout, so the canvas has to be updated before they are
    // read.
    ui.Update(1080, 1920);
    ASSERT_EQ(text.LinkRects().size(), 1u);
    Vector2 onLink = text.LinkRects()[0].rect.Center();
    script.Tap(onLink);
    RunScript();
    EXPECT_EQ(probe.id, "terms");
    // Inside the text's rectangle but not on the link: the click arrives and the id is emptied.
    script.Tap({2, 2});
    RunScript();
    EXPECT_EQ(probe.id, "");
}

TEST_F(EventSystemFixture, OneFrameTapAndLostObjectsDoNotBreakTheRouting) {
    Recorder& r = RecordingBox("quick", canvas->Object(), {0, 0, 1080, 1920});
    // Feeds the pointer directly, without the script, to get the press and the release into one
    // frame. A single Process call must then give all three events.
    pointer.BeginFrame();
    pointer.OnDown(40, 40);
    pointer.OnUp(40, 40);
    events.Process();
    EXPECT_EQ(g_events, (Events{"quick:Down", "quick:Up", "quick:Click"}));

    // The pressed object goes away mid-press: the release finds nothing to tell.
    g_events.clear();
    script.Press({40, 40});
    script.Advance();
    events.Process();
    // Destroyed between the press and the first movement, while the event system still has it as
    // the pressed object.
    engine.DestroyImmediate(r.Object());
    script.MoveTo({40, 400}, 3).Release();
    RunScript();
    EXPECT_EQ(g_events, (Events{"quick:Down"}));
    // The press must end with the release even though nobody was left to receive it.
    EXPECT_FALSE(events.PressActive());
}
