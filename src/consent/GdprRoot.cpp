/*
 * Wires the consent module together and owns its parts for the life of the component. Begin builds
 * storage, model, request and controller, then starts the check, whose answer may open the dialog
 * through ShowDialog. Update runs each frame to drop a confirmed dialog and to fit the canvas to
 * the screen, while the settings window is built on first use and then kept.
 */
#include "consent/GdprRoot.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiFactory.h"

namespace Consent {

GdprRoot::GdprRoot(Deps deps) : _deps(std::move(deps)) {}

// The check's callback holds only a weak pointer to this cell, so an answer that arrives from here
// on finds it null or gone and does nothing.
GdprRoot::~GdprRoot() {
    *_self = nullptr;
}

void GdprRoot::Begin(const std::function<void(GdprController&)>& listen) {
    // A second call changes nothing, and its listener isn't called.
    if (_controller) return;
    Platform::Engine& engine = GetEngine();
    // The game's event system serves every canvas, this one included: there is none to create here.
    _canvas =
        &Platform::UiFactory::CreateCanvas(engine, "GdprCanvas", CANVAS_SORT_ORDER, &Object().GetScene());
    // The model keeps a reference to the storage, and the controller is handed the model and the
    // request, so the order matters. The members are destroyed in reverse.
    _storage = std::make_unique<SettingsDataStorage>(_deps.store);
    _model = std::make_unique<GdprModel>(*_storage);
    _wwwTask = std::make_unique<WWWTask>(_deps.http, DEFAULT_MIN_AGE);
    _controller = std::make_unique<GdprController>(*_model, *_wwwTask, _deps.links);
    // Must come before the check, which can answer at once for a player who answered before.
    if (listen) listen(*_controller);
    _controller->Initialize();
    CheckGdpr();
}

void GdprRoot::CheckGdpr() {
    std::weak_ptr<GdprRoot*> self = _self;
    _controller->GetGdprState().Then([self](const bool& show) {
        if (auto alive = self.lock(); alive && *alive && show) (*alive)->ShowDialog();
    });
}

void GdprRoot::ShowDialog() {
    if (_dialog || !_deps.dialogTemplate) return;
    GdprInterfaceView view = _deps.dialogTemplate(GetEngine(), _canvas->Object());
    _dialog = std::make_unique<GdprInterfaceController>(view, *_controller, _deps.browser, _deps.productName);
    // The view is gone then; its controller goes at the next frame, after the click that confirmed.
    _dialog->Confirmed.Subscribe([this] { _dialogDone = true; });
    _dialog->Initialize(_deps.limitations.GetWordFromAge(_model->MinAge));
    Platform::Log::Dev("consent: the dialog is shown");
    DialogOpened.Raise();
}

void GdprRoot::ShowPrivacySettings() {
    if (!_controller) return;
    if (!_settingsWindow) {
        if (!_deps.settingsWindowTemplate) return;
        PrivacySettingsWindowView view = _deps.settingsWindowTemplate(GetEngine(), _canvas->Object());
        _settingsWindow =
            std::make_unique<PrivacySettingsWindowController>(view, *_controller, _deps.browser);
    }
    // The window outlives its closing, so the handler removes itself; otherwise handlers would
    // pile up with each opening and one closing would raise PrivacyClosed several times.
    _windowClosed = _settingsWindow->Closed.Subscribe([this] {
        _settingsWindow->Closed.Unsubscribe(_windowClosed);
        _windowClosed = 0;
        PrivacyClosed.Raise();
    });
    _settingsWindow->Show();
}

void GdprRoot::Update() {
    if (_dialogDone) {
        _dialogDone = false;
        _dialog.reset();
    }
    if (!_canvas) return;
    // A screen of 1080 by 1920 has the ratio 0.5625 and gets 0; 1536 by 2048 has 0.75, just over
    // the limit, and gets 1. The height test avoids a division by zero.
    const Platform::Vector2 screen = _canvas->ScreenSize();
    if (auto* scaler = _canvas->Object().GetComponent<Platform::CanvasScaler>(); scaler && screen.y > 0)
        scaler->SetMatchValue(screen.x / screen.y > TABLET_ASPECT ? 1.0f : 0.0f);
}

} // namespace Consent
