/*
 * Simulates an ad network on two threads. Requests, timed actions and slots belong to the main
 * thread, while a worker raises the events; the mutex guards just the queue, its counter and the
 * stop flag. A request goes to the fill source, waits out its latency in the timed list, and ends
 * in Loaded, which fills a slot for Show to consume. The presenter's answer then leads to
 * Finished. Nothing timed moves unless Tick is called, and Tick ends by waiting for the worker.
 */
#include "platform/services/desktop/StudioAdNetwork.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {

namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "Fullscreen";
    case AdFormat::Rewarded:
        return "Rewarded Video";
    case AdFormat::Banner:
        return "Banner";
    }
    return "";
}

} // namespace

// An unknown name returns false and leaves `fault` as it was, so a caller can set its default
// beforehand.
bool ParseAdFault(std::string_view text, AdFault& fault) {
    static constexpr std::pair<std::string_view, AdFault> names[] = {{"none", AdFault::None},
                                                                     {"no-fill", AdFault::NoFill},
                                                                     {"load-error", AdFault::LoadError},
                                                                     {"show-error", AdFault::ShowError},
                                                                     {"slow", AdFault::Slow}};
    for (const auto& [name, value] : names)
        if (text == name) {
            fault = value;
            return true;
        }
    return false;
}

const char* AdFaultName(AdFault fault) {
    switch (fault) {
    case AdFault::None:
        return "none";
    case AdFault::NoFill:
        return "no-fill";
    case AdFault::LoadError:
        return "load-error";
    case AdFault::ShowError:
        return "show-error";
    case AdFault::Slow:
        return "slow";
    }
    return "none";
}

// The worker starts running inside this initializer. _worker is the last member declared, so the
// mutex, the conditions and the queue exist before Work uses them.
StudioAdNetwork::StudioAdNetwork(Settings settings, IAdFillSource& fills, std::function<double()> clock)
    : _settings(std::move(settings)), _fills(fills), _clock(std::move(clock)), _worker([this] { Work(); }) {}

StudioAdNetwork::~StudioAdNetwork() {
    *_alive = false;
    {
        // The flag is set under the mutex; otherwise the worker could test it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    // The worker empties the queue before it ends, so events already posted are still raised
    // during this join. Actions still in _timed are dropped.
    _worker.join();
}

void StudioAdNetwork::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return; // stopping, nothing left
        std::function<void()> raise = std::move(_queue.front());
        _queue.pop_front();
        // Events are raised without the lock, so a handler may cause another Post without a
        // deadlock.
        lock.unlock();
        raise();
        lock.lock();
        // Counted down after the event was raised, not when it was taken, so zero means that the
        // handlers have returned. If a handler posts one more event, the count goes 1, 2, 1, 0 and
        // does not touch zero in between.
        if (--_unfinished == 0) _idle.notify_all();
    }
}

void StudioAdNetwork::Post(std::function<void()> raise) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(raise));
        ++_unfinished;
    }
    _wake.notify_one();
}

// Even a delay of 0 waits for a Tick, so the action does not run inside the call that set it.
void StudioAdNetwork::At(double seconds, std::function<void()> action) {
    _timed.push_back({_clock() + seconds, std::move(action)});
}

void StudioAdNetwork::Tick() {
    const double now = _clock();
    // Due actions in the order they were set; an action may set new ones.
    std::vector<Timed> due;
    // Actions still to come stay in front and due ones move to the back, both in their order. With
    // now at 5 and times 4, 6, 5, the 6 stays while 4 and 5 are run.
    auto split =
        std::stable_partition(_timed.begin(), _timed.end(), [now](const Timed& t) { return t.due > now; });
    // Due actions leave _timed before any of them runs, because an action may call At and so
    // reallocate the vector. What it adds waits for a later Tick, even with no delay.
    std::move(split, _timed.end(), std::back_inserter(due));
    _timed.erase(split, _timed.end());
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.due < b.due; });
    for (Timed& t : due)
        t.action();
    std::unique_lock lock(_mutex);
    // A handler that waited for the main thread would block here for good, as this wait ends only
    // when the handlers are done.
    _idle.wait(lock, [this] { return _unfinished == 0; });
}

void StudioAdNetwork::InitializeSdk() {
    // A second call does nothing, whether the start is under way or finished, so SdkInitialized is
    // posted once.
    if (_initialized || _initializing) return;
    _initializing = true;
    At(INIT_SECONDS, [this] {
        // Set before the event is posted, so a handler that asks IsInitialized gets true.
        _initialized = true;
        Post([this] { SdkInitialized.Raise(std::string()); });
    });
}

