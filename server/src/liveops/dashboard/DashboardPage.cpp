/*
 * Renders the dashboard and the sign-in form as complete HTML pages, with styles inline and charts
 * as SVG. The dashboard turns each part of the store's data into a list of labels and a matching
 * list of values, hands both to SvgChart and wraps the drawing in a section. Small helpers escape
 * the plain text they are given, while finished markup passes through them unchanged. Nothing is
 * kept between calls, so a page depends just on its arguments.
 */
#include "liveops/dashboard/DashboardPage.h"

#include "liveops/dashboard/SvgChart.h"

#include <cstdio>
#include <ctime>

namespace LiveOps::Dashboard {
namespace {

constexpr const char* Style = R"(
body { margin: 0; background: #f4f6fa; color: #2b3240; font-family: "DejaVu Sans", Verdana, sans-serif; }
header { background: #1f2a44; color: #fff; padding: 18px 32px; }
header h1 { margin: 0; font-size: 22px; font-weight: 600; }
header p { margin: 4px 0 0; font-size: 13px; color: #b8c2d8; }
main { padding: 20px 32px 40px; display: grid; grid-template-columns: repeat(auto-fill, minmax(540px, 1fr)); gap: 20px; }
.figures { grid-column: 1 / -1; display: flex; gap: 16px; flex-wrap: wrap; }
.figure { background: #fff; border-radius: 8px; padding: 14px 20px; min-width: 150px; box-shadow: 0 1px 2px rgba(0,0,0,.08); }
.figure b { display: block; font-size: 26px; color: #1f2a44; }
.figure span { font-size: 12px; color: #5b6475; text-transform: uppercase; letter-spacing: .04em; }
section { background: #fff; border-radius: 8px; padding: 16px 20px; box-shadow: 0 1px 2px rgba(0,0,0,.08); }
section h2 { margin: 0 0 2px; font-size: 16px; }
section p { margin: 0 0 10px; font-size: 12px; color: #5b6475; }
form { background: #fff; max-width: 360px; margin: 80px auto; padding: 24px; border-radius: 8px; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
input[type=password] { width: 100%; box-sizing: border-box; padding: 8px; margin: 8px 0 14px; font-size: 14px; }
button { background: #1f2a44; color: #fff; border: 0; border-radius: 4px; padding: 8px 18px; font-size: 14px; }
.error { color: #b3261e; font-size: 13px; }
)";

// Takes days since 1970-01-01 and formats them in UTC, so the server's time zone cannot shift the
// date: 0 gives "Jan 01" and 31 gives "Feb 01". The year is not shown.
std::string Day(std::int64_t day) {
    const std::time_t seconds = static_cast<std::time_t>(day) * 86400;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%b %d", &utc);
    return text;
}

std::string Figure(const std::string& value, const std::string& label) {
    return "<div class=\"figure\"><b>" + Escape(value) + "</b><span>" + Escape(label) + "</span></div>";
}

// `chart` goes in as markup, so its maker must have escaped any text in it; the title and note are
// plain text and are escaped here.
std::string Section(const std::string& title, const std::string& note, const std::string& chart) {
    return "<section><h2>" + Escape(title) + "</h2><p>" + Escape(note) + "</p>" + chart + "</section>";
}

// `body` is markup as well and must arrive escaped. The charset line matters because the pages
// hold UTF-8 characters such as the middle dot.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + Escape(title) +
           "</title><style>" + Style + "</style></head><body>" + body + "</body></html>";
}

} // namespace

std::string RenderDashboard(const Store::DashboardData& data, const std::string& storeKind,
                            const std::string& experiment) {
    // Adds up the daily figures, so the total covers the days present in `data` and no others.
    std::int64_t sessions = 0;
    for (const auto& day : data.days)
        sessions += day.sessions;
    // Takes the last entry, which relies on the days being in ascending order; without days the
    // figure is 0.
    const std::int64_t latestPlayers = data.days.empty() ? 0 : data.days.back().players;

    std::string body = "<header><h1>Krevolt live-ops</h1><p>Experiment " + Escape(experiment) + " · store " +
                       Escape(storeKind) + " · days in UTC by the devices' clocks</p></header><main>";
    // The highest level is likewise read from the last entry of `levels`, so that list must ascend
    // too.
    body +=
        "<div class=\"figures\">" + Figure(std::to_string(data.counts.devices), "players") +
        Figure(std::to_string(sessions), "sessions") + Figure(std::to_string(data.counts.events), "events") +
        Figure(std::to_string(latestPlayers), "players on the last day") +
        Figure(std::to_string(data.levels.empty() ? 0 : data.levels.back().level), "highest level reached") +
        "</div>";

    // Labels and values are matched by index, so each pass of the loop must add one to every list.
    std::vector<std::string> days;
    // The order matters when these are passed on: Lines draws its first series as bars and later
    // ones as lines.
    SvgChart::Series players{"players", "#9db8e8", {}}, sessionSeries{"sessions", "#f29d38", {}};
    for (const auto& day : data.days) {
        days.push_back(Day(day.day));
        players.values.push_back(static_cast<double>(day.players));
        sessionSeries.values.push_back(static_cast<double>(day.sessions));
    }
    body += Section("Players and sessions per day",
                    "Distinct devices (bars) and sessions (line) that sent events on each day.",
                    SvgChart::Lines(days, {players, sessionSeries}));

    std::vector<std::string> levels;
    // Both charts share the labels in `levels`, so one loop fills the two series together.
    SvgChart::Series funnel{"players", "#2f9e76", {}}, lossRate{"loss rate", "#d9534f", {}};
    for (const auto& level : data.levels) {
        levels.push_back(std::to_string(level.level));
        funnel.values.push_back(static_cast<double>(level.players));
        // With 3 losses and 1 win the rate is 3 / 4 = 0.75, shown as 75%. The -1 for no outcomes
        // is below any real rate, and Bars takes a negative value as no data.
        const auto outcomes = level.wins + level.losses;
        // A level nobody finished or lost yet has no rate (drawn as n/a), not a rate of 0.
        lossRate.values.push_back(
            outcomes > 0 ? static_cast<double>(level.losses) / static_cast<double>(outcomes) : -1);
    }
    body += Section("Level funnel",
                    "Players who reached each level (their highest reported level is this one or later).",
                    SvgChart::Bars(levels, funnel, "count"));
    body += Section("Loss rate per level",
                    "Lost stages (Game_over) out of lost stages and won levels (Level_End), per level.",
                    SvgChart::Bars(levels, lossRate, "percent"));

    std::vector<std::string> groups;
    SvgChart::Series share{"share", "#7b5cc4", {}};
    for (const auto& [group, count] : data.groups) {
        // The label carries the count because the bar shows just the share: 30 of 120 players in
        // group B gives "B (30)" and 0.25, shown as 25%. Without devices the share is 0, which
        // avoids a division by zero.
        groups.push_back(group + " (" + std::to_string(count) + ")");
        share.values.push_back(data.counts.devices > 0
                                   ? static_cast<double>(count) / static_cast<double>(data.counts.devices)
                                   : 0);
    }
    body += Section("A/B groups", "Share of players in each group (the group of their latest batch).",
                    SvgChart::HorizontalBars(groups, share, "percent"));

    // The rows keep the order in which the store's data lists the names.
    std::vector<std::string> names;
    SvgChart::Series counts{"events", "#3366cc", {}};
    for (const auto& [name, count] : data.counts.byName) {
        names.push_back(name);
        counts.values.push_back(static_cast<double>(count));
    }
    body += Section("Events per name", "Every stored event, by name.",
                    SvgChart::HorizontalBars(names, counts, "count"));
    body += "</main>";
    return Page("Krevolt live-ops", body);
}

// The form posts one field, "token". After a failed try the page comes back with a fixed message,
// and the text that was entered is not repeated in it.
std::string RenderLogin(bool failed) {
    std::string body =
        "<header><h1>Krevolt live-ops</h1><p>Admin</p></header>"
        "<form method=\"post\" action=\"/v1/admin/login\"><label for=\"token\">Admin token</label>"
        "<input type=\"password\" id=\"token\" name=\"token\" autocomplete=\"current-password\" required>";
    // Added while the form is still open, so the message stands between the input and the button.
    if (failed) body += "<p class=\"error\">That token is not right.</p>";
    body += "<button type=\"submit\">Open the dashboard</button></form>";
    return Page("Krevolt live-ops: sign in", body);
}

} // namespace LiveOps::Dashboard
