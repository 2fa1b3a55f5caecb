#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

// A JSON document that does not have the expected shape. The message reads
// "<source>: <member path>: <problem>", e.g. "stage_03.json: cells[4].coords.x: expected a number";
// the path part is left out when the problem concerns the whole document.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string_view source, std::string_view path, std::string_view problem);

    const std::string& Source() const { return _source; }
    const std::string& Path() const { return _path; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _source;
    std::string _path;
    std::string _problem;
};

} // namespace Platform
