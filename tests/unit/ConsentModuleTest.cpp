// The consent module's parts on their own: the stored answers and their events, the consent server's
// answer read defensively, the partner links, the age words, and the controller's check against a
// web client that answers from the main-thread queue as a real one does.
#include "consent/GdprController.h"
#include "consent/GdprLinksSettings.h"
#include "consent/GdprModel.h"
#include "consent/GdprResponse.h"
#include "consent/OfflineCountryLimitations.h"
#include "consent/SettingsDataStorage.h"
#include "consent/WWWTask.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/QueuedHttpClient.h"
#include "platform/services/desktop/DesktopBrowser.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Consent::GdprModel;
using Consent::GdprResponse;

// A consent server that answers every request with one status and body, and counts the requests.
class CannedHttp final : public Platform::QueuedHttpClient {
public:
    // A status of 0 stands for a request that got no answer at all.
    CannedHttp(Platform::MainThreadDispatcher& dispatcher, int status, std::string body)
        : QueuedHttpClient(dispatcher), _status(status), _body(std::move(body)) {}
    // Mutable because Answer is const. Whole requests are kept, so a test can look at the URL and
    // headers as well as the count.
    mutable std::vector<Platform::HttpRequest> requests;

protected:
    Platform::HttpResponse Answer(const Platform::HttpRequest& request) const override {
        requests.push_back(request);
        Platform::HttpResponse response;
        // Only status 0 is a transport error. A 404 or 500 arrives with Error::None, so the code
        // under test has to judge it by its status.
        response.error =
            _status == 0 ? Platform::HttpResponse::Error::Network : Platform::HttpResponse::Error::None;
        response.status = _status;
        response.body = _body;
        return response;
    }

private:
    int _status;
    std::string _body;
};

// What the controller announced, in order. The values are kept as lists so that an event raised
// twice, or not at all, shows up in a comparison.
struct Answers {
    std::vector<bool> ads, analytics;
    int accepted = 0;
};

TEST(ConsentModel, StoresIntsReadsTrueOnlyForOneAndAnnouncesBeforeStoring) {
    TestSupport::TempDataFolder data;
    Platform::KeyValueStore store(data.Path());
    Consent::SettingsDataStorage storage(store);
    GdprModel model(storage);

    // The first call writes 1 under "FirstRun" and the second finds it there. The -1 passed to
    // GetInt below tells a missing key from a stored 0.
    EXPECT_TRUE(model.FirstRun());
    EXPECT_FALSE(model.FirstRun()) << "true exactly once";
    EXPECT_EQ(store.GetInt("FirstRun", -1), 1);

    store.SetInt("ShareAdvertisementData", 2); // anything but 1 reads as false
    EXPECT_FALSE(model.ShareAdvertisementData());
    model.SetShareAdvertisementData(true);
    EXPECT_EQ(store.GetInt("ShareAdvertisementData", -1), 1);
    model.SetShareAdvertisementData(false);
    EXPECT_EQ(store.GetInt("ShareAdvertisementData", -1), 0);

    // The changed event comes before the value is stored.
    std::vector<bool> storedWhenRaised;
    // The subscriber reads the model back from inside the event, which shows what was stored at
    // that moment.
    model.ShareAnalyticsDataChanged.Subscribe(
        [&](bool) { storedWhenRaised.push_back(model.ShareAnalyticsAndSupportData()); });
    model.SetShareAnalyticsAndSupportDataNotify(true);
    // One element, so one event, and it saw the old false although the new value was true. A
    // subscriber has to use the event's argument, not the model.
    EXPECT_EQ(storedWhenRaised, std::vector<bool>{false});
    EXPECT_TRUE(model.ShareAnalyticsAndSupportData());

    // A subscriber after the acceptance is called at once with the stored answers, and not kept.
    int calls = 0;
    // Registered before any acceptance, so it waits. The values it expects are the ones stored
    // above: ads 0, analytics 1.
    model.SubscribePrivacyPolicyAccepted([&](bool ads, bool analytics) {
        ++calls;
        EXPECT_FALSE(ads);
        EXPECT_TRUE(analytics);
    });
    model.SetAcceptPrivacyPolicy(true);
    EXPECT_EQ(calls, 1);
    // Called straight away, which takes the count from 1 to 2.
    model.SubscribePrivacyPolicyAccepted([&](bool, bool) { ++calls; });
    EXPECT_EQ(calls, 2);
    // Had the late subscriber been kept as well, this second acceptance would bring the count to
    // 4.
    model.SetAcceptPrivacyPolicy(true);
    EXPECT_EQ(calls, 3) << "the early subscriber only";

    // The answers survive the run.
    store.Flush();
    // A second store over the same folder stands for the next start. It has its own memory, so it
    // depends on the Flush above having written the values out.
    Platform::KeyValueStore again(data.Path());
    Consent::SettingsDataStorage againStorage(again);
    GdprModel reread(againStorage);
    EXPECT_FALSE(reread.FirstRun());
    EXPECT_TRUE(reread.AcceptPrivacyPolicy());
}

