/*
 * Tests how promo videos and the document that names them are fetched, kept on disk and reused,
 * mostly against a real local server and otherwise against a peer that answers from memory.
 * Downloads finish through the main-thread queue, so a test starts the cache, ticks the dispatcher
 * until nothing is in flight, and only then looks at counters and files. A new cache object over
 * the same folder plays the next run of the game. The last test checks the clips committed for the
 * server.
 */
#include "crosspromo/CrossPromoCacheController.h"
#include "crosspromo/CrossPromoCacheIndex.h"
#include "crosspromo/CrossPromoStorage.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/curl/CurlHttpClient.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace {

using CrossPromo::CrossPromoCacheController;
using TestSupport::LiveOpsServer;
using Clock = std::chrono::steady_clock;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define SKIP_WITHOUT_SERVER()                                                                                \
    if (!LiveOpsServer::Available()) GTEST_SKIP() << LiveOpsServer::SkipMessage

const std::filesystem::path CLIP = std::filesystem::path(KREVOLT_SOURCE_DIR) / "tests/data/video/testsrc.mp4";

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates missing parent folders and replaces old content. The stream is a temporary, so the file
// is closed before the function returns.
void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file under `folder`, by its path relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& folder) {
    // With the error code, a missing folder gives an empty set instead of an exception.
    std::set<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

// One feature with two banners, numbers the document test below counts on. The video addresses are
// relative to the server.
const char* DOCUMENT = R"({"crosspromo_main_android": {"banners": [
    {"package": "com.example.a", "content": [{"segment": "default", "bannerUrl": "/v1/crosspromo/videos/a.mp4"}],
     "weight": [{"segment": "default", "value": 2}], "playStoreUrl": "https://example.com/a"},
    {"package": "com.example.b", "content": [{"segment": "default", "bannerUrl": "/v1/crosspromo/videos/b.mp4"}],
     "weight": [{"segment": "default", "value": 1}], "playStoreUrl": "https://example.com/b"}],
    "impressionLimit": 3, "clickLimit": 1, "repeat": 1}})";

