#pragma once

#include "consent/GdprController.h"
#include "consent/GdprInterfaceController.h"
#include "consent/GdprLinksSettings.h"
#include "consent/GdprModel.h"
#include "consent/OfflineCountryLimitations.h"
#include "consent/PrivacySettingsWindowController.h"
#include "consent/SettingsDataStorage.h"
#include "consent/WWWTask.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Canvas;
class IBrowser;
class IHttpClient;
class KeyValueStore;
} // namespace Platform

namespace Consent {

// The consent module of one game: its own canvas over every screen, the stored answers, the consent
// check at start, the dialog when the check asks for it, and the privacy-settings window.
class GdprRoot : public Platform::Component {
public:
    // The canvas sits over the screens' (whose sort order is 0).
    static constexpr int CANVAS_SORT_ORDER = 100;
    static constexpr int DEFAULT_MIN_AGE = 16;
    // Wider than this, the canvas follows the screen's height (tablets), as the screens do.
    static constexpr float TABLET_ASPECT = 0.74f;

    // The views, built under the module's canvas by the screens.
    using DialogTemplate = std::function<GdprInterfaceView(Platform::Engine&, Platform::SceneObject& canvas)>;
    using SettingsWindowTemplate =
        std::function<PrivacySettingsWindowView(Platform::Engine&, Platform::SceneObject& canvas)>;

    struct Deps {
        GdprLinksSettings links;
        OfflineCountryLimitations limitations;
        DialogTemplate dialogTemplate;
        SettingsWindowTemplate settingsWindowTemplate;
        Platform::KeyValueStore& store;
        Platform::IHttpClient& http;
        Platform::IBrowser* browser = nullptr;
        std::string productName;
    };

    explicit GdprRoot(Deps deps);
    ~GdprRoot() override;

    // The module's start: its canvas, storage, request and controller; `listen` subscribes the game to
    // the controller's answers; then the controller's set-up and the consent check (whose answer comes
    // later, unless the player answered before: then at once).
    void Begin(const std::function<void(GdprController&)>& listen = {});

    void ShowPrivacySettings();
    Platform::Event<> PrivacyClosed;

    GdprController& GdprInstance() { return *_controller; }
    // Null before Begin.
    GdprController* Controller() { return _controller.get(); }
    GdprModel& Model() { return *_model; }
    Platform::Canvas& Canvas() { return *_canvas; }
    // The open dialog, or null.
    GdprInterfaceController* Dialog() { return _dialog.get(); }
    // The privacy-settings window once it was opened, or null.
    PrivacySettingsWindowController* SettingsWindow() { return _settingsWindow.get(); }
    bool IsDialogOpen() const { return _dialog != nullptr && !_dialogDone; }
    // Raised when the dialog is shown.
    Platform::Event<> DialogOpened;

    void Update() override;

private:
    void CheckGdpr();
    void ShowDialog();

    Deps _deps;
    Platform::Canvas* _canvas = nullptr;
    std::unique_ptr<SettingsDataStorage> _storage;
    std::unique_ptr<GdprModel> _model;
    std::unique_ptr<WWWTask> _wwwTask;
    std::unique_ptr<GdprController> _controller;
    std::unique_ptr<GdprInterfaceController> _dialog;
    std::unique_ptr<PrivacySettingsWindowController> _settingsWindow;
    bool _dialogDone = false;
    Platform::Subscription _windowClosed = 0;
    std::shared_ptr<GdprRoot*> _self = std::make_shared<GdprRoot*>(this);
};

} // namespace Consent
