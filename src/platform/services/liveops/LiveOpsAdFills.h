#pragma once

#include "platform/services/IAdFillSource.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <memory>
#include <string>

namespace Platform::LiveOps {

// Fills from the live-ops server: "GET /v1/ad-fill?format=interstitial|rewarded|banner". A request
// that fails or an answer that cannot be read is no fill (the network answers "no fill" and the game
// plays on); the same problem again is not logged again.
class LiveOpsAdFills : public IAdFillSource {
public:
    LiveOpsAdFills(IHttpClient& http, LiveOpsEndpoint endpoint);
    ~LiveOpsAdFills() override;
    void RequestFill(AdFormat format, std::function<void(const AdFill&)> done) override;

private:
    IHttpClient& _http;
    LiveOpsEndpoint _endpoint;
    std::string _lastProblem;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Platform::LiveOps