TEST(ConsentResponse, AnAnswerThatSaysNothingAsksThePlayer) {
    // Each row gives a body, the three fields expected from it, and whether parsing must log a
    // warning. A missing "minAge" quietly becomes 16, as in the third row. One bad field discards
    // the whole answer: the row with 13 and "DK" but no "dialogType" ends as gdpr, 16 and "none".
    struct Case {
        const char* body;
        const char* dialog;
        int minAge;
        const char* country;
        bool warns;
    } cases[] = {
        {R"({"dialogType":"gdpr","minAge":13,"country":"DK"})", "gdpr", 13, "DK", false},
        {R"({"dialogType":"none","minAge":0,"country":"US"})", "none", 0, "US", false},
        {R"({"dialogType":"none","country":"US"})", "none", 16, "US", false},
        // Mended: no "dialogType", not JSON, not an object: the dialog, never "share everything".
        {R"({"minAge":13,"country":"DK"})", "gdpr", 16, "none", true},
        {R"({"dialogType":7})", "gdpr", 16, "none", true},
        {R"({"dialogType":""})", "gdpr", 16, "none", true},
        {"\x89PNG garbage {{{", "gdpr", 16, "none", true},
        {"", "gdpr", 16, "none", true},
        {"[1,2,3]", "gdpr", 16, "none", true},
        {"null", "gdpr", 16, "none", true},
        // An age that cannot be one keeps the default.
        {R"({"dialogType":"gdpr","minAge":-3})", "gdpr", 16, "none", true},
        {R"({"dialogType":"gdpr","minAge":400})", "gdpr", 16, "none", true},
        {R"({"dialogType":"gdpr","minAge":"15"})", "gdpr", 16, "none", true},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so a warning from one body is not counted for the next.
        TestSupport::LogCapture log;
        const GdprResponse r = GdprResponse::Parse(c.body, "test-answer");
        EXPECT_EQ(r.dialogType, c.dialog) << c.body;
        EXPECT_EQ(r.minAge, c.minAge) << c.body;
        EXPECT_EQ(r.country, c.country) << c.body;
        // Parse's second argument is the label its warnings are looked up by. Checking both ways
        // also catches a warning about a good answer.
        EXPECT_EQ(!log.Warnings({"test-answer"}).empty(), c.warns) << c.body;
    }
    // Nested past the parser's limit: refused like any broken answer.
    std::string deep(200, '[');
    // The brackets balance, 200 opened and 200 closed, so the text is not refused for being cut
    // off.
    deep += std::string(200, ']');
    EXPECT_TRUE(GdprResponse::Parse(deep, "deep").NeedsDialog());
}

