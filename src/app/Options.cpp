/*
 * Turns the command line into an Options value, or into an error message with the usage text and
 * no value. Parse walks the arguments once from left to right and matches each against a chain of
 * names; options that need a value take it from the next argument through one shared helper.
 * Numbers and sizes go through two strict parsers that accept a text only as a whole. The first
 * bad argument ends the parse, so a caller never gets a half-filled result.
 */
#include "app/Options.h"

#include "startup/DevMenuController.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace App {

namespace {
// 5,270,400,000 minutes, which does not fit in 32 bits; the LL on the first factor makes the whole
// product 64-bit. Counting 366 days to every year rounds the limit up.
constexpr std::int64_t MAX_CLOCK_OFFSET_MINUTES = 10'000LL * 366 * 24 * 60;

// Accepts the text only when the number uses all of it: "12" passes, while "12x", " 12", "+12" and
// an empty text fail, as does a number too large for the type. With "12x" the 12 has already been
// stored when false is returned, so out is to be used only after true.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "540x960" splits at the first x into 540 and 960. "540x960x2" fails because "960x2" is not a
// number, and a capital X is not found at all. Each side must lie from 64 to 16384. The sizes may
// have been changed even when this returns false; Parse then gives up its whole result.
bool ParseWindow(std::string_view text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}
} // namespace

// Printed after every parse error as well, below the message. The text is kept by hand, so an
// option added to Parse needs its line here.
const char* Options::Usage() {
    return "usage: krevolt [options]\n"
           "  --headless            run without a window or sound, on a virtual clock\n"
           "  --autoplay [N]        play N levels (default 3) by itself (headless when there is no display)\n"
           "  --frames N            run N frames, then quit\n"
           "  --stage FILE          load one stage document onto the table\n"
           "  --level I             start at level I of the catalogue (from 1)\n"
           "  --catalogue FILE      play this level catalogue (stages named relative to it)\n"
           "  --ball NAME           play with this ball of the collection (owned and selected at start)\n"
           "  --data-dir DIR        folder for the saved progress (default $XDG_DATA_HOME/krevolt)\n"
           "  --assets DIR          folder of the game's data (default: ./assets or the installed copy)\n"
           "  --seed S              seed of the random source\n"
           "  --clock-offset M      move the wall clock (presents, sessions) M minutes (may be negative)\n"
           "  --tip                 push the stage's first domino when play begins (headless)\n"
           "  --remote-settings F   document of remote tuning values (default: in the data folder)\n"
           "  --liveops URL         connect to the live-ops server at URL (http://HOST:PORT)\n"
           "  --offline             every web request fails at once (play as with no network)\n"
           "  --ads on|off          advertisements of the studio's own network (default on)\n"
           "  --ad-faults F         the ad network plays a fault: no-fill, load-error, show-error, slow\n"
           "  --autoplay-ads P      what the autoplay does with offered advertisements: watch (default) or "
           "decline\n"
           "  --store-faults F      the desktop store plays a fault: cancel, fail, pending, "
           "crash-before-finish\n"
           "  --buy PRODUCT         headless: buy PRODUCT (no_ads, crystals_pack) once the store is open\n"
           "  --consent-url URL     the consent check's address (default: the live-ops server's)\n"
           "  --consent ANSWER      how --autoplay answers the consent dialog: accept (default), decline,\n"
           "                        ads-only or analytics-only\n"
           "  --screenshot FILE     render --frames frames and write the last one as PNG\n"
           "  --screenshot-every S DIR  write a frame every S seconds of the frames' clock (on while the "
           "menu holds the game) into DIR (frame-NNNN.png)\n"
           "  --screen A[,B]        open these screens once the interface is in (to look at them)\n"
           "  --dev ACTION          a developer menu action once the interface is in (repeatable): menu,\n"
           "                        god-mode, constraints, hide-screens, physics-debug, frame-graph,\n"
           "                        console (each =on/off), chroma-key, test-level, reset, gravity=G,\n"
           "                        crystals=N, keys=N, level=N, panel=NAME, switch=LABEL[:off], "
           "action=LABEL\n"
           "  --window WxH          window size (default 540x960)\n"
           "  --notifications       print the notifications scheduled in the data folder, then quit\n"
           "  --log                 write the developer log to standard error\n"
           "  --help                this text\n";
}

