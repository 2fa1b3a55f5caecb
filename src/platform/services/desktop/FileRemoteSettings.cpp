/*
 * Holds a map of remote values, answers typed lookups from it and refreshes it from a document
 * source. A request runs through Fetch, Take and Parse: Take decides whether the answer replaces
 * the values, saves them to the cache when they changed, and returns an Outcome that Announce
 * turns into events. Work for the queue goes through Post, which drops it once the service is
 * gone. The lookups give nothing for a missing key, and also warn when a value does not fit the
 * wanted type.
 */
#include "platform/services/desktop/FileRemoteSettings.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/desktop/FileDocumentSource.h"

#include <cmath>
#include <limits>

namespace Platform {

FileRemoteSettings::FileRemoteSettings(std::unique_ptr<IRemoteDocumentSource> source,
                                       MainThreadDispatcher& dispatcher, std::filesystem::path cacheFile)
    : _source(std::move(source)), _dispatcher(dispatcher), _cache(std::move(cacheFile), "remote settings"),
      _self(std::make_shared<FileRemoteSettings*>(this)) {
    // The cached values must be in place before the fetch: a failed read keeps them, Parse falls
    // back on them key by key, and Take compares against them.
    _values = _cache.Load();
    Fetch(true);
}

FileRemoteSettings::FileRemoteSettings(const std::filesystem::path& file, MainThreadDispatcher& dispatcher,
                                       std::filesystem::path cacheFile)
    : FileRemoteSettings(std::make_unique<FileDocumentSource>(file), dispatcher, std::move(cacheFile)) {}

// _self is the last member declared and so the first destroyed, which expires the weak copies
// before the other members go.
FileRemoteSettings::~FileRemoteSettings() = default;

std::filesystem::path FileRemoteSettings::DocumentPath(std::span<const std::string_view> args,
                                                       const std::filesystem::path& dataDir) {
    constexpr std::string_view option = "--remote-settings";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The first usable option wins. As the last argument it has no value to take and is passed
        // over.
        if (args[i] == option && i + 1 < args.size()) return std::filesystem::path(args[i + 1]);
        // The length test skips "--remote-settings=" with nothing after it. The option has 17
        // characters, so "--remote-settings=a.json" yields the text from position 18, "a.json".
        if (args[i].size() > option.size() + 1 && args[i].starts_with(option) &&
            args[i][option.size()] == '=')
            return std::filesystem::path(args[i].substr(option.size() + 1));
    }
    return dataDir / FILE_NAME;
}

void FileRemoteSettings::UpdateNow() {
    // Requests made before the answer arrives share it.
    if (_fetching) return;
    // Set now rather than when the queued Fetch runs, so that a second call before the queue
    // drains returns above.
    _fetching = true;
    Post([this] { Fetch(false); });
}

void FileRemoteSettings::Fetch(bool postAnnounce) {
    _fetching = true;
    std::weak_ptr<FileRemoteSettings*> alive = _self;
    // A file answers inside Fetch (the values are there from construction on), a server later, from
    // the queue. Either way the events come from the queue: the answer at construction is announced
    // on the first drain, later ones where they are taken in.
    _source->Fetch([this, alive, postAnnounce](RemoteDocument document) {
        // The answer may come after the service is destroyed, so this check has to precede any use
        // of a member.
        if (!alive.lock()) return;
        // Cleared before the events are raised, so that a Completed handler calling UpdateNow
        // starts a new request instead of being ignored.
        _fetching = false;
        const Outcome outcome = Take(std::move(document));
        // During construction nobody can have subscribed yet; queueing the events gives the owner
        // time to do so.
        if (postAnnounce)
            Post([this, outcome] { Announce(outcome); });
        else
            Announce(outcome);
    });
}

FileRemoteSettings::Outcome FileRemoteSettings::Take(RemoteDocument document) {
    Outcome outcome;
    outcome.responseCode = document.responseCode;
    switch (document.status) {
    case RemoteDocument::Status::Absent:
        // A definite answer, nothing to retry: there are no remote values, so the defaults apply.
        Log::Dev("remote settings: no document at " + _source->Name() + ", built-in defaults apply");
        outcome.fromServer = true;
        // With no values held there is nothing to clear, so only Completed is raised and the cache
        // is not written.
        if (!_values.empty()) {
            _values.clear();
            outcome.taken = true;
            outcome.changed = true;
            _cache.Save(_values);
        }
        // Forgetting the problem after a good answer lets the same one be reported again if it
        // returns.
        _lastProblem.clear();
        break;
    case RemoteDocument::Status::Failed:
        Report(_source->Name() + ": " + document.problem + "; keeping the previous values");
        break;
    case RemoteDocument::Status::NotModified:
        // The server confirms the values held.
        outcome.fromServer = true;
        _lastProblem.clear();
        break;
    case RemoteDocument::Status::Received:
        // An unusable document leaves fromServer false although the response code may be 200, and
        // the values held stay.
        if (auto values = Parse(document.text)) {
            outcome.fromServer = true;
            outcome.taken = true;
            // Compared before the move below replaces the old values. An identical document still
            // counts as taken, so Updated is raised, but the cache is not rewritten.
            outcome.changed = *values != _values;
            _values = std::move(*values);
            if (outcome.changed) _cache.Save(_values);
            _lastProblem.clear();
        }
        break;
    }
    _fromServer = outcome.fromServer;
    return outcome;
}

