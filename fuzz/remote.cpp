// The remote settings: a document as the server would send it, then the same text as the cache a
// restart reads, each taken in by the game's handler of every tuning value.
#include "FuzzSupport.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IRemoteDocumentSource.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"

#include <memory>

namespace {
class FixedSource final : public Platform::IRemoteDocumentSource {
public:
    explicit FixedSource(Platform::RemoteDocument answer) : _answer(std::move(answer)) {}
    const std::string& Name() const override { return _name; }
    void Fetch(Callback done) override { done(_answer); }

private:
    std::string _name = "fuzz-remote.json";
    Platform::RemoteDocument _answer;
};

void TakeIn(std::unique_ptr<Platform::IRemoteDocumentSource> source, const std::filesystem::path& dir) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::FileRemoteSettings remote(std::move(source), dispatcher, dir / "remote-settings.cache.json");
    Platform::KeyValueStore store(dir / "store");
    Remote::RemoteSettingsHandler handler(remote, store);
    dispatcher.Tick(); // the service's events: the handler's second pass
    remote.UpdateNow();
    dispatcher.Tick();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Fuzz::FreshScratch();
    Platform::RemoteDocument received;
    received.status = Platform::RemoteDocument::Status::Received;
    received.responseCode = 200;
    received.text = std::string(Fuzz::Text(data, size));
    TakeIn(std::make_unique<FixedSource>(received), dir);

    // A restart that cannot reach the server reads the cache alone.
    Fuzz::WriteFile(dir / "remote-settings.cache.json", Fuzz::Text(data, size));
    Platform::RemoteDocument failed;
    failed.problem = "no answer";
    TakeIn(std::make_unique<FixedSource>(failed), dir);
    return 0;
}
