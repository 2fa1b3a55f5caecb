/*
 * Turns a JSON language file into a table of texts looked up by key. Load reads the file and hands
 * it to Parse, which gives up with nullopt when the document or its "texts" cannot be used, and
 * otherwise warns and goes on. The table owns copies of its strings, so the parsed document can go
 * once Parse returns.
 */
#include "platform/services/LocalisationTable.h"

#include "platform/json/JsonRecord.h"

#include <fstream>
#include <sstream>

namespace Platform {

std::optional<LocalisationTable> LocalisationTable::Load(const std::filesystem::path& file,
                                                         const Warn& warn) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        warn(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The stem is the fallback name: "english.json" gives "english". An empty file reaches Parse
    // as empty text.
    return Parse(text.str(), file.string(), file.stem().string(), warn);
}

std::optional<LocalisationTable> LocalisationTable::Parse(std::string_view text, std::string_view source,
                                                          std::string_view fallbackName, const Warn& warn) {
    const std::string where(source);
    OrderedJson root;
    try {
        root = ParseJson(text, source);
    } catch (const JsonError& e) {
        warn(where + ": not a valid JSON document (" + e.Problem() + ")");
        return std::nullopt;
    }
    if (!root.is_object()) {
        warn(where + ": the document is not an object");
        return std::nullopt;
    }
    const auto texts = root.find("texts");
    if (texts == root.end() || !texts->is_object()) {
        warn(where + ": member \"texts\" is missing or not an object");
        return std::nullopt;
    }

    LocalisationTable table;
    // An empty name counts as missing too and takes the fallback.
    if (const auto language = root.find("language");
        language != root.end() && language->is_string() && !language->get_ref<const std::string&>().empty()) {
        table._language = language->get<std::string>();
    } else {
        table._language = fallbackName;
        warn(where + ": member \"language\" is missing or not a text; named \"" + table._language +
             "\" after the file");
    }
    if (const auto code = root.find("code"); code != root.end() && code->is_string()) {
        table._code = code->get<std::string>();
    } else {
        warn(where + ": member \"code\" is missing or not a text; the table is never the device's language");
    }
    for (const auto& [key, value] : texts->items()) {
        if (!value.is_string()) {
            warn(where + ": texts." + key + " is not a text; skipped");
            continue;
        }
        // A key goes into _keys only when the map took it, so both hold the same keys and a
        // repeated key keeps its first text.
        if (table._texts.emplace(key, value.get<std::string>()).second) table._keys.push_back(key);
    }
    return table;
}

const std::string* LocalisationTable::Find(std::string_view key) const {
    // The map's std::less<> compares the string_view directly, with no temporary string.
    const auto it = _texts.find(key);
    return it == _texts.end() ? nullptr : &it->second;
}

} // namespace Platform
