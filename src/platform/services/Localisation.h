#pragma once

#include "platform/services/ILocalisation.h"
#include "platform/services/LocalisationTable.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Tables are read once, at construction, from every "*.json" file of a folder (in file-name order; a
// second table for the same language is ignored). Broken files are reported as warnings and skipped.
class Localisation final : public ILocalisation {
public:
    // Reads an environment variable; the default reads the process environment.
    using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

    explicit Localisation(const std::filesystem::path& folder, EnvironmentReader environment = {});

    // Follows gettext: the locale is the first set of LC_ALL, LC_MESSAGES and LANG; unless that is
    // "C"/"POSIX" (or nothing), the LANGUAGE list ("ru:en") is tried before it. A locale such as
    // "ru_RU.UTF-8" matches a table whose code is "ru_RU" or "ru".
    std::string DeviceLanguage() const override;
    bool HasLanguage(std::string_view name) const override { return FindTable(name) != nullptr; }
    void SetLanguage(std::string_view name) override;
    const std::string& CurrentLanguage() const override { return _currentName; }
    std::string Get(std::string_view key) const override;
    ParameterSourceId RegisterParameterSource(ParameterSource source) override;
    void UnregisterParameterSource(ParameterSourceId id) override;
    void LocaliseAll() override { _onLocalize.Raise(); }
    Event<>& OnLocalize() override { return _onLocalize; }

    // Names of the loaded tables, in load order.
    std::vector<std::string> Languages() const;
    // The text with its placeholders filled from the parameter sources.
    std::string Fill(std::string_view text) const;

private:
    void LoadFolder(const std::filesystem::path& folder);
    void ReportMissingTexts() const;
    const LocalisationTable* FindTable(std::string_view language) const;
    const LocalisationTable* MatchLocale(std::string_view locale) const;
    std::optional<std::string> AskSources(std::string_view name) const;

    std::vector<LocalisationTable> _tables;
    const LocalisationTable* _current = nullptr;
    const LocalisationTable* _english = nullptr;
    std::string _currentName{FALLBACK_LANGUAGE};
    // Shared so that a source may unregister itself (or others) while it is being asked.
    std::vector<std::pair<ParameterSourceId, std::shared_ptr<ParameterSource>>> _sources;
    ParameterSourceId _lastSourceId = 0;
    Event<> _onLocalize;
    EnvironmentReader _environment;
};

} // namespace Platform
