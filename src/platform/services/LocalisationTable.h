#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One language's texts, read from a document of the form
//   {"language": "English", "code": "en", "texts": {"KEY": "text", ...}}
// Problems are reported through the warning callback with the source named; a table is still made
// whenever its texts can be read (a missing name falls back to `fallbackName`, a bad entry is skipped).
class LocalisationTable {
public:
    using Warn = std::function<void(const std::string&)>;

    static std::optional<LocalisationTable> Load(const std::filesystem::path& file, const Warn& warn);
    static std::optional<LocalisationTable> Parse(std::string_view text, std::string_view source,
                                                  std::string_view fallbackName, const Warn& warn);

    const std::string& Language() const { return _language; }
    // Empty when the table gave none: such a table is never picked as the device's language.
    const std::string& Code() const { return _code; }
    const std::string* Find(std::string_view key) const;
    // In the order of the document.
    const std::vector<std::string>& Keys() const { return _keys; }

private:
    std::string _language;
    std::string _code;
    std::map<std::string, std::string, std::less<>> _texts;
    std::vector<std::string> _keys;
};

} // namespace Platform