// The real server with two videos and the document above.
struct Fixture {
    // Fills the server's folder but does not start it, so a test can still change files first. The
    // 16 zero bytes make b.mp4 differ from a.mp4 in content and size.
    Fixture() {
        WriteAll(server.DataFolder() / "crosspromo/config.json", DOCUMENT);
        WriteAll(server.DataFolder() / "crosspromo/videos/a.mp4", ReadAll(CLIP));
        WriteAll(server.DataFolder() / "crosspromo/videos/b.mp4", ReadAll(CLIP) + std::string(16, '\0'));
    }
    std::vector<std::string> Videos() const {
        return {server.Url() + "/v1/crosspromo/videos/a.mp4", server.Url() + "/v1/crosspromo/videos/b.mp4"};
    }
    // Frames (the main-thread queue drained) until the cache has nothing in flight.
    void Settle(CrossPromoCacheController& cache) {
        // Gives up after 30 seconds, so a stuck download shows as a failed expectation, not a
        // hang. The loop ticks at least once, and the last Tick runs what is still queued when the
        // download count reaches zero.
        const auto end = Clock::now() + std::chrono::seconds(30);
        do {
            dispatcher.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (cache.Downloading() > 0 && Clock::now() < end);
        dispatcher.Tick();
    }
    // Each call gives a new controller over the same folder, so what it knows of earlier runs has
    // to come from disk.
    std::unique_ptr<CrossPromoCacheController> Cache() {
        return std::make_unique<CrossPromoCacheController>(http, data.Path() / "cache/crosspromo",
                                                           &Platform::FfmpegVideoPlayer::Verify);
    }

    LiveOpsServer server;
    TestSupport::TempDataFolder data;
    // Declared before the client that refers to it, so it is destroyed after it.
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http{dispatcher};
};

TEST(CrossPromoCacheTest, EachVideoComesOnceThenRevalidatesWithA304AndAChangedOneComesAgain) {
    SKIP_WITHOUT_SERVER();
    Fixture f;
    ASSERT_TRUE(f.server.Start());
    {
        auto cache = f.Cache();
        cache->InitAsync(f.Videos());
        f.Settle(*cache);
        EXPECT_EQ(cache->Downloaded(), 2);
        EXPECT_EQ(cache->NotModified(), 0);
        for (const std::string& url : f.Videos()) {
            const auto path = cache->GetFromCache(url);
            ASSERT_TRUE(path) << url;
            // The file lies directly in the cache folder, with none of the address's own folders
            // below it.
            EXPECT_TRUE(std::filesystem::path(*path).parent_path() == cache->Folder()) << *path;
        }
    }
    { // the next run: nothing comes again
        auto cache = f.Cache();
        cache->InitAsync(f.Videos());
        f.Settle(*cache);
        EXPECT_EQ(cache->Downloaded(), 0);
        // Both videos were asked about again and found unchanged, so neither was transferred.
        EXPECT_EQ(cache->NotModified(), 2);
        EXPECT_TRUE(cache->GetFromCache(f.Videos()[0]));
    }
    // a.mp4 changes on the server: only it comes again, and its file holds the new bytes.
    const std::string changed = ReadAll(CLIP) + std::string(64, '\0');
    WriteAll(f.server.DataFolder() / "crosspromo/videos/a.mp4", changed);
    // The address contains the port, so the server must come back on the same one. On another port
    // both videos would be new addresses and the counts below would be wrong.
    const int port = f.server.Port();
    f.server.Stop();
    ASSERT_TRUE(f.server.Start(port));
    {
        auto cache = f.Cache();
        cache->InitAsync(f.Videos());
        f.Settle(*cache);
        EXPECT_EQ(cache->Downloaded(), 1);
        EXPECT_EQ(cache->NotModified(), 1);
        const auto path = cache->GetFromCache(f.Videos()[0]);
        ASSERT_TRUE(path);
        // Compares whole contents, since the old file under the same name would pass a check for
        // existence.
        EXPECT_EQ(ReadAll(*path), changed);
    }
    // Offline: the kept videos still play.
    f.server.Stop();
    {
        // The requests now fail, which must not remove a video that was kept earlier.
        auto cache = f.Cache();
        cache->InitAsync(f.Videos());
        f.Settle(*cache);
        for (const std::string& url : f.Videos())
            EXPECT_TRUE(cache->GetFromCache(url)) << url;
    }
    // Sixteen hex digits with .mp4, or the index. A leftover partial download under another name
    // would fail here.
    const std::regex cached(R"([0-9a-f]{16}\.mp4|index\.json)");
    for (const std::string& file : FilesUnder(f.data.Path() / "cache/crosspromo"))
        EXPECT_TRUE(std::regex_match(file, cached)) << file;
}

TEST(CrossPromoCacheTest, AVideoThatDoesNotDecodeIsNeverUsed) {
    SKIP_WITHOUT_SERVER();
    Fixture f;
    const std::string clip = ReadAll(CLIP);
    // A third of the clip is still served as a complete, successful response, so only the decode
    // check can reject it.
    WriteAll(f.server.DataFolder() / "crosspromo/videos/b.mp4", clip.substr(0, clip.size() / 3)); // cut off
    ASSERT_TRUE(f.server.Start());
    auto cache = f.Cache();
    cache->InitAsync(f.Videos());
    f.Settle(*cache);
    EXPECT_TRUE(cache->GetFromCache(f.Videos()[0]));
    EXPECT_FALSE(cache->GetFromCache(f.Videos()[1])) << "the cut file is not kept";
    f.Settle(*cache); // the retry GetFromCache started ends the same way
    EXPECT_EQ(FilesUnder(cache->Folder()).size(), 2u) << "a.mp4 and the index only";
}

// A peer that answers every request with the same response, as a hostile server (or anyone in the
// middle) would; it counts what it was asked.
class HostilePeer final : public Platform::IHttpClient {
public:
    HostilePeer(Platform::MainThreadDispatcher& dispatcher, Platform::HttpResponse response)
        : _dispatcher(dispatcher), _response(std::move(response)) {}
    // The answer is queued, not given inside Send, so the caller has its id before done runs on a
    // later Tick. Ids are the running count of requests, starting at 1. The queued call uses this
    // object, so the peer must live until the queue is drained.
    Platform::HttpRequestId Send(Platform::HttpRequest request, Callback done) override {
        asked.push_back(request.url);
        _dispatcher.Enqueue([this, done] { done(_response); });
        return asked.size();
    }
    void Cancel(Platform::HttpRequestId) override {}
    std::vector<std::string> asked;

private:
    Platform::MainThreadDispatcher& _dispatcher;
    Platform::HttpResponse _response;
};

TEST(CrossPromoCacheTest, NeitherAnETagNorAnAddressBecomesAPathAndOnlyWebAddressesAreAsked) {
    TestSupport::TempDataFolder data;
    Platform::MainThreadDispatcher dispatcher;
    Platform::HttpResponse answer;
    answer.error = Platform::HttpResponse::Error::None;
    answer.status = 200;
    // An ETag shaped like a path that climbs two folders up.
    answer.headers.emplace_back("etag", "../../x");
    answer.body = ReadAll(CLIP);
    HostilePeer peer(dispatcher, answer);
    const std::filesystem::path folder = data.Path() / "cache/crosspromo";
    CrossPromoCacheController cache(peer, folder, &Platform::FfmpegVideoPlayer::Verify);
    // Two web addresses that try to climb out of the folder, one plainly and one percent-encoded,
    // and two with other schemes.
    const std::vector<std::string> videos = {"http://cdn.example/v/../../../escape.mp4", "file:///etc/passwd",
                                             "https://cdn.example/%2e%2e%2f%2e%2e%2fx.webm", "ftp://cdn.example/a.mp4"};
    cache.InitAsync(videos);
    // A few ticks are enough, with no sleeping, since the peer answers from the queue.
    for (int i = 0; i < 5; ++i)
        dispatcher.Tick();
    // The file and ftp addresses never reach the client; the two web ones are asked in list order.
    EXPECT_EQ(peer.asked, (std::vector<std::string>{videos[0], videos[2]}));
    EXPECT_TRUE(cache.GetFromCache(videos[0]));
    EXPECT_FALSE(cache.GetFromCache(videos[1]));
    const std::regex cached(R"(cache/crosspromo/([0-9a-f]{16}\.(mp4|webm)|index\.json))");
    // Lists the whole data folder, not just the cache, so a file written one or two levels too
    // high is also found.
    const std::set<std::string> files = FilesUnder(data.Path());
    // Two videos and the index.
    EXPECT_EQ(files.size(), 3u);
    for (const std::string& file : files)
        EXPECT_TRUE(std::regex_match(file, cached)) << file;
    // The ETag is kept in the index as text, to go back as it came.
    EXPECT_NE(ReadAll(folder / "index.json").find("../../x"), std::string::npos);
}

TEST(CrossPromoCacheTest, TheDocumentIsKeptAndUsedWhenTheServerIsAwayOrSendsGarbage) {
    SKIP_WITHOUT_SERVER();
    Fixture f;
    ASSERT_TRUE(f.server.Start());
    const std::string url = f.server.Url() + "/v1/crosspromo";
    auto fetch = [&](CrossPromo::CrossPromoStorage& storage) {
        // The outer optional says whether an answer has come, the inner one whether it holds a
        // document.
        std::optional<std::optional<CrossPromo::CrossPromoDocument>> got;
        storage.FetchJson([&](std::optional<CrossPromo::CrossPromoDocument> d) { got = std::move(d); });
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (!got && Clock::now() < end) {
            f.dispatcher.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A timeout after 20 seconds looks the same as an answer without a document.
        return got.value_or(std::nullopt);
    };
    CrossPromo::CrossPromoStorage online(&f.http, url, f.data.Path());
    auto document = fetch(online);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->features.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(f.data.Path() / CrossPromo::CrossPromoStorage::CACHE_PATH));

    f.server.Stop();
    // A new storage object holds no document from the online fetch, so this one can come only from
    // the file.
    CrossPromo::CrossPromoStorage offline(&f.http, url, f.data.Path());
    document = fetch(offline);
    ASSERT_TRUE(document) << "the kept copy";
    EXPECT_EQ(document->features.front().second.banners.size(), 2u);

    // Garbage in the kept file: no document, and the game goes on.
    WriteAll(f.data.Path() / CrossPromo::CrossPromoStorage::CACHE_PATH, "{\"crosspromo_main_android\": [tru");
    // The server is still stopped, so the broken file is all there is to read.
    CrossPromo::CrossPromoStorage broken(&f.http, url, f.data.Path());
    EXPECT_FALSE(fetch(broken));
}

} // namespace

