/*
 * Turns the JSON text of a records file into settings, with the struct's own defaults as the
 * result when the text cannot be read or fails a check. Load reads the file and hands the text to
 * Parse, which uses the path just to name the source in messages. A JsonError does not leave
 * Parse: it ends as a warning and a default-built value.
 */
#include "levels/RecordsSettings.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

namespace Levels {

RecordsSettings RecordsSettings::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
    if (!text) {
        Platform::Log::Warning("records " + file.string() + ": cannot be read; the built-in values stand in");
        return RecordsSettings();
    }
    return Parse(*text, file);
}

RecordsSettings RecordsSettings::Parse(std::string_view text, const std::filesystem::path& file) {
    RecordsSettings s;
    const std::string source = file.string();
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, source);
        Platform::JsonReader root(doc, source);
        auto keys = root.Member("percentByLevel")
                        .ReadList<Ball::PowerCurve::Key>("keys", [](const Platform::JsonReader& k) {
                            return Ball::PowerCurve::Key{k.ReadFloat("time"), k.ReadFloat("value")};
                        });
        if (keys.empty()) root.Member("percentByLevel").Fail("has no keys");
        for (const char* member : {"randomFactor", "startLevel", "endLevel"})
            if (!root.Has(member)) root.Member(member).Fail("is missing");
        s.percentByLevel = Ball::PowerCurve(std::move(keys));
        s.randomFactor = root.ReadInt("randomFactor");
        s.startLevel = root.ReadInt("startLevel");
        // With 2 and 100 the span is 98; equal levels would leave a span of 0 to divide by.
        s.endLevel = root.ReadInt("endLevel");
        // The curve is read at level / (end - start).
        if (s.endLevel <= s.startLevel) root.Member("endLevel").Fail("must be above startLevel");
        // The factor is the upper bound of a random range that starts at 0.
        if (s.randomFactor < 0) root.Member("randomFactor").Fail("must not be negative");
    } catch (const Platform::JsonError& e) {
        Platform::Log::Warning("records " + source + ": " + e.what() + "; the built-in values stand in");
        // A new object, not s, which may already hold the file's curve beside levels that failed.
        return RecordsSettings();
    }
    return s;
}

} // namespace Levels
