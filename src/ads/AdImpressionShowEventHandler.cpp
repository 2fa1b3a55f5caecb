#include "ads/AdImpressionShowEventHandler.h"

#include "ads/CommonAdsEvents.h"
#include "ads/mediation/MediationImpressionObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IAdMediation.h"
#include "platform/services/IEventAnalytics.h"

namespace Ads {

void AdImpressionShowEventHandler::Start() {
    if (!_sdk || _impression) return;
    // The network raises its events on its own thread: the report is made on the main thread, and
    // not at all once this component is gone.
    _impression = _sdk->ImpressionTracked.Subscribe(
        [this](const std::string& unit, const Platform::AdImpressionData& data) {
            std::weak_ptr<bool> alive = _alive;
            _dispatcher->Enqueue([this, alive, unit, data] {
                if (alive.expired()) return;
                const std::string json = Mediation::MediationImpressionObject::From(data).ToJson();
                Platform::Log::Dev("AdImpressionShowEventHandler " + unit + "\n" + json);
                _analytics->ReportEvent(CommonAdsEvents::AD_IMPRESSION_SHOW,
                                        {{CommonAdsParameters::IMPRESSION_JSON, json}});
            });
        });
}

void AdImpressionShowEventHandler::OnDestroy() {
    if (_sdk && _impression) _sdk->ImpressionTracked.Unsubscribe(_impression);
    _impression = 0;
    _alive.reset();
}

} // namespace Ads
