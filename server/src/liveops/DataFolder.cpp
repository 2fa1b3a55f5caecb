/*
 * Turns a folder of JSON files into one finished DataFolder; a mistake in a file throws
 * std::invalid_argument with that file's path at the front of its text. Load reads the settings,
 * then the groups, then the geo, ad and consent tables, and last the two remote documents, which
 * need the groups because PerGroup prepares one answer for each of them. Serialising and hashing
 * happen here, once per load, so a request only picks a ready Document.
 */
#include "liveops/DataFolder.h"

#include "liveops/Etag.h"
#include "liveops/RequestRules.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace LiveOps {
namespace {

using nlohmann::json;

// Data files are small; anything larger is a mistake.
constexpr std::uintmax_t MAX_FILE_BYTES = 4 * 1024 * 1024;

// The size is asked before anything is read, so an oversized file is not pulled into memory. A
// parse error becomes std::invalid_argument, the type the catch blocks in Load expect; a file that
// cannot be opened yields empty text and ends as "not JSON".
json ReadJson(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw std::invalid_argument(file.string() + ": cannot read it: " + error.message());
    if (size > MAX_FILE_BYTES) throw std::invalid_argument(file.string() + ": larger than 4 MiB");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& parseError) { // a syntax error, or a number too large for a double
        throw std::invalid_argument(file.string() + ": not JSON: " + parseError.what());
    }
}

// Being [[noreturn]], a call ends the caller's path: ReadSettings can dereference range right
// after its `if (!range) Wrong(...)`.
[[noreturn]] void Wrong(const std::filesystem::path& file, const std::string& what) {
    throw std::invalid_argument(file.string() + ": " + what);
}

// A missing key gives the fallback unchecked. A key that is present has to be valid, so null or a
// number in quotes is refused and does not fall back. The result is finite and 0 or more, provided
// the fallback is.
double Number(const json& object, const char* key, double fallback, const std::filesystem::path& file,
              const std::string& where) {
    if (!object.contains(key)) return fallback;
    const json& value = object[key];
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
        Wrong(file, where + "\"" + key + "\" must be a number of 0 or more");
    return value.get<double>();
}

// A flat object of values: numbers, booleans and texts under keys of 1 to 64 bytes.
void CheckValues(const json& values, const std::filesystem::path& file, const std::string& where) {
    if (!values.is_object()) Wrong(file, where + " must be an object");
    for (const auto& [key, value] : values.items()) {
        if (key.empty() || key.size() > 64)
            Wrong(file, where + ": key \"" + key + "\" must be 1 to 64 bytes");
        if (!(value.is_number() || value.is_boolean() || value.is_string()))
            Wrong(file, where + ".\"" + key + "\" must be a number, a boolean or a text");
        if (value.is_number_float() && !std::isfinite(value.get<double>()))
            Wrong(file, where + ".\"" + key + "\" is not a finite number");
    }
}

// The base object with the group's variant laid over it and `groupKey` set to the group, as the answer
// {"group": ..., member: {...}}.
std::map<std::string, Document> PerGroup(const json& document, const char* member, const char* groupKey,
                                         const AbAssignment& groups, const std::filesystem::path& file) {
    if (!document.is_object() || !document.contains(member))
        Wrong(file, std::string("needs an object \"") + member + "\"");
    CheckValues(document[member], file, member);
    // The group names are gathered first so that a misspelt variant stops the load; otherwise its
    // values would be ignored without a word.
    std::set<std::string> known;
    for (const auto& group : groups.Groups())
        known.insert(group.name);
    if (document.contains("variants")) {
        if (!document["variants"].is_object()) Wrong(file, "\"variants\" must be an object of groups");
        for (const auto& [group, values] : document["variants"].items()) {
            if (!known.contains(group))
                Wrong(file, "a variant for \"" + group + "\", which is no group of ab-groups.json");
            CheckValues(values, file, "variants." + group);
        }
    }
    std::map<std::string, Document> answers;
    // The loop runs over the groups and not over the variants, so a group without a variant still
    // gets an answer, and RemoteSettingsFor and RemoteConfigFor find it with at().
    for (const auto& group : groups.Groups()) {
        json values = document[member];
        // The overlay replaces whole values by key and cannot remove one: base {"a": 1, "b": 2}
        // with variant {"b": 3, "c": 4} gives {"a": 1, "b": 3, "c": 4}.
        if (document.contains("variants") && document["variants"].contains(group.name))
            for (const auto& [key, value] : document["variants"][group.name].items())
                values[key] = value;
        // Written last, so the real group name wins over a value the file gives under the same
        // key.
        values[groupKey] = group.name;
        json answer = json::object();
        answer["group"] = group.name;
        answer[member] = std::move(values);
        Document prepared;
        prepared.body = answer.dump();
        // The tag is taken from the exact bytes sent. nlohmann::json keeps object keys sorted, so
        // reordering keys in the file leaves the body and its tag as they were.
        prepared.etag = Etag(prepared.body);
        answers.emplace(group.name, std::move(prepared));
    }
    return answers;
}