TEST(ConsentLinks, PartnersBecomeLinkMarkupOneALineAndBadPagesAreLeftOut) {
    // The space and line break follow every partner, the last one included, and an empty list
    // gives an empty string.
    EXPECT_EQ(Consent::GdprLinksSettings::ConvertToText(
                  {{"Alpha", "https://a.example/p"}, {"Beta", "http://b.example"}}),
              "<link=\"https://a.example/p\">Alpha</link> \n<link=\"http://b.example\">Beta</link> \n");
    EXPECT_EQ(Consent::GdprLinksSettings::ConvertToText({}), "");

    TestSupport::LogCapture log;
    // The literal needs its own delimiter, json, because the text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string. The "Quote" address decodes to one
    // with quotes and a tag inside, which would break out of the link markup that ConvertToText
    // builds.
    const auto settings = Consent::GdprLinksSettings::Parse(R"json({
        "PrivacyPolicyURL": "javascript:alert(1)",
        "AdvertisementPartnersURLs": [{"Name": "Good", "Url": "https://good.example"},
                                      {"Name": "Quote", "Url": "https://x.example/\"><link=\"file:///etc"},
                                      {"Name": "File", "Url": "file:///etc/passwd"}],
        "ExplanationText": "Ours"
    })json",
                                                            "links-test");
    // An assertion that stops the test, since the next line indexes the list.
    ASSERT_EQ(settings.AdvertisementPartnersURLs.size(), 1u);
    EXPECT_EQ(settings.AdvertisementPartnersURLs[0].Name, "Good");
    // A refused policy address is replaced by the built-in one, while a refused partner is dropped
    // from its list.
    EXPECT_EQ(settings.PrivacyPolicyURL, Consent::GdprLinksSettings::BuiltIn().PrivacyPolicyURL);
    EXPECT_EQ(settings.ExplanationText, "Ours");
    // One warning each for the policy address, "Quote" and "File". The analytics partners are left
    // out of the record too, and that adds none.
    EXPECT_EQ(log.Warnings({"links-test"}).size(), 3u);

    // A broken record still gives a dialog to show.
    const auto broken = Consent::GdprLinksSettings::Parse("{not json", "broken-links");
    EXPECT_FALSE(broken.PrivacyPolicyDescription.empty());
    EXPECT_FALSE(log.Warnings({"broken-links"}).empty());

    // The game's own record reads whole.
    const auto shipped =
        Consent::GdprLinksSettings::Load(Platform::AssetPaths::Resolve("records/consent/links.json"));
    // Lower bounds only, so partners can be added to the record without changing this test.
    EXPECT_GE(shipped.AdvertisementPartnersURLs.size(), 1u);
    EXPECT_GE(shipped.AnalyticsAndSupportPartnersURLs.size(), 1u);
    EXPECT_NE(shipped.PrivacyPolicyDescription.find("<age>"), std::string::npos);
}

TEST(ConsentLimitations, AgeWordsFallBackToTheFirstAndRegionsMatchInAnyCase) {
    // 16 is listed before 13 on purpose: the fallback goes by position in the list, not by the
    // lowest or nearest age.
    const auto table = Consent::OfflineCountryLimitations::Parse(
        R"({"CountyLimitations":[{"CountryCode":"DK","MinAge":13}],
            "AgeWords":[{"Age":16,"Word":"sixteen"},{"Age":13,"Word":"thirteen"}]})",
        "limits-test");
    EXPECT_EQ(table.GetWordFromAge(13), "thirteen");
    EXPECT_EQ(table.GetWordFromAge(16), "sixteen");
    // 99 has no entry, so the first word in the list is used.
    EXPECT_EQ(table.GetWordFromAge(99), "sixteen");
    EXPECT_EQ(table.GetMinAgeByRegion("dk"), 13);
    // An unlisted region gives an empty optional, which a caller can tell from an age of 0.
    EXPECT_FALSE(table.GetMinAgeByRegion("US").has_value());

    // No age words at all: the lookup still has a word (the module's rule is that there is one).
    TestSupport::LogCapture log;
    const auto empty = Consent::OfflineCountryLimitations::Parse(R"({"AgeWords":[]})", "no-words");
    EXPECT_FALSE(empty.GetWordFromAge(16).empty());
    EXPECT_FALSE(log.Warnings({"no-words"}).empty());
    const auto shipped = Consent::OfflineCountryLimitations::Load(
        Platform::AssetPaths::Resolve("records/consent/limitations.json"));
    // The shipped record writes the age in digits, unlike the table above.
    EXPECT_EQ(shipped.GetWordFromAge(16), "16");
    EXPECT_EQ(shipped.GetMinAgeByRegion("FR"), 15);
}

