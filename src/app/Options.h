#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// The command line of the game.
struct Options {
    bool headless = false;
    bool autoplay = false;
    int autoplayLevels = 3; // levels autoplay plays
    int startLevel = 0;     // --level: catalogue level to start at, from 1 (0: the stored progress)
    std::string catalogue;  // --catalogue: level catalogue file in place of the game's own
    std::string ball;       // --ball: the ball to play with (owned and selected at start)
    bool levels = false;    // play the level catalogue (the command line does unless --stage is given)
    int frames = -1;        // -1: run until quit
    std::string stage;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    float screenshotEvery = 0.0f;     // --screenshot-every: seconds of game time between frames written
    std::string screenshotDir;        // where they go, as frame-NNNN.png
    std::vector<std::string> screens; // screens to open once the interface is in (--screen)
    std::vector<std::string> dev;     // developer actions once the interface is in (--dev), in order
    std::string remoteSettings;
    std::string liveOps;    // --liveops: the live-ops server's address
    bool offline = false;   // --offline: every web request fails
    std::string consentUrl; // --consent-url: the consent check's address (default: the live-ops server's)
    // --consent: how the autoplay answers the consent dialog.
    enum class ConsentAnswer { Accept, Decline, AdsOnly, AnalyticsOnly };
    ConsentAnswer consent = ConsentAnswer::Accept;
    bool ads = true;         // --ads on|off: advertising on (our own network) or off
    std::string adFaults;    // --ad-faults: no-fill, load-error, show-error or slow ("" none)
    bool watchAds = true;    // --autoplay-ads watch|decline: the pilot takes offered advertisements
    std::string storeFaults; // --store-faults: cancel, fail, pending or crash-before-finish ("" none)
    std::string buy;         // --buy: a headless run buys this product once the store is open
    bool tip = false;        // push the stage's first domino on the first frame of play
    std::uint64_t seed = 1;
    // --clock-offset: minutes the wall clock (presents, sessions) is moved from now, for trials.
    std::int64_t clockOffsetMinutes = 0;
    bool log = false;
    int windowWidth = 540;
    int windowHeight = 960;
    bool help = false;
    bool notifications = false; // --notifications: print the data folder's notification schedule

    // Nullopt after printing what is wrong to standard error.
    static std::optional<Options> Parse(int argc, char** argv);
    static const char* Usage();
};

} // namespace App