// Starts from the defaults in ServerSettings and replaces only what the file names; keys it does
// not know are passed over without an error.
ServerSettings ReadSettings(const std::filesystem::path& file) {
    const json document = ReadJson(file);
    if (!document.is_object()) Wrong(file, "expected an object");
    ServerSettings settings;
    if (document.contains("trusted_proxies")) {
        if (!document["trusted_proxies"].is_array())
            Wrong(file, "\"trusted_proxies\" must be an array of address ranges");
        std::vector<IpRange> ranges;
        for (const auto& entry : document["trusted_proxies"]) {
            const auto range = entry.is_string() ? IpRange::Parse(entry.get<std::string>()) : std::nullopt;
            if (!range) Wrong(file, "\"trusted_proxies\": " + entry.dump() + " is no address range");
            ranges.push_back(*range);
        }
        settings.trustedProxies = TrustedProxies(std::move(ranges));
    }
    // An absent section reads as an empty object, so the Number calls below fall back to their
    // defaults without a case of their own; a section of another type is refused.
    const auto section = [&](const json& parent, const char* name) -> json {
        if (!parent.contains(name)) return json::object();
        if (!parent[name].is_object()) Wrong(file, std::string("\"") + name + "\" must be an object");
        return parent[name];
    };
    const json rate = section(document, "rate_limit");
    for (const auto& [name, target] :
         {std::pair{"device", &settings.deviceRate}, std::pair{"address", &settings.addressRate}}) {
        const json limit = section(rate, name);
        const std::string where = std::string("rate_limit.") + name + ".";
        target->perSecond = Number(limit, "per_second", target->perSecond, file, where);
        // A burst under 1 is raised, not refused: 0.5 becomes 1.0, while per_second may be 0.
        target->burst = std::max(1.0, Number(limit, "burst", target->burst, file, where));
    }
    const json limits = section(document, "limits");
    // Counts pass through double, which holds the defaults exactly (512 * 1024 = 524288), and the
    // cast drops fractions: 200.9 becomes 200.
    settings.maxBodyBytes = static_cast<std::size_t>(
        Number(limits, "max_body_bytes", static_cast<double>(settings.maxBodyBytes), file, "limits."));
    settings.maxEventsPerBatch = static_cast<std::size_t>(Number(
        limits, "max_events_per_batch", static_cast<double>(settings.maxEventsPerBatch), file, "limits."));
    const json http = section(document, "http");
    settings.httpThreads = static_cast<std::size_t>(
        Number(http, "threads", static_cast<double>(settings.httpThreads), file, "http."));
    settings.keepAliveSeconds =
        static_cast<int>(Number(http, "keep_alive_seconds", settings.keepAliveSeconds, file, "http."));
    settings.keepAliveMaxRequests = static_cast<std::size_t>(Number(
        http, "keep_alive_max_requests", static_cast<double>(settings.keepAliveMaxRequests), file, "http."));
    const json ingest = section(document, "ingest");
    settings.ingestMaxGroup = static_cast<std::size_t>(
        Number(ingest, "max_group", static_cast<double>(settings.ingestMaxGroup), file, "ingest."));
    settings.ingestMaxWaiting = static_cast<std::size_t>(
        Number(ingest, "max_waiting", static_cast<double>(settings.ingestMaxWaiting), file, "ingest."));
    settings.ingestTimeoutMs =
        static_cast<int>(Number(ingest, "timeout_ms", settings.ingestTimeoutMs, file, "ingest."));
    // Tested after the casts, so a max_group of 0.5 has already become 0 and is refused here.
    if (settings.maxBodyBytes < 1024 || settings.maxEventsPerBatch < 1 || settings.httpThreads < 2 ||
        settings.ingestMaxGroup < 1 || settings.ingestMaxWaiting < 1 || settings.ingestTimeoutMs < 1)
        Wrong(file, "a limit is too small to serve (max_body_bytes >= 1024, counts and threads >= 1)");
    return settings;
}

} // namespace

