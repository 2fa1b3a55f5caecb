// The live-ops server's answers as the game reads them: the tuning values and the remote
// configuration through their document sources (status, content type and body from the input), the
// configuration activated, cached and read back on a restart, and the collector's answer to a batch.
#include "FuzzSupport.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/desktop/DocumentRemoteConfig.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/services/liveops/LiveOpsAnswers.h"
#include "platform/services/liveops/LiveOpsDocumentSource.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"

#include <memory>
#include <optional>
#include <utility>

namespace {
// Answers each request with the one response, after Send has returned as a real client would.
class FixedHttpClient final : public Platform::IHttpClient {
public:
    explicit FixedHttpClient(Platform::HttpResponse answer) : _answer(std::move(answer)) {}
    Platform::HttpRequestId Send(Platform::HttpRequest, Callback done) override {
        _waiting = std::move(done);
        return ++_last;
    }
    void Cancel(Platform::HttpRequestId) override { _waiting = nullptr; }
    void Answer() {
        if (Callback done = std::exchange(_waiting, nullptr)) done(_answer);
    }

private:
    Platform::HttpResponse _answer;
    Callback _waiting;
    Platform::HttpRequestId _last = 0;
};

Platform::LiveOps::LiveOpsEndpoint Endpoint() {
    std::string problem;
    return *Platform::LiveOps::LiveOpsEndpoint::FromUrl("http://127.0.0.1:1",
                                                        "0123456789abcdef0123456789abcdef", problem);
}

std::unique_ptr<Platform::LiveOps::LiveOpsDocumentSource> Source(FixedHttpClient& http, const char* path,
                                                                 const char* members) {
    return std::make_unique<Platform::LiveOps::LiveOpsDocumentSource>(http, Endpoint(), path, members);
}

Platform::HttpResponse Response(const std::uint8_t* data, std::size_t size) {
    static constexpr int STATUSES[] = {200, 200, 200, 304, 400, 404, 429, 503};
    static constexpr const char* TYPES[] = {"application/json; charset=utf-8", "application/json",
                                            "application/json; charset=latin1", "text/html"};
    Platform::HttpResponse response;
    response.error = Platform::HttpResponse::Error::None;
    const std::uint8_t select = size > 0 ? data[0] : 0;
    response.status = STATUSES[select & 7];
    response.headers = {{"content-type", TYPES[(select >> 3) & 3]}, {"etag", "\"e1\""}};
    response.body = std::string(Fuzz::Text(data, size).substr(size > 0 ? 1 : 0));
    return response;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Fuzz::FreshScratch();
    FixedHttpClient http(Response(data, size));
    {
        Platform::MainThreadDispatcher dispatcher;
        Platform::FileRemoteSettings remote(Source(http, "/v1/remote-settings", "values"), dispatcher,
                                            dir / "remote-settings.cache.json");
        Platform::KeyValueStore store(dir / "store");
        Remote::RemoteSettingsHandler handler(remote, store);
        http.Answer(); // the request made at construction
        dispatcher.Tick();
        remote.UpdateNow(); // again, now with the ETag of what the first answer held
        http.Answer();
        dispatcher.Tick();
    }
    for (int start = 0; start < 2; ++start) { // the second start reads what the first cached
        Platform::DocumentRemoteConfig config(Source(http, "/v1/remote-config", "fields"),
                                              dir / "remote-config.cache.json");
        config.FetchAsync(0.0);
        http.Answer();
        config.Activate();
        for (const std::string& key : config.Keys()) {
            (void)config.GetString(key);
            (void)config.GetLong(key);
            (void)config.GetDouble(key);
            (void)config.GetBool(key);
        }
    }
    const std::string_view text = Fuzz::Text(data, size);
    (void)Platform::LiveOps::ParseEventsAnswer(text);
    (void)Platform::LiveOps::ParseErrorAnswer(text);
    (void)Platform::LiveOps::IsJsonContentType(text);
    return 0;
}
