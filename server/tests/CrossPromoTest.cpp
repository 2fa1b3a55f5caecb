// The cross-promotion endpoints over real HTTP: the configuration document and the videos with their
// validators, 304s and byte ranges; names that are not videos of the data folder find nothing.
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using LiveOpsTest::TestServer;
using nlohmann::json;

// Climbs two levels from the data folder before going down into tests/data/video. The ".." parts
// stay in the path and are resolved when the file is opened, so the data folder itself must exist.
const std::filesystem::path CLIP = std::filesystem::path(KREVOLT_LIVEOPS_DATA_DIR) / ".." / ".." / "tests" /
                                   "data" / "video" / "testsrc.mp4";

// A file that cannot be opened gives an empty string, not an error, so a caller that depends on
// the content has to check its size. Binary mode keeps the bytes comparable with an HTTP body.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the copy's cross-promotion with one video and a document that shows it, and reloads.
void UseOwnContent(TestServer& server, const std::string& videoBytes) {
    const auto root = server.Data().Path() / "crosspromo";
    // Clears the configuration and the videos of a previous call as well, which is what lets the
    // first test call this twice and see the second clip replace the first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "videos");
    // The stream is a temporary, so it is flushed and closed at the end of the statement. A named
    // stream still open at the reload could leave the server reading a file cut short.
    std::ofstream(root / "videos" / "clip.mp4", std::ios::binary) << videoBytes;
    // The banner names the clip by its server path, and the clip is already on disk. A document
    // that shows a missing video is refused at the reload with 422, as the last test checks.
    std::ofstream(root / "config.json") << R"({"crosspromo_main_android": {"banners": [
        {"package": "com.example.other", "content": [{"segment": "default", "bannerUrl": "/v1/crosspromo/videos/clip.mp4"}],
         "weight": [{"segment": "default", "value": 1}]}], "impressionLimit": 3, "clickLimit": 1, "repeat": 1}})";
    auto client = server.Client();
    const auto reload = client->Post("/v1/admin/reload", {{"Authorization", "Bearer " + server.Token()}}, "",
                                     "application/json");
    // A failed ASSERT leaves this helper, not the calling test, which would then run on with the
    // old content.
    ASSERT_TRUE(reload);
    ASSERT_EQ(reload->status, 200) << reload->body;
}

