/*
 * Appends reports as JSON lines to a file while the service is activated and sending is on.
 * ReportEvent builds the line, opens the file when it is not open yet and flushes. Trouble in
 * opening or writing goes to Fail, which warns once and closes the stream, so the next report
 * tries to open it again.
 */
#include "platform/services/desktop/FileEventAnalytics.h"

#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/IWallClock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Platform {
namespace {

// ISO 8601 with milliseconds, e.g. "2026-12-23T07:30:39.125Z".
std::string IsoUtc(const DateTime& t) {
    char text[32];
    // The total milliseconds modulo 1000 leave the fraction of the second: 39.125 s gives 125.
    const auto millis = static_cast<int>(t.TicksValue() / DateTime::TICKS_PER_MILLISECOND % 1000);
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second(), millis);
    return text;
}

} // namespace

FileEventAnalytics::FileEventAnalytics(std::filesystem::path file, const IWallClock& clock)
    : _file(std::move(file)), _clock(clock) {}

void FileEventAnalytics::Activate(std::string_view) {
    // The file needs no key; activation only starts the service with statistics sending off.
    if (_activated) return;
    _activated = true;
    // The first activation resets this, so sending has to be switched on after it; a repeated
    // activation returns above and leaves the setting alone.
    _sending = false;
}

bool FileEventAnalytics::Open() {
    if (_out.is_open()) return true;
    std::error_code error;
    // The error goes unread, since a folder that could not be made shows up as a failed open
    // below.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), error);
    _out.open(_file, std::ios::out | std::ios::app | std::ios::binary);
    if (!_out.is_open()) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

void FileEventAnalytics::Fail(std::string_view what) {
    if (!_warned)
        Log::Warning("analytics: cannot write " + _file.string() + " (" + std::string(what) +
                     "); events are not recorded");
    _warned = true;
    _out.close();
    _out.clear();
}

void FileEventAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (!_activated || !_sending) return;
    OrderedJson line = OrderedJson::object();
    line["name"] = std::string(name);
    OrderedJson params = OrderedJson::object();
    for (const auto& [key, value] : parameters) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            params[key] = *i;
        else if (const auto* d = std::get_if<double>(&value))
            params[key] = *d;
        else
            params[key] = std::get<std::string>(value);
    }
    line["parameters"] = std::move(params);
    line["time"] = IsoUtc(_clock.NowUtc());
    if (!Open()) return;
    _out << DumpCompact(line) << '\n';
    // A buffered write may fail only at the flush, so the stream is tested after it.
    _out.flush();
    if (!_out) Fail("write failed");
}

} // namespace Platform
