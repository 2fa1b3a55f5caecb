/*
 * Loads one table per language from a folder and serves texts from the current table, then the
 * English one, then the key itself. The constructor does all the loading; later calls use bare
 * pointers into _tables, so that vector must not grow or be reordered once _english and _current
 * are set. DeviceLanguage only names a language; the texts change when SetLanguage is given that
 * name. Get passes the text it finds through Fill, which asks the registered sources for each
 * placeholder, while a missing key comes back unfilled.
 */
#include "platform/services/Localisation.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace Platform {
namespace {

std::optional<std::string> ReadProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, because a later change to the environment may overwrite the storage getenv
    // points to.
    return std::string(value);
}

// "ru_RU.UTF-8@euro" -> "ru_ru"; "pt-BR" -> "pt_br".
std::string NormaliseLocale(std::string_view locale) {
    // With neither mark present the search gives npos, and substr then keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string out;
    out.reserve(locale.size());
    for (char c : locale)
        out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view LanguagePart(std::string_view normalised) {
    return normalised.substr(0, normalised.find('_'));
}

// An empty name is refused, so "{}" stays in a text as written. The cast is needed because isalnum
// is undefined for a negative char, which a UTF-8 byte can be.
bool IsPlaceholderName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

} // namespace

Localisation::Localisation(const std::filesystem::path& folder, EnvironmentReader environment)
    : _environment(environment ? std::move(environment) : EnvironmentReader(ReadProcessEnvironment)) {
    LoadFolder(folder);
    _english = FindTable(FALLBACK_LANGUAGE);
    _current = _english;
    if (_english == nullptr)
        Log::Warning("localisation: no " + std::string(FALLBACK_LANGUAGE) + " table in " + folder.string() +
                     "; untranslated texts show their keys");
    ReportMissingTexts();
}

void Localisation::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
    }
    // An error part-way through the listing also ends here: the files collected so far are dropped
    // and no table is loaded.
    if (error) {
        Log::Warning("localisation: cannot read the folder " + folder.string() + " (" + error.message() +
                     ")");
        return;
    }
    // Directory order is unspecified; sorting fixes which of two tables for one language wins and
    // the order in which MatchLocale tries them.
    std::sort(files.begin(), files.end());

    const auto warn = [](const std::string& problem) { Log::Warning("localisation: " + problem); };
    for (const auto& file : files) {
        auto table = LocalisationTable::Load(file, warn);
        if (!table) continue;
        // The pointer is only tested for null and not kept, since the push_back below may move the
        // tables.
        if (FindTable(table->Language()) != nullptr) {
            warn(file.string() + ": a second table for " + table->Language() + "; ignored");
            continue;
        }
        _tables.push_back(std::move(*table));
    }
}

// Compares one way only: keys that another table has and English lacks are not reported.
void Localisation::ReportMissingTexts() const {
    if (_english == nullptr) return;
    for (const auto& table : _tables) {
        if (&table == _english) continue;
        std::string missing;
        for (const auto& key : _english->Keys())
            if (table.Find(key) == nullptr) missing += (missing.empty() ? "" : ", ") + key;
        if (!missing.empty())
            Log::Dev("localisation: " + table.Language() + " lacks " + missing +
                     "; English is shown instead");
    }
}

const LocalisationTable* Localisation::FindTable(std::string_view language) const {
    for (const auto& table : _tables)
        if (table.Language() == language) return &table;
    return nullptr;
}

const LocalisationTable* Localisation::MatchLocale(std::string_view locale) const {
    const std::string wanted = NormaliseLocale(locale);
    // A view into `wanted`, which must stay alive and unchanged through the loops below.
    const std::string_view language = LanguagePart(wanted);
    if (language.empty()) return nullptr;
    // Closest match first: "pt_br" to a "pt_BR" table, then to a "pt" table, then to any "pt_*" table.
    for (const auto& table : _tables)
        if (!table.Code().empty() && NormaliseLocale(table.Code()) == wanted) return &table;
    for (const auto& table : _tables)
        if (!table.Code().empty() && NormaliseLocale(table.Code()) == language) return &table;
    for (const auto& table : _tables)
        if (!table.Code().empty() && LanguagePart(NormaliseLocale(table.Code())) == language) return &table;
    return nullptr;
}

