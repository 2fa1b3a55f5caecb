/*
 * Runs each show as a short conversation with the active adapter: subscribe to its events, ask it
 * to show, and complete a task when a closing or failing event arrives. On the way the handlers
 * update the time and count trackers that availability checks and analytics rely on. Each show
 * keeps its own shared state, which its handlers hold until they are unsubscribed. Initialize also
 * listens to the connection, so that loading resumes when the network returns.
 */
#include "ads/InternalAdsDisplayService.h"

#include "ads/AdsPerformTracker.h"
#include "ads/AdsTimeTracker.h"
#include "ads/InternalAdsServiceModel.h"
#include "ads/NetworkConnectionTracker.h"

#include <algorithm>

namespace Ads {

InternalAdsDisplayService::InternalAdsDisplayService(Parts parts)
    : _parts(std::move(parts)), _tracker(_parts.model.Analytics()) {}

InternalAdsDisplayService::~InternalAdsDisplayService() {
    *_alive = false;
    // The handler holds `this`, so it must be gone before the object is; the connection tracker
    // therefore has to outlive this service.
    if (_connectionSubscribed)
        _parts.connection.OnConnectivityChangedEvent.Unsubscribe(_connectionSubscription);
}

void InternalAdsDisplayService::Initialize() {
    _parts.model.Adapter().Initialize();
    // A repeated call reaches the adapter again, which may be a new one, but must not subscribe
    // twice, or one reconnect would start every load twice.
    if (_connectionSubscribed) return;
    _connectionSubscribed = true;
    _connectionSubscription = _parts.connection.OnConnectivityChangedEvent.Subscribe([this](bool connected) {
        // Without an earlier RunSDK a returning network starts nothing.
        if (!connected || !_parts.permission.IsServiceRunnable) return;
        // Looked up when the event arrives, so an adapter installed after Initialize is the one
        // used.
        IAdsAdapterSet& adapter = _parts.model.Adapter();
        adapter.RunAdapter();
        adapter.LoadInterstitial();
        adapter.LoadRewarded();
    });
}

void InternalAdsDisplayService::RunSDK() {
    // Stays set, so that if the SDK cannot start now, the connection handler may run the adapter
    // again later.
    _parts.permission.SetServiceRunnableStatus(true);
    _parts.model.Adapter().RunAdapter();
}

void InternalAdsDisplayService::ShareData(bool status) {
    _parts.permission.SetServiceConsentStatus(status);
    _parts.model.Adapter().ShareData(status);
}

void InternalAdsDisplayService::LoadBanner() {
    if (!_parts.model.Adapter().IsBannerReady()) _parts.model.Adapter().LoadBanner();
}

void InternalAdsDisplayService::LoadInterstitial() {
    if (!_parts.model.Adapter().IsInterstitialReady()) _parts.model.Adapter().LoadInterstitial();
}

void InternalAdsDisplayService::LoadRewarded() {
    if (!_parts.model.Adapter().IsRewardedReady()) _parts.model.Adapter().LoadRewarded();
}

void InternalAdsDisplayService::ShowBanner() {
    _parts.model.Adapter().ShowBanner();
    // Records the call, not a result: the adapter may still be loading the banner.
    _parts.time.TrackBannerShow();
    _parts.perform.TrackBannerPerform();
}

void InternalAdsDisplayService::HideBanner() {
    _parts.model.Adapter().HideBanner();
}

// The task gives true after a close and false after a failure. With nothing ready it requests a
// load for a later try and completes with false at once, without an event, a count or a pause.
Platform::Task<bool> InternalAdsDisplayService::ShowInterstitialAwaitable(const std::string& placement) {
    IAdsAdapterSet& adapter = _parts.model.Adapter();
    if (!adapter.IsInterstitialReady()) {
        adapter.LoadInterstitial();
        return Platform::Task<bool>::FromResult(false);
    }
    struct Show {
        Platform::TaskCompletionSource<bool> done;
        Platform::Subscription open = 0, close = 0, fail = 0;
    };
    auto show = std::make_shared<Show>();
    // Keeps the adapter the show started on, so the handlers are removed from that one even if
    // another is installed meanwhile.
    auto unsubscribe = [&adapter, show] {
        adapter.InterstitialAdOpenEvent.Unsubscribe(show->open);
        adapter.InterstitialAdCloseEvent.Unsubscribe(show->close);
        adapter.InterstitialAdFailEvent.Unsubscribe(show->fail);
    };
    show->open = adapter.InterstitialAdOpenEvent.Subscribe([this, placement] {
        const int count = _parts.perform.TrackInterstitialPerform();
        _tracker.TrackInterstitialStart(placement);
        const std::vector<int>& steps = _parts.model.Config().interPerformSteps;
        // The count is the stored one, kept across runs. With steps 5 and 10, the fifth
        // interstitial sends ad_performed_inter_5 and the sixth sends nothing extra.
        if (std::find(steps.begin(), steps.end(), count) != steps.end())
            _tracker.TrackPerformedInterstitial(count);
    });
    show->close = adapter.InterstitialAdCloseEvent.Subscribe([this, &adapter, show, unsubscribe, placement] {
        // Done first, so that events of the next interstitial do not reach this finished show.
        unsubscribe();
        adapter.LoadInterstitial();
        _tracker.TrackInterstitialShow(placement);
        // The pause starts at the close, not at the opening, and is set before the task completes,
        // so code awaiting the result already sees it.
        _parts.time.TrackInterstitialShow();
        show->done.TrySetResult(true);
    });
    show->fail = adapter.InterstitialAdFailEvent.Subscribe(
        [this, show, unsubscribe, placement](const std::string& error) {
            unsubscribe();
            _tracker.TrackInterstitialFail(placement, error);
            // Sets the last show time 10 s ahead. No load follows here; the next show call that
            // finds nothing ready requests one.
            _parts.time.TrackInterstitialFail();
            show->done.TrySetResult(false);
        });
    // Called after subscribing, so an event raised during the call itself is not lost.
    adapter.ShowInterstitial();
    return show->done.GetTask();
}

// The reward and the close may come in either order, so the reward only sets a flag and the close
// decides the result a second later. Closed at 0 s and rewarded at 0.4 s, the show completes with
// true at 1 s; without a reward by then it counts as cancelled and gives false.
Platform::Task<bool> InternalAdsDisplayService::ShowRewardedAwaitable(const std::string& placement) {
    IAdsAdapterSet& adapter = _parts.model.Adapter();
    if (!adapter.IsRewardedReady()) {
        adapter.LoadRewarded();
        return Platform::Task<bool>::FromResult(false);
    }
    struct Show {
        Platform::TaskCompletionSource<bool> done;
        Platform::Subscription fail = 0, close = 0, success = 0;
        bool rewarded = false;
    };
    auto show = std::make_shared<Show>();
    auto unsubscribe = [&adapter, show] {
        adapter.RewardedFailEvent.Unsubscribe(show->fail);
        adapter.RewardedCloseEvent.Unsubscribe(show->close);
        adapter.RewardedSuccessEvent.Unsubscribe(show->success);
    };
    show->fail =
        adapter.RewardedFailEvent.Subscribe([this, show, unsubscribe, placement](const std::string& error) {
            unsubscribe();
            _tracker.TrackRewardedFail(placement, error);
            _parts.time.TrackRewardFail();
            show->done.TrySetResult(false);
        });
    show->success = adapter.RewardedSuccessEvent.Subscribe([this, show, placement] {
        // A repeated reward event must not count the show twice or move its time.
        if (show->rewarded) return;
        show->rewarded = true;
        _parts.time.TrackRewardShow();
        _parts.perform.TrackRewardedPerform();
        _tracker.TrackRewardedShow(placement);
    });
    show->close = adapter.RewardedCloseEvent.Subscribe([this, &adapter, show, unsubscribe, placement] {
        // The reward may follow the close: wait for it a moment.
        std::weak_ptr<bool> alive = _alive;
        // Only the close handler goes now, so a second close cannot start a second wait; the
        // reward handler must stay to catch a late reward.
        adapter.RewardedCloseEvent.Unsubscribe(show->close);
        _parts.delay(REWARDED_CLOSE_WAIT_SECONDS, [this, alive, &adapter, show, unsubscribe, placement] {
            // `_alive` has its one lasting owner in this service, so an expired pointer means that
            // `this` may no longer be used.
            if (alive.expired()) return;
            adapter.LoadRewarded();
            unsubscribe();
            if (!show->rewarded) _tracker.TrackRewardedCancel(placement);
            show->done.TrySetResult(show->rewarded);
        });
    });
    adapter.ShowRewarded();
    _tracker.TrackRewardedStart(placement);
    return show->done.GetTask();
}

} // namespace Ads
