/*
 * Holds remote settings in two stages: a fetch parks the parsed document in _fetched, and Activate
 * moves it into _active, the one set the getters read. So a finished fetch changes no value the
 * game sees until Activate is called. The constructor fills _active from the cache file, and
 * Activate writes that file again when the values differ. The getters convert between kinds where
 * nothing is lost in meaning, and give nullopt for an absent key or an unusable value.
 */
#include "platform/services/desktop/DocumentRemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Platform {

namespace {
// Null, arrays and nested objects fail this test, so document fields of those kinds are left out
// and read as absent.
bool Scalar(const OrderedJson& value) {
    return value.is_number() || value.is_boolean() || value.is_string();
}
} // namespace

DocumentRemoteConfig::DocumentRemoteConfig(std::unique_ptr<IRemoteDocumentSource> source,
                                           std::filesystem::path cacheFile)
    : _source(std::move(source)), _cache(std::move(cacheFile), "remote config"),
      _self(std::make_shared<DocumentRemoteConfig*>(this)) {
    _active = _cache.Load();
}

DocumentRemoteConfig::~DocumentRemoteConfig() = default;

// A call made while a fetch is running gets that fetch's task, so the source sees one request at a
// time.
Task<bool> DocumentRemoteConfig::FetchAsync(double) {
    // Every fetch asks the source: the game only ever passes an expiry of 0.
    if (_running) return _running->GetTask();
    // Both the completion source and the task are taken before the source is asked: a source that
    // answers within Fetch would already have reset _running.
    _running.emplace();
    Task<bool> task = _running->GetTask();
    std::weak_ptr<DocumentRemoteConfig*> alive = _self;
    _source->Fetch([this, alive](RemoteDocument document) {
        // The answer may come after this object is gone; the expired weak pointer then stops it
        // before any member is touched.
        if (!alive.lock()) return;
        const bool fetched = Take(std::move(document));
        // The completion source is moved out and _running emptied before the result is set, so
        // code resumed by the result can start a new fetch instead of joining the finished one.
        TaskCompletionSource<bool> done = std::move(*_running);
        _running.reset();
        done.SetResult(fetched);
    });
    return task;
}

bool DocumentRemoteConfig::Take(RemoteDocument document) {
    switch (document.status) {
    case RemoteDocument::Status::Failed:
        Report(_source->Name() + ": " + document.problem + "; keeping the previous values");
        return false;
    // No document is a valid answer: it stands for an empty set, and activating it removes the
    // values held so far.
    case RemoteDocument::Status::Absent:
        _fetched = Values{};
        break;
    // A copy of the active values makes the fetch succeed while Activate finds no difference and
    // returns false.
    case RemoteDocument::Status::NotModified:
        _fetched = _active;
        break;
    case RemoteDocument::Status::Received: {
        OrderedJson parsed;
        try {
            parsed = ParseJson(document.text, _source->Name());
        } catch (const JsonError& error) {
            Report(std::string(error.what()) + "; keeping the previous values");
            return false;
        }
        if (!parsed.is_object()) {
            Report(_source->Name() + ": expected an object of fields; keeping the previous values");
            return false;
        }
        Values values;
        for (const auto& [key, value] : parsed.items())
            if (Scalar(value)) values.insert_or_assign(key, value);
        _fetched = std::move(values);
        break;
    }
    }
    // A success forgets the last fault, so the same fault is logged again if it returns later.
    _lastProblem.clear();
    return true;
}

// True means the values really changed. Each fetched set is used up here, so a second call without
// a new fetch returns false.
bool DocumentRemoteConfig::Activate() {
    if (!_fetched) return false;
    const bool changed = *_fetched != _active;
    _active = std::move(*_fetched);
    _fetched.reset();
    if (changed) {
        // New values may be of the right kind now, or wrong in another way, so each key may warn
        // once more.
        _warned.clear();
        _cache.Save(_active);
    }
    return changed;
}

void DocumentRemoteConfig::Report(const std::string& problem) {
    if (problem == _lastProblem) return;
    _lastProblem = problem;
    Log::Warning("remote config: " + problem);
}

std::vector<std::string> DocumentRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_active.size());
    for (const auto& [key, value] : _active)
        keys.push_back(key);
    return keys;
}

const OrderedJson* DocumentRemoteConfig::Find(std::string_view key) const {
    const auto it = _active.find(key);
    return it == _active.end() ? nullptr : &it->second;
}

// Warns once per key until changed values are activated, whichever getter asked; the getters can
// therefore be called every frame without flooding the log.
void DocumentRemoteConfig::WrongKind(std::string_view key, const OrderedJson& value,
                                     std::string_view wanted) const {
    if (!_warned.emplace(key).second) return;
    Log::Warning("remote config: " + _source->Name() + ": \"" + std::string(key) + "\" holds " +
                 DumpCompact(value).substr(0, 80) + ", not " + std::string(wanted) +
                 "; the field keeps its value");
}

std::optional<std::string> DocumentRemoteConfig::GetString(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_boolean()) return value->get<bool>() ? "true" : "false";
    return DumpCompact(*value);
}

std::optional<std::int64_t> DocumentRemoteConfig::GetLong(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (!value) return std::nullopt;
    // The unsigned test comes first because the JSON library's is_number_integer is true for
    // unsigned numbers too. One above the int64 maximum falls through to the warning instead of
    // turning negative.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    } else if (value->is_number_float()) {
        const double number = value->get<double>();
        // 3.0 is taken as 3 and 3.5 is refused. The bound lies just under 2^53, up to which a
        // double holds every whole number exactly.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return static_cast<std::int64_t>(number);
    } else if (value->is_string()) {
        const std::string text = value->get<std::string>();
        std::int64_t number = 0;
        // The whole text has to be the number: "42" gives 42, while "42x" stops before the end and
        // is refused, as is a number too large for int64.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
    }
    WrongKind(key, *value, "a whole number");
    return std::nullopt;
}

std::optional<double> DocumentRemoteConfig::GetDouble(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        double number = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars also accepts "inf" and "nan", which the finite check turns away.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(number))
            return number;
    }
    WrongKind(key, *value, "a number");
    return std::nullopt;
}

std::optional<bool> DocumentRemoteConfig::GetBool(std::string_view key) const {
    const OrderedJson* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    // Only the whole numbers 0 and 1 count as booleans; 2 or 1.0 ends in the warning.
    if (value->is_number_integer() || value->is_number_unsigned()) {
        const auto number = value->get<std::int64_t>();
        if (number == 0 || number == 1) return number == 1;
    }
    // Case is ignored, so "TRUE" works, but the text "1" does not.
    if (value->is_string()) {
        std::string text = value->get<std::string>();
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    WrongKind(key, *value, "a boolean");
    return std::nullopt;
}

} // namespace Platform
