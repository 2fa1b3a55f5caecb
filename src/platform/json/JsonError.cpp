/*
 * Builds the message from its parts and also keeps each part as an owned string, so the caller's
 * views need not outlive the throw.
 */
#include "platform/json/JsonError.h"

namespace Platform {
namespace {
std::string Compose(std::string_view source, std::string_view path, std::string_view problem) {
    std::string text(source);
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += problem;
    return text;
}
} // namespace

JsonError::JsonError(std::string_view source, std::string_view path, std::string_view problem)
    : std::runtime_error(Compose(source, path, problem)), _source(source), _path(path), _problem(problem) {}

} // namespace Platform