// When an option with a single value is repeated the last one wins, while --dev and --screen add
// to their lists. The loop starts at 1 because argv[0] is the program's name.
std::optional<Options> Options::Parse(int argc, char** argv) {
    Options o;
    // Returns an empty result of Parse's own type, so each check can report and leave in one
    // statement.
    auto fail = [](const std::string& what) -> std::optional<Options> {
        std::fprintf(stderr, "krevolt: %s\n%s", what.c_str(), Usage());
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i on to the value, so it may be called only once for each value an option takes.
        // It returns null at the end of the line and leaves i alone then. The next argument is
        // taken whatever it looks like, which is what lets "--clock-offset -60" work.
        auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            // An optional count of levels follows.
            int n = 0;
            // Looks ahead without moving, because the count may be left out. "--autoplay 5" takes
            // the 5, and "--autoplay --log" leaves --log for the next turn. "--autoplay 0" is a
            // number and so is refused, not skipped.
            if (i + 1 < argc && ParseNumber(std::string_view(argv[i + 1]), n)) {
                if (n < 1) return fail("--autoplay needs a number of levels of at least 1");
                o.autoplayLevels = n;
                ++i;
            }
        } else if (a == "--tip") {
            o.tip = true;
        } else if (a == "--remote-settings") {
            const char* v = value(a);
            if (!v) return fail("--remote-settings needs a file");
            o.remoteSettings = v;
        } else if (a == "--liveops") {
            const char* v = value(a);
            // Only the scheme is checked here, in lower case; the rest of the address is taken as
            // it stands.
            if (!v ||
                !(std::string_view(v).starts_with("http://") || std::string_view(v).starts_with("https://")))
                return fail("--liveops needs the server's address, like http://127.0.0.1:8470");
            o.liveOps = v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--ads") {
            const char* v = value(a);
            if (!v || (std::string_view(v) != "on" && std::string_view(v) != "off"))
                return fail("--ads needs on or off");
            o.ads = std::string_view(v) == "on";
        } else if (a == "--ad-faults") {
            const char* v = value(a);
            // A string_view must not be built from a null pointer. The empty view used instead
            // matches none of the names below, so a missing value is refused with the same message
            // as a wrong one.
            const std::string_view f = v ? std::string_view(v) : std::string_view();
            if (f != "no-fill" && f != "load-error" && f != "show-error" && f != "slow" && f != "none")
                return fail("--ad-faults needs no-fill, load-error, show-error, slow or none");
            o.adFaults = f == "none" ? "" : std::string(f);
        } else if (a == "--store-faults") {
            const char* v = value(a);
            const std::string_view f = v ? std::string_view(v) : std::string_view();
            if (f != "cancel" && f != "fail" && f != "pending" && f != "crash-before-finish" && f != "none")
                return fail("--store-faults needs cancel, fail, pending, crash-before-finish or none");
            o.storeFaults = f == "none" ? "" : std::string(f);
        } else if (a == "--buy") {
            const char* v = value(a);
            // Refuses an empty argument as well as a missing one. Whether such a product exists is
            // not checked here.
            if (!v || !*v) return fail("--buy needs a product id");
            o.buy = v;
        } else if (a == "--autoplay-ads") {
            const char* v = value(a);
            if (!v || (std::string_view(v) != "watch" && std::string_view(v) != "decline"))
                return fail("--autoplay-ads needs watch or decline");
            o.watchAds = std::string_view(v) == "watch";
        } else if (a == "--consent-url") {
            const char* v = value(a);
            if (!v ||
                !(std::string_view(v).starts_with("http://") || std::string_view(v).starts_with("https://")))
                return fail("--consent-url needs the check's address, like http://127.0.0.1:8470/v1/consent");
            o.consentUrl = v;
        } else if (a == "--consent") {
            const char* v = value(a);
            // Null is replaced before the view is built, so a missing answer falls through to the
            // error at the end of the chain.
            const std::string_view answer = v ? v : "";
            if (answer == "accept")
                o.consent = ConsentAnswer::Accept;
            else if (answer == "decline")
                o.consent = ConsentAnswer::Decline;
            else if (answer == "ads-only")
                o.consent = ConsentAnswer::AdsOnly;
            else if (answer == "analytics-only")
                o.consent = ConsentAnswer::AnalyticsOnly;
            else
                return fail("--consent needs accept, decline, ads-only or analytics-only");
        } else if (a == "--notifications") {
            o.notifications = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted, and the parse goes on: a bad option after --help is still an error.
            o.help = true;
        } else if (a == "--frames") {
            const char* v = value(a);
            // The number is parsed straight into the options and tested afterwards, which does no
            // harm because a failure gives up the whole value. 0 is accepted.
            if (!v || !ParseNumber(std::string_view(v), o.frames) || o.frames < 0)
                return fail("--frames needs a number of frames");
        } else if (a == "--seed") {
            const char* v = value(a);
            if (!v || !ParseNumber(std::string_view(v), o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--clock-offset") {
            const char* v = value(a);
            // Ten thousand years either way is more than the calendar holds.
            if (!v || !ParseNumber(std::string_view(v), o.clockOffsetMinutes) ||
                o.clockOffsetMinutes < -MAX_CLOCK_OFFSET_MINUTES || o.clockOffsetMinutes > MAX_CLOCK_OFFSET_MINUTES)
                return fail("--clock-offset needs a whole number of minutes");
        } else if (a == "--stage") {
            const char* v = value(a);
            if (!v) return fail("--stage needs a file");
            o.stage = v;
        } else if (a == "--level") {
            const char* v = value(a);
            // Only the lower end can be tested, since the catalogue is not read here.
            if (!v || !ParseNumber(std::string_view(v), o.startLevel) || o.startLevel < 1)
                return fail("--level needs a level number of at least 1");
        } else if (a == "--catalogue") {
            const char* v = value(a);
            if (!v) return fail("--catalogue needs a file");
            o.catalogue = v;
        } else if (a == "--ball") {
            const char* v = value(a);
            if (!v || !*v) return fail("--ball needs the name of a ball, like Soccer");
            o.ball = v;
        } else if (a == "--data-dir") {
            const char* v = value(a);
            if (!v) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--assets") {
            const char* v = value(a);
            if (!v) return fail("--assets needs a folder");
            o.assetsDir = v;
        } else if (a == "--screenshot") {
            const char* v = value(a);
            if (!v) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--screenshot-every") {
            const char* s = value(a);
            // This option takes two values, so the helper is called twice, the second time only if
            // the first call found something. "--screenshot-every 0.5 shots" gives half a second
            // and the folder shots.
            const char* dir = s ? value(a) : nullptr;
            // Written as not above 0, so that NaN, which compares false with everything, is
            // refused too.
            if (!s || !dir || !ParseNumber(std::string_view(s), o.screenshotEvery) ||
                !(o.screenshotEvery > 0.0f))
                return fail("--screenshot-every needs a number of seconds above 0 and a folder");
            o.screenshotDir = dir;
        } else if (a == "--dev") {
            const char* v = value(a);
            // The developer menu itself decides what counts as an action and supplies the list for
            // the message, so a new action needs no change to this test.
            if (!v || !Startup::DevMenuController::IsAction(v))
                return fail(std::string("--dev needs a developer action: ") +
                            Startup::DevMenuController::ActionsHelp());
            o.dev.emplace_back(v);
        } else if (a == "--screen") {
            const char* v = value(a);
            if (!v) return fail("--screen needs screen names, like StartPanel or TopPanel,BottomPanel");
            // Cuts the list at its commas: "A,,B" gives A and B, as empty names are skipped.
            // Without a further comma the name is all that is left and rest becomes empty, which
            // ends the loop.
            for (std::string_view rest = v; !rest.empty();) {
                const auto comma = rest.find(',');
                const std::string_view name = rest.substr(0, comma);
                if (!name.empty()) o.screens.emplace_back(name);
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        } else if (a == "--window") {
            const char* v = value(a);
            if (!v || !ParseWindow(v, o.windowWidth, o.windowHeight))
                return fail("--window needs a size like 540x960");
        } else {
            // Plain words without dashes end up here too, as no option takes its value from a
            // separate place on the line.
            return fail("unknown option " + std::string(a));
        }
    }
    // Worked out after the loop, so it does not matter where on the line --stage stood: a single
    // stage document turns the levels off.
    o.levels = o.stage.empty();
    return o;
}

} // namespace App
