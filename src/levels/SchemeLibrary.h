#pragma once

#include "levels/Scheme.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Levels {

// The visual schemes by name, one record per file in assets/records/schemes/ (the name is the file's stem):
// {"background": "skies/Default.png", "lightIntense": 0.72, "lightColor": {"r":..,"g":..,"b":..,"a":..},
//  "reflectionProbe": "", "indicatorColor": {...}, "tablePostfix": "", "obstaclesPostfix": "Bright"}.
// The background is named relative to the textures folder. A broken file is reported in a warning naming
// it and what is wrong, and left out; an unreadable background keeps the record with a plain sky. A
// background is decoded when first shown (most runs show one or two of the skies, headless ones none).
class SchemeLibrary {
public:
    static constexpr const char* DefaultName = "Default";

    // Without a "Default" record, the built-in one stands in.
    SchemeLibrary();
    static SchemeLibrary Load(const std::filesystem::path& folder,
                              const std::filesystem::path& texturesFolder);
    static std::optional<Scheme> Parse(std::string_view text, const std::filesystem::path& file,
                                       const std::filesystem::path& texturesFolder);
    // The game's own daylight look, for when the "Default" record is missing or broken.
    static Scheme BuiltInDefault();

    // A record with the same name replaces the one before.
    void Add(Scheme scheme);
    const Scheme* Find(std::string_view name) const;
    // The named scheme; an unknown name gets "Default", with a warning.
    const Scheme& Get(std::string_view name) const;
    const Scheme& Default() const;
    const std::map<std::string, Scheme, std::less<>>& All() const { return _schemes; }

    // A stage names its templates plainly and the grid appends the scheme's postfixes; every template a
    // scheme does not restyle is registered under the postfixed name as itself, so keys, bombs and camera
    // movers are found in every scheme. A postfix's "Bright" is left to the lookup's own fallback.
    void RegisterPlainVariants(Platform::TemplateRegistry& registry) const;

private:
    std::map<std::string, Scheme, std::less<>> _schemes;
    Scheme _builtIn;
};

} // namespace Levels
