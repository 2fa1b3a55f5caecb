#pragma once

#include "platform/json/JsonReader.h"

#include <filesystem>
#include <map>
#include <string>

namespace Platform {

// The last values a remote service answered, kept in a file so that the next start has them before
// the service answers: one JSON object of numbers, booleans and texts. `source` starts the log lines
// ("remote settings"). Without a file named, nothing is read or written.
class RemoteValueCache {
public:
    using Values = std::map<std::string, OrderedJson, std::less<>>;

    RemoteValueCache(std::filesystem::path file, std::string source)
        : _file(std::move(file)), _source(std::move(source)) {}

    // Nothing when there is no file; nothing, after a warning, when it cannot be read. Members of other
    // kinds are passed over.
    Values Load() const;
    // Written aside and renamed over the file; a warning when that fails.
    void Save(const Values& values) const;

private:
    std::filesystem::path _file;
    std::string _source;
};

} // namespace Platform
