#pragma once

#include "platform/services/IAdFillSource.h"
#include "platform/services/IAdMediation.h"
#include "platform/services/IAdPresenter.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Platform {

// The studio's own ad network, in place of a mediation SDK: it fills through an IAdFillSource (the
// embedded test network or the live-ops server), shows its creatives through the game's IAdPresenter
// and raises every event on a worker thread of its own, as a real SDK does. Time is the clock it is
// given (the game's unscaled clock), read at Tick: a load is ready, and its event raised, at the first
// Tick after its latency. Tick waits until the worker has raised the events it handed over, so a run
// on the virtual clock sees them in the same frame every time.
class StudioAdNetwork : public IAdMediation {
public:
    static constexpr float INIT_SECONDS = 0.2f;
    static constexpr float SLOW_LOAD_SECONDS = 20.0f;

    struct Settings {
        AdFault fault = AdFault::None;
        std::vector<AdCreative> creatives; // at least one for anything to show
        std::string appVersion;
    };

    StudioAdNetwork(Settings settings, IAdFillSource& fills, std::function<double()> clock);
    ~StudioAdNetwork() override;
    StudioAdNetwork(const StudioAdNetwork&) = delete;
    StudioAdNetwork& operator=(const StudioAdNetwork&) = delete;

    // The game's interface, once it exists (null: every show fails).
    void SetPresenter(IAdPresenter* presenter) { _presenter = presenter; }
    void SetFault(AdFault fault) { _settings.fault = fault; }
    // Main thread, every frame.
    void Tick();

    bool HasManager() const override { return true; }
    bool IsInitialized() const override { return _initialized; }
    void InitializeSdk() override;
    void ReportApplicationOpen() override {}
    void SetLocationSupport(bool) override {}
    void GrantConsent() override { _consent = true; }
    void RevokeConsent() override { _consent = false; }
    bool ConsentGranted() const { return _consent; }
    void LoadPluginsForAdUnits(const std::vector<std::string>&) override {}

    void RequestBanner(const std::string& adUnit) override;
    void ShowBanner(const std::string& adUnit, bool shown) override;
    void RequestInterstitial(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit) override;
    void RequestRewardedVideo(const std::string& adUnit) override;
    bool HasRewardedVideo(const std::string& adUnit) const override;
    std::vector<AdReward> AvailableRewards(const std::string& adUnit) const override;
    void SelectReward(const std::string&, const AdReward& reward) override { _selected = reward; }
    void ShowRewardedVideo(const std::string& adUnit) override;

    // For tests: how many loads were asked of the fill source.
    int FillRequests() const { return _fillRequests; }

private:
    struct Slot {
        bool loading = false;
        std::optional<AdFill> ready;
    };
    struct Timed {
        double due;
        std::function<void()> action; // main thread
    };

    void Request(AdFormat format, const std::string& adUnit);
    void Loaded(AdFormat format, const std::string& adUnit, const AdFill& fill);
    void Show(AdFormat format, const std::string& adUnit);
    void Finished(AdFormat format, const std::string& adUnit, const AdFill& fill, AdShowResult result);
    const AdCreative* Creative(const AdFill& fill);
    AdImpressionData Impression(AdFormat format, const std::string& adUnit, const AdFill& fill) const;
    void At(double seconds, std::function<void()> action);
    // Hands an event to the worker thread.
    void Post(std::function<void()> raise);
    void Work();

    Settings _settings;
    IAdFillSource& _fills;
    std::function<double()> _clock;
    IAdPresenter* _presenter = nullptr;
    bool _initialized = false;
    bool _initializing = false;
    bool _consent = false;
    bool _showing = false;
    int _fillRequests = 0;
    int _shown = 0;
    std::optional<AdReward> _selected;
    std::map<std::pair<AdFormat, std::string>, Slot> _slots;
    std::optional<AdFill> _banner;
    bool _bannerWanted = false;
    std::vector<Timed> _timed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    // The worker: events waiting to be raised, and how many handed over are not yet raised.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    int _unfinished = 0;
    bool _stop = false;
    std::thread _worker;
};

} // namespace Platform