void StudioAdNetwork::Request(AdFormat format, const std::string& adUnit) {
    // Requests before initialization, during a load or with an advertisement ready are dropped
    // without an event; a caller must not wait for one.
    if (!_initialized) return;
    Slot& slot = _slots[{format, adUnit}];
    if (slot.loading || slot.ready) return;
    slot.loading = true;
    ++_fillRequests;
    // The fill source may answer after this object is gone. The weak pointer expires with the
    // member it watches, and the callback tests it before touching `this`.
    std::weak_ptr<bool> alive = _alive;
    _fills.RequestFill(format, [this, alive, format, adUnit](const AdFill& answer) {
        if (alive.expired()) return;
        AdFill fill = answer;
        // A fault set for the whole network outranks the one the fill brings.
        AdFault fault = _settings.fault != AdFault::None ? _settings.fault : fill.fault;
        float latency = std::clamp(fill.latencySeconds, 0.0f, 120.0f);
        // Slow only lengthens a load: 3 seconds become 20, while 45 stay 45.
        if (fault == AdFault::Slow) latency = std::max(latency, SLOW_LOAD_SECONDS);
        if (fault == AdFault::NoFill) {
            fill.filled = false;
            fill.error = "no fill";
        } else if (fault == AdFault::LoadError) {
            fill.filled = false;
            fill.error = "load error (fault on demand)";
        }
        // The fault travels with the fill, so a show error chosen at load time still takes effect
        // in Show, even if the setting has changed by then.
        fill.fault = fault;
        At(latency, [this, format, adUnit, fill] { Loaded(format, adUnit, fill); });
    });
}

void StudioAdNetwork::Loaded(AdFormat format, const std::string& adUnit, const AdFill& fill) {
    Slot& slot = _slots[{format, adUnit}];
    // Cleared for every outcome, so a unit whose load failed can be requested again.
    slot.loading = false;
    if (fill.filled && !Creative(fill)) {
        Post([this, format, adUnit] {
            if (format == AdFormat::Interstitial) InterstitialFailed.Raise(adUnit, "no creative");
            if (format == AdFormat::Rewarded) RewardedFailed.Raise(adUnit, "no creative");
            if (format == AdFormat::Banner) BannerFailed.Raise(adUnit, "no creative");
        });
        return;
    }
    if (!fill.filled) {
        const std::string error = fill.error.empty() ? "no fill" : fill.error;
        Post([this, format, adUnit, error] {
            if (format == AdFormat::Interstitial) InterstitialFailed.Raise(adUnit, error);
            if (format == AdFormat::Rewarded) RewardedFailed.Raise(adUnit, error);
            if (format == AdFormat::Banner) BannerFailed.Raise(adUnit, error);
        });
        return;
    }
    if (format == AdFormat::Banner) {
        // One banner is kept for all ad units, the last one loaded. It goes to _banner and not to
        // the slot, so a later request for the same unit is not refused as ready.
        _banner = fill;
        // ShowBanner may have been called before the load ended; its wish is remembered in
        // _bannerWanted and carried out here.
        if (_presenter) _presenter->ShowBannerAd(_bannerWanted ? Creative(fill) : nullptr);
        Post([this, adUnit] { BannerLoaded.Raise(adUnit, 50.0f); });
        return;
    }
    slot.ready = fill;
    Post([this, format, adUnit] {
        if (format == AdFormat::Interstitial)
            InterstitialLoaded.Raise(adUnit);
        else
            RewardedLoaded.Raise(adUnit);
    });
}

// Null only when there are no creatives; an unknown id falls back to the rotation. With 3
// creatives and _shown at 4, the index is 1. The pointer leads into _settings.creatives, so it
// holds only as long as that vector is unchanged.
const AdCreative* StudioAdNetwork::Creative(const AdFill& fill) {
    if (_settings.creatives.empty()) return nullptr;
    if (!fill.creativeId.empty())
        for (const AdCreative& c : _settings.creatives)
            if (c.id == fill.creativeId) return &c;
    // In turn, so a run sees every game of the studio.
    return &_settings.creatives[static_cast<size_t>(_shown) % _settings.creatives.size()];
}

void StudioAdNetwork::RequestBanner(const std::string& adUnit) {
    Request(AdFormat::Banner, adUnit);
}

void StudioAdNetwork::ShowBanner(const std::string&, bool shown) {
    _bannerWanted = shown;
    if (_presenter) _presenter->ShowBannerAd(shown && _banner ? Creative(*_banner) : nullptr);
}

void StudioAdNetwork::RequestInterstitial(const std::string& adUnit) {
    Request(AdFormat::Interstitial, adUnit);
}

bool StudioAdNetwork::IsInterstitialReady(const std::string& adUnit) const {
    auto it = _slots.find({AdFormat::Interstitial, adUnit});
    return _initialized && it != _slots.end() && it->second.ready.has_value();
}

void StudioAdNetwork::ShowInterstitial(const std::string& adUnit) {
    Show(AdFormat::Interstitial, adUnit);
}

void StudioAdNetwork::RequestRewardedVideo(const std::string& adUnit) {
    Request(AdFormat::Rewarded, adUnit);
}

bool StudioAdNetwork::HasRewardedVideo(const std::string& adUnit) const {
    auto it = _slots.find({AdFormat::Rewarded, adUnit});
    return _initialized && it != _slots.end() && it->second.ready.has_value();
}