// The controller over a canned server: what it asks, what it answers and which events it raises.
struct ControllerRig {
    TestSupport::TempDataFolder data;
    Platform::KeyValueStore store{data.Path()};
    Platform::MainThreadDispatcher dispatcher;
    Consent::SettingsDataStorage storage{store};
    GdprModel model{storage};
    // Has to outlive the controller, which reads it after construction: a test below clears the
    // address on a finished rig and expects no request to go out.
    Consent::GdprLinksSettings links = Consent::GdprLinksSettings::BuiltIn();
    std::unique_ptr<CannedHttp> http;
    std::unique_ptr<Consent::WWWTask> task;
    std::unique_ptr<Consent::GdprController> controller;
    Answers answers;

    ControllerRig(int status, std::string body) {
        http = std::make_unique<CannedHttp>(dispatcher, status, std::move(body));
        task = std::make_unique<Consent::WWWTask>(*http, 16);
        links.ProdCheckServerURL = "http://127.0.0.1:9/v1/consent";
        controller = std::make_unique<Consent::GdprController>(model, *task, links);
        // The handlers capture this, so a rig must stay where it was built and not be copied or
        // moved. They are attached before Initialize so that nothing announced during it is
        // missed.
        controller->ShareAdvertisementDataValueSet.Subscribe([this](bool v) { answers.ads.push_back(v); });
        controller->ShareAnalyticsDataValueSet.Subscribe([this](bool v) { answers.analytics.push_back(v); });
        controller->PrivacyPolicyAccepted.Subscribe([this] { ++answers.accepted; });
        controller->Initialize();
    }
    // Runs the check to its answer.
    bool Check() {
        // True means the dialog has to be shown. The answer arrives through the dispatcher, so the
        // loop ticks until it is ready, at most 10 times, and a check that never answers fails
        // instead of hanging. Result is read only from a state that is ready.
        auto state = controller->GetGdprState();
        for (int i = 0; i < 10 && !state.IsReady(); ++i)
            dispatcher.Tick();
        EXPECT_TRUE(state.IsReady());
        return state.IsReady() && state.Result();
    }
};

TEST(ConsentController, ARegionWithoutTheDialogSharesAndIsAskedAgainNextStart) {
    ControllerRig rig(200, R"({"dialogType":"none","minAge":0,"country":"US"})");
    EXPECT_FALSE(rig.Check());
    // Exactly one event with true: sharing is announced without the player having been asked.
    EXPECT_EQ(rig.answers.ads, std::vector<bool>{true});
    EXPECT_EQ(rig.answers.analytics, std::vector<bool>{true});
    EXPECT_FALSE(rig.model.DialogShown());
    ASSERT_EQ(rig.http->requests.size(), 1u);
    // The check carries nothing that names the device.
    EXPECT_TRUE(rig.http->requests[0].headers.empty());
    EXPECT_EQ(rig.http->requests[0].url, "http://127.0.0.1:9/v1/consent");
    // Nothing was accepted, so the second check sends a second request instead of using a stored
    // answer.
    EXPECT_FALSE(rig.Check()) << "not answered: asked again";
    EXPECT_EQ(rig.http->requests.size(), 2u);
}

TEST(ConsentController, ServerTroubleAndEmptyAnswersShowTheDialogForSixteen) {
    // No answer, two error statuses, an object without the expected fields, and text that is not
    // JSON. Each gets its own rig, so no stored answer carries over to the next.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {0, ""}, {500, R"({"error":{}})"}, {404, ""}, {200, "{}"}, {200, "garbage"}}) {
        ControllerRig rig(status, body);
        EXPECT_TRUE(rig.Check()) << status << " " << body;
        EXPECT_EQ(rig.model.MinAge, 16);
        EXPECT_TRUE(rig.model.DialogShown());
        // Both lists must be empty: while the dialog is open, not even a false is announced.
        EXPECT_TRUE(rig.answers.analytics.empty()) << "nothing shared before the answer";
        EXPECT_TRUE(rig.answers.ads.empty());
    }
}

