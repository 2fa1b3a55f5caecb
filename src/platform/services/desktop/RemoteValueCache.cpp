/*
 * Stores a map of simple values as one JSON object and reads it back, treating the file as
 * expendable: problems with its content or with writing it are logged, and the caller carries on
 * with an empty map or an unsaved one.
 */
#include "platform/services/desktop/RemoteValueCache.h"

#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace Platform {

RemoteValueCache::Values RemoteValueCache::Load() const {
    if (_file.empty() || !std::filesystem::exists(_file)) return {};
    const RegularFile::Result read = RegularFile::Read(_file);
    if (!read.text) {
        Log::Warning(_source + ": cache " + _file.string() + " " + read.problem + "; starting without it");
        return {};
    }
    try {
        const OrderedJson cached = ParseJson(*read.text, _file.string());
        // Thrown so that a wrong top-level kind takes the same path as a syntax error: one
        // warning, then no values.
        if (!cached.is_object()) throw JsonError(_file.string(), {}, "expected an object");
        Values values;
        for (const auto& [key, value] : cached.items())
            if (value.is_boolean() || value.is_number() || value.is_string())
                values.insert_or_assign(key, value);
        return values;
    } catch (const JsonError& error) {
        Log::Warning(_source + ": cache " + std::string(error.what()) + "; starting without it");
        return {};
    }
}

void RemoteValueCache::Save(const Values& values) const {
    if (_file.empty()) return;
    // Starts as an object so that an empty map is written as {}; a default value would be null,
    // which Load rejects.
    OrderedJson document = OrderedJson::object();
    for (const auto& [key, value] : values)
        document[key] = value;
    if (const std::error_code error = WriteReplacing(_file, DumpCompact(document)).error)
        Log::Warning(_source + ": cannot write the cache " + _file.string() + ": " + error.message());
}

} // namespace Platform