std::string Localisation::DeviceLanguage() const {
    std::string locale;
    // A variable set to an empty text counts as unset, and the next one is asked.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = _environment(variable); value && !value->empty()) {
            locale = *value;
            break;
        }
    }
    // Normalised before the test so that "C.UTF-8" also counts as "c".
    const std::string normalised = NormaliseLocale(locale);
    if (normalised.empty() || normalised == "c" || normalised == "posix")
        return std::string(FALLBACK_LANGUAGE);

    if (auto list = _environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(':'));
            // Drops the entry and its colon. For "ru:en" the first pass removes 3 characters and
            // leaves "en"; the second would remove 3 of 2, which min limits to 2, as remove_prefix
            // must not go past the end.
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            if (const auto* table = MatchLocale(entry)) return table->Language();
        }
    }
    if (const auto* table = MatchLocale(locale)) return table->Language();
    return std::string(FALLBACK_LANGUAGE);
}

void Localisation::SetLanguage(std::string_view name) {
    const LocalisationTable* table = FindTable(name);
    _current = table != nullptr ? table : _english;
    _currentName = table != nullptr ? table->Language() : std::string(FALLBACK_LANGUAGE);
    // Raised last, so that a listener fetching its text again already reads the new table and
    // name. It is raised even when the language stays the same.
    _onLocalize.Raise();
}

std::string Localisation::Get(std::string_view key) const {
    const std::string* text = _current != nullptr ? _current->Find(key) : nullptr;
    if (text == nullptr && _english != nullptr) text = _english->Find(key);
    if (text == nullptr) return std::string(key);
    return Fill(*text);
}

// One pass from left to right: a filled-in value is not searched for placeholders itself. "Lv
// {LEVEL}!" with the answer "7" has its braces at 3 and 9, so "Lv 7" is written and pos becomes
// 10; no brace follows, and the tail adds "!".
std::string Localisation::Fill(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        // Without an opening brace npos is passed on as is; npos + 1 would wrap to 0 and search
        // from the start.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        std::optional<std::string> value = IsPlaceholderName(name) ? AskSources(name) : std::nullopt;
        if (value) {
            out.append(text.substr(pos, open - pos));
            out += *value;
            pos = close + 1;
        } else {
            // Not a placeholder anyone answers: keep the brace and look for the next one after it.
            out.append(text.substr(pos, open + 1 - pos));
            // Moving one character on finds a name inside doubled braces: "{{LEVEL}}" first gives
            // the refused name "{LEVEL", then LEVEL, and ends as "{7}" for the answer "7".
            pos = open + 1;
        }
    }
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

std::optional<std::string> Localisation::AskSources(std::string_view name) const {
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        // The local copy keeps the callable alive if it unregisters itself while running; the
        // index stays usable where a change to the vector would invalidate an iterator.
        const std::shared_ptr<ParameterSource> source = _sources[i].second;
        if (auto value = (*source)(name)) return value;
    }
    return std::nullopt;
}

ILocalisation::ParameterSourceId Localisation::RegisterParameterSource(ParameterSource source) {
    const ParameterSourceId id = ++_lastSourceId;
    // An empty source is not stored, as calling it would throw; its id is still used up, and
    // unregistering that id does nothing.
    if (source) _sources.emplace_back(id, std::make_shared<ParameterSource>(std::move(source)));
    return id;
}

void Localisation::UnregisterParameterSource(ParameterSourceId id) {
    std::erase_if(_sources, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Localisation::Languages() const {
    std::vector<std::string> names;
    names.reserve(_tables.size());
    for (const auto& table : _tables)
        names.push_back(table.Language());
    return names;
}

} // namespace Platform