namespace {

// The clips the live-ops server ships (scripts/make-promo-clips) are the ones its document names, and
// each decodes whole and stays small.
TEST(CrossPromoClipsTest, TheCommittedClipsAreTheDocumentsAndDecodeAndAreSmall) {
    const std::filesystem::path data = std::filesystem::path(KREVOLT_SOURCE_DIR) / "server/data/crosspromo";
    std::set<std::string> named;
    std::ifstream in(data / "config.json");
    // Parsing throws if the file is missing or malformed, and that fails the test.
    const nlohmann::json document = nlohmann::json::parse(in);
    for (const auto& [key, feature] : document.items())
        for (const auto& banner : feature["banners"])
            for (const auto& content : banner["content"]) {
                const std::string url = content["bannerUrl"];
                // Keeps what follows the last slash: "/v1/crosspromo/videos/a.mp4" gives "a.mp4".
                // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
                named.insert(url.substr(url.rfind('/') + 1));
            }
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(data / "videos")) {
        std::string problem;
        EXPECT_TRUE(Platform::FfmpegVideoPlayer::Verify(entry.path().string(), problem))
            << entry.path() << ": " << problem;
        // Each clip must be smaller than 65,536 bytes.
        EXPECT_LT(entry.file_size(), 64u * 1024u) << entry.path();
        committed.insert(entry.path().filename().string());
    }
    // Equality works both ways: a clip no banner names fails, and so does a banner whose clip is
    // absent.
    EXPECT_EQ(committed, named);
    // Adding or renaming a clip means changing this list too.
    EXPECT_EQ(committed, (std::set<std::string>{"bridge.mp4", "cascade.mp4", "spiral.mp4", "tower.mp4"}));
}

} // namespace
