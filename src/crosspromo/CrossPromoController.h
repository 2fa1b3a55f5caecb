#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace CrossPromo {

class CrossPromoAnalytics;
class CrossPromoModel;
class CrossPromoView;
struct CrossPromoBanner;

// One view's banner logic: loads the view's banners through its own model, starts the video when the
// screen is open and the video prepared (and the limits and the network allow), reports impressions
// and clicks, and draws another banner after a click.
class CrossPromoController {
public:
    using Reachable = std::function<bool()>;

    CrossPromoController(std::unique_ptr<CrossPromoModel> model, CrossPromoAnalytics& analytics, Reachable reachable);
    ~CrossPromoController();
    CrossPromoController(const CrossPromoController&) = delete;
    CrossPromoController& operator=(const CrossPromoController&) = delete;

    void Bind(CrossPromoView& view);
    void Detach();
    bool CanShowBanner() const;
    void StartPlaying();
    CrossPromoModel& Model() { return *_model; }
    CrossPromoView* View() const { return _view; }

private:
    void CrossPromoModelOnCrossPromoLoaded(const CrossPromoBanner& banner);
    void CrossPromoModelOnNoCrossPromo();
    void OnBannerShown();
    void OnBannerPrepared();
    void OnBannerHide();
    void OnBannerPlaying();
    void OnBannerClicked();
    void OnError(const std::string& message);

    CrossPromoView* _view = nullptr;
    std::unique_ptr<CrossPromoModel> _model;
    CrossPromoAnalytics& _crossPromoAnalytics;
    Reachable _reachable;
    std::vector<Platform::Subscription> _viewSubscriptions;
};

} // namespace CrossPromo
