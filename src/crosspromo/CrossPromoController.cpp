/*
 * Connects one view to its model and the analytics. Bind loads a banner into the view and then
 * listens to it; from there the view's events drive playing, impressions and clicks. Playback
 * needs two events that can come in either order, shown and prepared, and the model's `hasShown`
 * remembers the first of them.
 */
#include "crosspromo/CrossPromoController.h"

#include "crosspromo/CrossPromoAnalytics.h"
#include "crosspromo/CrossPromoModel.h"
#include "crosspromo/CrossPromoView.h"
#include "platform/core/Log.h"

namespace CrossPromo {

using Platform::Log;

CrossPromoController::CrossPromoController(std::unique_ptr<CrossPromoModel> model, CrossPromoAnalytics& analytics,
                                           Reachable reachable)
    : _model(std::move(model)), _crossPromoAnalytics(analytics), _reachable(std::move(reachable)) {
    // Capturing `this` is sound because the controller owns the model, and these subscriptions are
    // made once for its lifetime, not per view.
    _model->OnCrossPromoLoaded.Subscribe([this](const CrossPromoBanner& b) { CrossPromoModelOnCrossPromoLoaded(b); });
    _model->OnNoCrossPromo.Subscribe([this] { CrossPromoModelOnNoCrossPromo(); });
}

CrossPromoController::~CrossPromoController() {
    Detach();
}

// Replaces the view bound before. `_view` is set before the fetch because the model's callbacks
// pass the banner, or the order to hide, to `_view` and do nothing without one.
void CrossPromoController::Bind(CrossPromoView& view) {
    Detach();
    _view = &view;
    _model->Init();
    _model->FetchCrossPromo(view.Placement());
    if (_view != &view) return; // the load ended in a detach
    // The order here is the order of the indices in Detach. A new event needs a line in both and a
    // new count there.
    _viewSubscriptions = {
        view.OnDetached.Subscribe([this] { Detach(); }),
        view.OnError.Subscribe([this](const std::string& m) { OnError(m); }),
        view.OnPlaying.Subscribe([this] { OnBannerPlaying(); }),
        view.OnClicked.Subscribe([this] { OnBannerClicked(); }),
        view.OnShown.Subscribe([this] { OnBannerShown(); }),
        view.OnPrepared.Subscribe([this] { OnBannerPrepared(); }),
        view.OnHide.Subscribe([this] { OnBannerHide(); }),
    };
}

// Can be called repeatedly. `_view` is cleared first, so a nested call returns at once.
void CrossPromoController::Detach() {
    if (!_view) return;
    CrossPromoView& view = *_view;
    _view = nullptr;
    // A detach during Bind's load comes before the subscriptions exist, so there is nothing to
    // undo.
    if (_viewSubscriptions.size() != 7) return;
    view.OnDetached.Unsubscribe(_viewSubscriptions[0]);
    view.OnError.Unsubscribe(_viewSubscriptions[1]);
    view.OnPlaying.Unsubscribe(_viewSubscriptions[2]);
    view.OnClicked.Unsubscribe(_viewSubscriptions[3]);
    view.OnShown.Unsubscribe(_viewSubscriptions[4]);
    view.OnPrepared.Unsubscribe(_viewSubscriptions[5]);
    view.OnHide.Unsubscribe(_viewSubscriptions[6]);
    _viewSubscriptions.clear();
}

// Without a `_reachable` function the network counts as available and the model alone decides.
bool CrossPromoController::CanShowBanner() const {
    return _model->CanShowBanner() && (!_reachable || _reachable());
}

// Limits and network are checked again at each start, so a prepared banner can still end up
// hidden. The view's listeners learn the result before it plays or hides.
void CrossPromoController::StartPlaying() {
    if (!_view) return;
    const bool show = CanShowBanner();
    _view->OnWillShowBanner.Raise(show);
    if (show) {
        Log::Dev("CrossPromo: playing banner [" + _model->CurrentBanner()->PackageName + "] on " + _view->Placement());
        _view->StartPlaying();
    } else {
        Log::Dev("Won't show crosspromo banner.");
        _view->Hide();
    }
}

void CrossPromoController::CrossPromoModelOnCrossPromoLoaded(const CrossPromoBanner& banner) {
    if (_view) _view->LoadBanner(banner);
}

void CrossPromoController::CrossPromoModelOnNoCrossPromo() {
    if (_view) _view->Hide();
}

void CrossPromoController::OnBannerShown() {
    // Repeated shown events count as one request until OnBannerHide resets the flag.
    if (_model->hasShown) return;
    _model->OnBannerRequested();
    _model->hasShown = true;
    // Covers a video prepared before the screen opened; when the screen opens first,
    // OnBannerPrepared starts it instead.
    if (_view && _view->IsReadyToPlay()) StartPlaying();
}

void CrossPromoController::OnBannerPrepared() {
    if (_model->hasShown) StartPlaying();
}

void CrossPromoController::OnBannerHide() {
    _model->hasShown = false;
}

void CrossPromoController::OnBannerPlaying() {
    if (_view && _model->CurrentBanner()) _crossPromoAnalytics.TrackImpression(*_model->CurrentBanner(), _view->Placement());
    _model->OnBannedImpression();
}

void CrossPromoController::OnBannerClicked() {
    // The click is reported before NextBanner, which may change the current banner, so it is
    // credited to the one the player tapped.
    if (_view && _model->CurrentBanner())
        _crossPromoAnalytics.TrackBannerClickedEvent(*_model->CurrentBanner(), _view->Placement());
    _model->OnBannedClicked();
    _model->NextBanner();
}

void CrossPromoController::OnError(const std::string& message) {
    Log::Error("CrossPromo banner error: " + message);
}

} // namespace CrossPromo