TEST(CrossPromo, TheDocumentAndTheVideosCarryValidatorsAndRanges) {
    TestServer server;
    const std::string clip = ReadAll(CLIP);
    // Rules out a missing or tiny clip: with more than 1000 bytes, both 100-199 and the last 50
    // bytes are proper parts of the file and not the whole of it.
    ASSERT_GT(clip.size(), 1000u);
    UseOwnContent(server, clip);
    auto client = server.Client();

    const auto document = client->Get("/v1/crosspromo");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->status, 200);
    EXPECT_EQ(document->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(document->get_header_value("Cache-Control"), "no-cache");
    EXPECT_TRUE(json::parse(document->body).contains("crosspromo_main_android"));
    const std::string documentTag = document->get_header_value("ETag");
    ASSERT_FALSE(documentTag.empty());
    EXPECT_EQ(client->Get("/v1/crosspromo", {{"If-None-Match", documentTag}})->status, 304);

    const auto video = client->Get("/v1/crosspromo/videos/clip.mp4");
    ASSERT_TRUE(video);
    ASSERT_EQ(video->status, 200);
    EXPECT_EQ(video->body, clip);
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(video->get_header_value("Accept-Ranges"), "bytes");
    const std::string tag = video->get_header_value("ETag");
    ASSERT_EQ(tag.front(), '"');

    const auto again = client->Get("/v1/crosspromo/videos/clip.mp4", {{"If-None-Match", tag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    // If-None-Match compares weakly, so the W/ form of the same tag still counts as a match.
    EXPECT_EQ(client->Get("/v1/crosspromo/videos/clip.mp4", {{"If-None-Match", "W/" + tag}})->status, 304);
    EXPECT_EQ(client->Get("/v1/crosspromo/videos/clip.mp4", {{"If-None-Match", "\"other\""}})->status, 200);

    // Both ends of a byte range are included: 100-199 is 100 bytes, the same as substr(100, 100).
    const auto range = client->Get("/v1/crosspromo/videos/clip.mp4", {{"Range", "bytes=100-199"}});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->status, 206);
    EXPECT_EQ(range->body, clip.substr(100, 100));
    EXPECT_EQ(range->get_header_value("Content-Range"), "bytes 100-199/" + std::to_string(clip.size()));
    // With no start given, the number counts from the end: the last 50 bytes, not the bytes from 0
    // to 50.
    const auto tail = client->Get("/v1/crosspromo/videos/clip.mp4", {{"Range", "bytes=-50"}});
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, clip.substr(clip.size() - 50));
    // The range starts 10 bytes past the end, so no byte of the file can satisfy it and the answer
    // is 416, not an empty 206.
    const auto beyond = client->Get("/v1/crosspromo/videos/clip.mp4",
                                    {{"Range", "bytes=" + std::to_string(clip.size() + 10) + "-"}});
    EXPECT_EQ(beyond->status, 416);

    // A changed video gets a new validator; the old one no longer holds.
    UseOwnContent(server, clip + "changed");
    const auto changed = client->Get("/v1/crosspromo/videos/clip.mp4", {{"If-None-Match", tag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_NE(changed->get_header_value("ETag"), tag);

    const auto& counters = server.Server().CrossPromoStats();
    // Three requests were answered 304: the document once and the video twice, by its tag and by
    // the weak form. The bound holds only if the document's 304 is counted too. Video bytes went
    // out five times: three answers with 200 and two ranges with 206.
    EXPECT_GE(counters.notModified.load(), 3u);
    EXPECT_GE(counters.videosSent.load(), 4u);
}

TEST(CrossPromo, NamesThatAreNotVideosOfTheDataFolderFindNothing) {
    TestServer server;
    // Has to come before the extra file is written, because it removes the whole crosspromo
    // folder.
    UseOwnContent(server, ReadAll(CLIP));
    // Something beside the data folder that a path could reach.
    std::ofstream(server.Data().Path() / "crosspromo" / "secret.mp4") << "not for the players";
    auto client = server.Client();
    // Several of these would hit a real file if the name were used as a path: config.json and
    // secret.mp4 lie one folder above the videos, and a name cut at the zero byte would become
    // clip.mp4. A 404 therefore shows a refused name there, not just an absent file.
    for (const char* path : {
             "/v1/crosspromo/videos/..%2Fconfig.json",
             "/v1/crosspromo/videos/%2E%2E%2Fsecret.mp4",
             "/v1/crosspromo/videos/..",
             "/v1/crosspromo/videos/.hidden.mp4",
             "/v1/crosspromo/videos/clip.mp4%00.txt",
             "/v1/crosspromo/videos/CLIP.mp4",
             "/v1/crosspromo/videos/other.mp4",
             "/v1/crosspromo/videos/../secret.mp4",
             "/v1/crosspromo/videos/..%5Csecret.mp4",
         }) {
        const auto answer = client->Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        EXPECT_EQ(answer->body.find("not for the players"), std::string::npos) << path;
    }
    // All nine names must get a 404, but the counter has to account for just five of them.
    EXPECT_GE(server.Server().CrossPromoStats().unknownVideos.load(), 5u);
}

TEST(CrossPromo, ADataFolderWithABrokenCrossPromotionIsRefusedAndTheOldOneStays) {
    TestServer server;
    UseOwnContent(server, ReadAll(CLIP));
    const auto root = server.Data().Path() / "crosspromo";
    auto client = server.Client();
    const httplib::Headers admin{{"Authorization", "Bearer " + server.Token()}};
    // One document for each stage of reading: text that is not JSON, JSON that is not an object, a
    // banner whose video is not in the folder, and banners that are not a list.
    for (const char* document : {
             "not json",
             R"(["a list"])",
             R"({"f": {"banners": [{"content": [{"bannerUrl": "/v1/crosspromo/videos/missing.mp4"}]}]}})",
             R"({"f": {"banners": 3}})",
         }) {
        std::ofstream(root / "config.json", std::ios::trunc) << document;
        const auto reload = client->Post("/v1/admin/reload", admin, "", "application/json");
        ASSERT_TRUE(reload);
        EXPECT_EQ(reload->status, 422) << document;
        // The answer has to name the file at fault, so that whoever reloads knows where to look.
        EXPECT_NE(reload->body.find("config.json"), std::string::npos) << reload->body;
    }
    // The broken config.json is still on disk here, so a 200 can only come from the content loaded
    // before the four refused reloads.
    EXPECT_EQ(client->Get("/v1/crosspromo")->status, 200);
    EXPECT_EQ(client->Get("/v1/crosspromo/videos/clip.mp4")->status, 200);
}

} // namespace