// Works on an object nobody else sees until the return, so a throw half way leaves the caller with
// nothing to undo; LiveOpsServer::Reload relies on this to keep serving the previous data.
std::shared_ptr<const DataFolder> DataFolder::Load(const std::filesystem::path& folder) {
    auto data = std::make_shared<DataFolder>();
    data->_settings = ReadSettings(folder / "settings.json");

    const auto groupsFile = folder / "ab-groups.json";
    const json groups = ReadJson(groupsFile);
    if (!groups.is_object() || !groups.contains("experiment") || !groups["experiment"].is_string() ||
        !groups.contains("groups") || !groups["groups"].is_array())
        Wrong(groupsFile, "needs a text \"experiment\" and an array \"groups\"");
    std::vector<AbAssignment::Group> list;
    std::set<std::string> names;
    for (const auto& group : groups["groups"]) {
        if (!group.is_object() || !group.contains("name") || !group["name"].is_string() ||
            !group.contains("weight"))
            Wrong(groupsFile, "each group needs a \"name\" and a \"weight\"");
        const std::string name = group["name"].get<std::string>();
        if (!IsGroupName(name))
            Wrong(groupsFile, "group \"" + name + "\": names are 1 to 32 of A-Z a-z 0-9 _ -");
        // PerGroup keys its answers by name, so two groups of one name would share one answer.
        if (!names.insert(name).second) Wrong(groupsFile, "group \"" + name + "\" is listed twice");
        list.push_back({name, Number(group, "weight", 0, groupsFile, "group " + name + ": ")});
    }
    try {
        data->_groups =
            std::make_unique<AbAssignment>(groups["experiment"].get<std::string>(), std::move(list));
    } catch (const std::invalid_argument& error) {
        Wrong(groupsFile, error.what());
    }

    const auto geoFile = folder / "geo.json";
    // Errors come from two places: those of ReadJson already begin with the path, those of
    // GeoTable::FromJson do not. The prefix test keeps the path from appearing twice, so
    // "ranges[3]: ..." gains it and a "not JSON" message stays as it is.
    try {
        data->_geo = GeoTable::FromJson(ReadJson(geoFile));
    } catch (const std::invalid_argument& error) {
        const std::string what = error.what();
        throw std::invalid_argument(what.starts_with(geoFile.string()) ? what
                                                                       : geoFile.string() + ": " + what);
    }

    const auto adsFile = folder / "ads.json";
    // This file may be absent; when it exists, a mistake in it fails the whole load.
    if (std::filesystem::exists(adsFile)) {
        try {
            data->_adFills = AdFillTable::FromJson(ReadJson(adsFile));
        } catch (const std::invalid_argument& error) {
            const std::string what = error.what();
            throw std::invalid_argument(what.starts_with(adsFile.string()) ? what
                                                                           : adsFile.string() + ": " + what);
        }
    }

    const auto consentFile = folder / "consent-regions.json";
    try {
        data->_consent = ConsentRegions::FromJson(ReadJson(consentFile));
    } catch (const std::invalid_argument& error) {
        const std::string what = error.what();
        throw std::invalid_argument(
            what.starts_with(consentFile.string()) ? what : consentFile.string() + ": " + what);
    }

    const auto settingsFile = folder / "remote-settings.json";
    data->_remoteSettings =
        PerGroup(ReadJson(settingsFile), "values", "ab_test_group", *data->_groups, settingsFile);
    const auto configFile = folder / "remote-config.json";
    data->_remoteConfig =
        PerGroup(ReadJson(configFile), "fields", "ab_group_name", *data->_groups, configFile);
    return data;
}

} // namespace LiveOps