TEST(ConsentController, TheDialogsAnswerIsStoredThenAnnouncedAndAReturningPlayerIsNotAsked) {
    ControllerRig rig(200, R"({"dialogType":"gdpr","minAge":15,"country":"FR"})");
    EXPECT_TRUE(rig.Check());
    // The server's 15 replaces the 16 that the task was given.
    EXPECT_EQ(rig.model.MinAge, 15);
    EXPECT_FALSE(rig.controller->SettingsAvailable());
    // The arguments are ads first, then analytics; different values would reveal a swap.
    rig.controller->AcceptPrivacyPolicy(false, true);
    EXPECT_EQ(rig.answers.accepted, 1);
    EXPECT_EQ(rig.answers.ads, std::vector<bool>{false});
    EXPECT_EQ(rig.answers.analytics, std::vector<bool>{true});
    EXPECT_TRUE(rig.controller->SettingsAvailable());
    // Read from the store directly, so the check does not lean on the model's own getters.
    EXPECT_EQ(rig.store.GetInt("AcceptPrivacyPolicy", -1), 1);
    EXPECT_EQ(rig.store.GetInt("ShareAdvertisementData", -1), 0);
    EXPECT_EQ(rig.store.GetInt("ShareAnalyticsAndSupportData", -1), 1);

    // The next start: no request, the stored answers at once (twice: the late subscription, the check).
    Consent::GdprController next(rig.model, *rig.task, rig.links);
    Answers answers;
    next.ShareAdvertisementDataValueSet.Subscribe([&](bool v) { answers.ads.push_back(v); });
    next.ShareAnalyticsDataValueSet.Subscribe([&](bool v) { answers.analytics.push_back(v); });
    next.Initialize();
    const std::size_t before = rig.http->requests.size();
    auto state = next.GetGdprState();
    // Ready without a single dispatcher tick, because the answer comes from the store.
    ASSERT_TRUE(state.IsReady());
    EXPECT_FALSE(state.Result());
    EXPECT_EQ(rig.http->requests.size(), before);
    // One event from Initialize and one from the check, both carrying the stored false.
    EXPECT_EQ(answers.ads, (std::vector<bool>{false, false}));
    EXPECT_EQ(answers.analytics, (std::vector<bool>{true, true}));
}

TEST(ConsentController, WithoutAConsentServerNobodyIsAskedAndNothingWaits) {
    // With an address set, this body would lead to the dialog, so the false below shows that the
    // server was not consulted.
    ControllerRig rig(200, "{}");
    rig.links.ProdCheckServerURL.clear();
    // Called directly instead of through Check, which would tick the dispatcher and hide a wait.
    auto state = rig.controller->GetGdprState();
    ASSERT_TRUE(state.IsReady()) << "at once";
    EXPECT_FALSE(state.Result());
    EXPECT_TRUE(rig.http->requests.empty());
    EXPECT_EQ(rig.answers.analytics, std::vector<bool>{true});
    EXPECT_FALSE(rig.model.DialogShown());
}

TEST(DesktopBrowser, OpensOnlyWebPages) {
    Platform::DesktopBrowser browser(false);
    TestSupport::LogCapture log;
    browser.OpenUrl("https://krevolt.example/privacy");
    browser.OpenUrl("http://a.example/x?y=1");
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "-x", ""})
        browser.OpenUrl(refused);
    // Only the two web pages, in the order they were asked for.
    EXPECT_EQ(browser.Opened(),
              (std::vector<std::string>{"https://krevolt.example/privacy", "http://a.example/x?y=1"}));
    // One warning for each refused address: two other schemes, a missing host, a space, a leading
    // dash and an empty string.
    EXPECT_EQ(log.Warnings({"browser"}).size(), 6u);
}

} // namespace
