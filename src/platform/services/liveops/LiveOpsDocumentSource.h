#pragma once

#include "platform/services/IRemoteDocumentSource.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <memory>
#include <string>

namespace Platform {
class IHttpClient;
}

namespace Platform::LiveOps {

// One document of the live-ops server ("/v1/remote-settings" with its `values`, "/v1/remote-config"
// with its `fields`) as a document source: a GET with the ETag of the copy held, so an unchanged
// document costs a 304. Every fault (no answer, an error status, a body that is not a JSON document of
// the right shape, a wrong content type, a body over the size limit) is a Failed answer naming it.
class LiveOpsDocumentSource final : public IRemoteDocumentSource {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 256 * 1024;

    LiveOpsDocumentSource(IHttpClient& http, LiveOpsEndpoint endpoint, std::string path,
                          std::string membersName);
    ~LiveOpsDocumentSource() override;

    const std::string& Name() const override { return _name; }
    void Fetch(Callback done) override;
    // The group the last answer named.
    const std::string& Group() const { return _group; }

private:
    RemoteDocument Read(const HttpResponse& response);

    IHttpClient& _http;
    LiveOpsEndpoint _endpoint;
    std::string _path;
    std::string _membersName;
    std::string _name;
    std::string _etag;
    std::string _group;
    std::shared_ptr<LiveOpsDocumentSource*> _self;
};

} // namespace Platform::LiveOps
