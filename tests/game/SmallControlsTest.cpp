/*
 * Exercises two small interface controls inside a running game session: a toggle that follows a
 * button, and a slider controller that sets the physics world's gravity. Each test builds its own
 * rig, hangs new widgets under the loaded interface's root object, works them from code and reads
 * the result back from the control, its event, its text or the world.
 */
#include "LevelRig.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/UiScene.h"
#include "screens/controls/ButtonToggle.h"
#include "screens/controls/SliderController.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using TestSupport::LevelRig;

class ControlsRig : public LevelRig {
public:
    ControlsRig() {
        // ADD_FAILURE records the failure and carries on; the ASSERT macros return from the
        // function they stand in, which a constructor does not allow.
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
    }
    Platform::SceneObject& Screen() { return Session().Composition().Ui()->Root(); }
};

TEST(SmallControlsTest, AToggleClickedTwiceIsBackWhereItWasAndToldBothTimes) {
    ControlsRig rig;
    Platform::Button& button = Platform::UiFactory::CreateButton(rig.Engine(), "Toggle", rig.Screen());
    auto& toggle = button.Object().AddComponent<Screens::Controls::ButtonToggle>();
    rig.Frames(1);
    ASSERT_EQ(toggle.GetButton(), &button);
    std::vector<bool> told;
    toggle.OnToggled.Subscribe([&](bool on) { told.push_back(on); });
    button.Click();
    EXPECT_TRUE(toggle.IsOn());
    button.Click();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    // SetState only sets; a disabled toggle does not follow its button.
    toggle.SetState(true);
    // The count stays at the two clicks although the state just went from off to on.
    EXPECT_EQ(told.size(), 2u);
    button.Object().SetActive(false);
    button.Click();
    // The toggle was on before this click, so a click that got through would have left it off.
    EXPECT_TRUE(toggle.IsOn());
}

TEST(SmallControlsTest, TheGravitySliderPullsTheWorldDownAndShowsItsValue) {
    ControlsRig rig;
    Platform::SceneObject& node =
        Platform::UiFactory::CreateNode(rig.Engine(), "Gravity", rig.Screen()).Object();
    auto& slider = node.AddComponent<Platform::Slider>();
    Platform::Text& text = Platform::UiFactory::CreateText(rig.Engine(), "Value", node, "");
    auto& controller = node.AddComponent<Screens::Controls::SliderController>();
    controller.Bind(slider, &text);
    slider.SetValue(0.25f);
    Platform::PhysicsWorld& world = rig.Engine().Physics().World();
    EXPECT_FLOAT_EQ(world.Gravity().y, -slider.Value());
    EXPECT_FLOAT_EQ(world.Gravity().x, 0.0f);
    EXPECT_EQ(text.GetText(), "0.25");
    // The value goes straight to the controller, past the slider, so gravity must still hold the
    // -0.25 set before.
    controller.ValueChanged(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(world.Gravity().y, -0.25f) << "not a number changes nothing";
}

} // namespace