void StudioAdNetwork::ShowRewardedVideo(const std::string& adUnit) {
    Show(AdFormat::Rewarded, adUnit);
}

std::vector<AdReward> StudioAdNetwork::AvailableRewards(const std::string& adUnit) const {
    if (!HasRewardedVideo(adUnit)) return {};
    return {AdReward{"reward", 1}};
}

void StudioAdNetwork::Show(AdFormat format, const std::string& adUnit) {
    Slot& slot = _slots[{format, adUnit}];
    if (!slot.ready) return; // a real SDK shows nothing without a loaded advertisement
    // Copied before the slot is emptied. The fill is used up even if the show fails below, so the
    // unit needs a new request either way.
    const AdFill fill = *slot.ready;
    slot.ready.reset();
    const AdCreative* creative = Creative(fill);
    std::string error;
    // The first reason that applies is the one reported.
    if (fill.fault == AdFault::ShowError || _settings.fault == AdFault::ShowError)
        error = "show error (fault on demand)";
    else if (!_presenter)
        error = "nothing to show advertisements on";
    else if (_showing)
        error = "another advertisement is showing";
    else if (!creative)
        error = "no creative";
    if (!error.empty()) {
        // The failure is raised from a later Tick, so a caller does not get it while still inside
        // its show call.
        At(0.0, [this, format, adUnit, error] {
            Post([this, format, adUnit, error] {
                if (format == AdFormat::Interstitial)
                    InterstitialFailed.Raise(adUnit, error);
                else
                    RewardedFailedToPlay.Raise(adUnit, error);
            });
        });
        return;
    }
    // Set before Present, whose callback may come before it returns; setting it afterwards would
    // then leave the network busy for good.
    _showing = true;
    ++_shown;
    // Impression builds its id from _shown, so it has to follow the increment; the first show is
    // number 1.
    const AdImpressionData impression = Impression(format, adUnit, fill);
    // Scheduled ahead of Present, so that the shown event precedes the closing ones even if the
    // presenter answers at once: Tick keeps actions of equal time in the order they were set.
    At(0.0, [this, format, adUnit, impression] {
        Post([this, format, adUnit, impression] {
            if (format == AdFormat::Interstitial)
                InterstitialShown.Raise(adUnit);
            else
                RewardedShown.Raise(adUnit);
            ImpressionTracked.Raise(adUnit, impression);
        });
    });
    std::weak_ptr<bool> alive = _alive;
    _presenter->Present(format, *creative, [this, alive, format, adUnit, fill](AdShowResult result) {
        if (alive.expired()) return;
        _showing = false;
        At(0.0, [this, format, adUnit, fill, result] { Finished(format, adUnit, fill, result); });
    });
}

void StudioAdNetwork::Finished(AdFormat format, const std::string& adUnit, const AdFill&,
                               AdShowResult result) {
    // The selected reward serves one show. Without a new SelectReward the next one pays the
    // default, 1 "reward".
    const AdReward reward = _selected.value_or(AdReward{"reward", 1});
    _selected.reset();
    // The reward is captured by value because the handlers run later on the worker, after
    // _selected has been reset.
    Post([this, format, adUnit, result, reward] {
        if (format == AdFormat::Interstitial) {
            if (result == AdShowResult::Failed)
                InterstitialFailed.Raise(adUnit, "the advertisement could not be shown");
            else
                InterstitialDismissed.Raise(adUnit);
            return;
        }
        if (result == AdShowResult::Failed) {
            RewardedFailedToPlay.Raise(adUnit, "the video could not be played");
            return;
        }
        // Watched to the end: the reward comes first, then the close, as most networks send them.
        if (result == AdShowResult::Completed)
            RewardedReceivedReward.Raise(adUnit, reward.label, reward.amount);
        // Also reached when the video was not watched to the end: the close then comes without a
        // reward. A failed video returns earlier and raises no close.
        RewardedClosed.Raise(adUnit);
    });
}

// Revenue, currency and precision come from the fill as they are; the other fields are fixed or
// come from the settings, the format and the ad unit.
AdImpressionData StudioAdNetwork::Impression(AdFormat format, const std::string& adUnit,
                                             const AdFill& fill) const {
    AdImpressionData data;
    data.id = "krevolt-" + std::to_string(_shown);
    data.adgroupName = "studio";
    data.adgroupId = "studio-house";
    data.adgroupPriority = 1;
    data.adgroupType = "house";
    data.adunitFormat = FormatName(format);
    data.adunitId = adUnit;
    data.adunitName = FormatName(format);
    data.networkName = "krevolt-studio";
    data.networkPlacementId = fill.creativeId;
    data.appVersion = _settings.appVersion;
    data.country = "";
    data.currency = fill.currency;
    data.precision = fill.precision;
    data.publisherRevenue = fill.revenue;
    return data;
}

} // namespace Platform
