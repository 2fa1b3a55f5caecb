/*
 * Builds three label-and-switch rows and keeps them in step with the settings service. Show copies
 * the settings into the switches, and while connected a tap goes through the matching handler back
 * to the settings. With a settings service, a tap made while disconnected is undone by the next
 * Show.
 */
#include "screens/controls/SettingsSwitches.h"

#include "economy/SettingsService.h"
#include "integration/IntegrationService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"
#include "sound/SoundManager.h"

namespace Screens::Controls {

using Elements::UiTheme;

namespace {
// Rows hang from the parent's top edge and take its full width; `top` is a distance downwards,
// hence the minus sign in the position.
Platform::Toggle& Row(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                      Platform::ILocalisation* localisation, const char* key, float top, float inset) {
    Platform::RectTransform& row = Platform::UiFactory::CreateNode(engine, name, parent);
    row.SetAnchors({0, 1}, {1, 1});
    row.SetPivot({0.5f, 1.0f});
    row.SetSizeDelta({0, SettingsSwitches::ROW_HEIGHT});
    row.SetAnchoredPosition({0, -top});
    Platform::Text& label =
        UiTheme::KeyLabel(engine, "Label", row.Object(), localisation, key, 56, UiTheme::Ink());
    label.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // The right margin covers the switch, its own inset and a gap of 24, so the label ends before
    // the switch begins.
    UiTheme::Stretch(UiTheme::Rect(label.Object()), inset, 0, UiTheme::SWITCH_SIZE.x + inset + 24, 0);
    Platform::Toggle& toggle = UiTheme::Switch(engine, "Switch", row.Object());
    UiTheme::Rect(toggle.Object()).Place({1.0f, 0.5f}, UiTheme::SWITCH_SIZE, {-inset, 0});
    return toggle;
}
} // namespace

SettingsSwitches& SettingsSwitches::Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                           ScreenServices& services, float top, float inset) {
    auto& switches = parent.AddComponent<SettingsSwitches>(services);
    Platform::ILocalisation* localisation = services.localisation;
    switches._sound = &Row(engine, "Sound", parent, localisation, "sound", top, inset);
    switches._music = &Row(engine, "Music", parent, localisation, "music", top + ROW_HEIGHT, inset);
    switches._vibration =
        &Row(engine, "Vibration", parent, localisation, "vibration", top + 2 * ROW_HEIGHT, inset);
    return switches;
}

// Bypasses the change event because this runs every frame: a notifying setter could call the
// handlers below and play the button sound without a tap. Create sets all three switches, so
// testing one is enough.
void SettingsSwitches::Show() {
    Economy::SettingsService* settings = _services.settings;
    if (!settings || !_sound) return;
    _sound->SetIsOnWithoutNotify(settings->IsSoundOn());
    _music->SetIsOnWithoutNotify(settings->IsMusicOn());
    _vibration->SetIsOnWithoutNotify(settings->IsVibrationOn());
}

void SettingsSwitches::Connect() {
    // Dropping old subscriptions first keeps a second Connect from handling each tap twice. Create
    // must have made the switches by now.
    Disconnect();
    Show();
    _subscriptions.Add(_sound->OnValueChanged(), [this](bool on) { SoundChanged(on); });
    _subscriptions.Add(_music->OnValueChanged(), [this](bool on) { MusicChanged(on); });
    _subscriptions.Add(_vibration->OnValueChanged(), [this](bool on) { VibrationChanged(on); });
}

void SettingsSwitches::Disconnect() {
    _subscriptions.Clear();
}

void SettingsSwitches::PlayButtonSound() {
    if (_services.sound) _services.sound->PlaySound("button");
}

void SettingsSwitches::SoundChanged(bool isOn) {
    // Here the setting is written before the button sound is requested; music and vibration
    // request the sound first.
    if (_services.settings) _services.settings->SoundOn(isOn);
    if (_services.integration) _services.integration->SoundSwitchded(isOn);
    PlayButtonSound();
}

void SettingsSwitches::MusicChanged(bool isOn) {
    PlayButtonSound();
    if (_services.settings) _services.settings->MusicOn(isOn);
}

void SettingsSwitches::VibrationChanged(bool isOn) {
    PlayButtonSound();
    if (_services.settings) _services.settings->VibrationOn(isOn);
}

} // namespace Screens::Controls