std::optional<FileRemoteSettings::Values> FileRemoteSettings::Parse(const std::string& text) {
    OrderedJson document;
    try {
        document = ParseJson(text, _source->Name());
    } catch (const JsonError& error) {
        Report(std::string(error.what()) + "; keeping the previous values");
        return std::nullopt;
    }
    if (!document.is_object()) {
        Report(_source->Name() + ": expected an object of key/value pairs; keeping the previous values");
        return std::nullopt;
    }
    Values values;
    // The result is built from this document's keys alone. With speed 3 and lives 5 held,
    // {"speed": null} gives speed 3 and no lives.
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean() || value.is_number() || value.is_string()) {
            values.insert_or_assign(key, value);
            continue;
        }
        Log::Warning("remote settings: " + _source->Name() + ": \"" + key + "\" holds " + value.type_name() +
                     ", not a number, boolean or text; keeping its previous value");
        // A key with no previous value is left out, so lookups treat it as missing.
        if (const auto previous = _values.find(key); previous != _values.end())
            values.insert_or_assign(key, previous->second);
    }
    return values;
}

void FileRemoteSettings::Report(const std::string& problem) {
    if (problem == _lastProblem) return;
    _lastProblem = problem;
    Log::Warning("remote settings: " + problem);
}

void FileRemoteSettings::Announce(const Outcome& outcome) {
    // Updated comes first, so Completed handlers run after the Updated handlers have seen the new
    // values.
    if (outcome.taken) _onUpdated.Raise();
    _onCompleted.Raise(outcome.fromServer, outcome.changed, outcome.responseCode);
}

void FileRemoteSettings::Post(std::function<void()> action) {
    // Actions capture a bare `this`; the weak copy is tested when the action runs, not when it is
    // queued.
    std::weak_ptr<FileRemoteSettings*> alive = _self;
    _dispatcher.Enqueue([alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

// The pointer leads into _values, so it must not be kept across a Take, which may clear or replace
// them.
const OrderedJson* FileRemoteSettings::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void FileRemoteSettings::WrongKind(std::string_view key, const OrderedJson& value,
                                   std::string_view wanted) const {
    // Unlike Report, this does not remember what it said: each lookup of the misfit value warns
    // again.
    Log::Warning("remote settings: " + _source->Name() + ": \"" + std::string(key) + "\" holds " +
                 DumpCompact(value) + ", not " + std::string(wanted) + "; the value is not used");
}

// True for a held value of whatever kind, so a typed lookup of the same key can still give
// nothing.
bool FileRemoteSettings::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<std::int32_t> FileRemoteSettings::FindInt(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (value == nullptr) return std::nullopt;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Unsigned numbers also count as integers, so they are tested first. 3000000000 is above
    // 2147483647, falls out of the branches and ends in WrongKind.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(high)) return static_cast<std::int32_t>(number);
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= low && number <= high) return static_cast<std::int32_t>(number);
    } else if (value->is_number_float()) {
        // 120.0 or 1e3 is still a whole number.
        const double number = value->get<double>();
        // 1e3 passes as 1000, while 1.5 differs from its truncation 1 and is refused rather than
        // rounded. The range test must precede the cast, which is undefined for a double outside
        // int.
        if (std::isfinite(number) && std::trunc(number) == number && number >= low && number <= high)
            return static_cast<std::int32_t>(number);
    }
    WrongKind(key, *value, "an int");
    return std::nullopt;
}

std::optional<float> FileRemoteSettings::FindFloat(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (value == nullptr) return std::nullopt;
    // Whole numbers are accepted too; a number that NarrowToFloat refuses is warned about like a
    // wrong kind.
    if (value->is_number())
        if (const auto number = NarrowToFloat(value->get<double>())) return number;
    WrongKind(key, *value, "a float");
    return std::nullopt;
}

std::optional<bool> FileRemoteSettings::FindBool(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (value == nullptr) return std::nullopt;
    // Numbers are not converted: 1 or 0 is warned about and gives nothing.
    if (value->is_boolean()) return value->get<bool>();
    WrongKind(key, *value, "a boolean");
    return std::nullopt;
}

std::optional<std::string> FileRemoteSettings::FindString(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    WrongKind(key, *value, "a text");
    return std::nullopt;
}

} // namespace Platform
