/*
 * Turns one read of a local file into the answer a server would give: a missing file becomes
 * Absent with 404, a readable regular file Received with 200 and its bytes, and other trouble a
 * problem text.
 */
#include "platform/services/desktop/FileDocumentSource.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform {

FileDocumentSource::FileDocumentSource(std::filesystem::path file)
    : _file(std::move(file)), _name(_file.string()) {}

RemoteDocument FileDocumentSource::Read() const {
    RemoteDocument document;
    std::error_code error;
    const auto status = std::filesystem::status(_file, error);
    // Absence is tested before the error, because status may set the error for a missing file too,
    // and that would turn an absent document into a problem.
    if (status.type() == std::filesystem::file_type::not_found) {
        document.status = RemoteDocument::Status::Absent;
        document.responseCode = 404;
        return document;
    }
    if (error || !std::filesystem::is_regular_file(status)) {
        document.problem = error ? "cannot be read: " + error.message() : "is not a regular file";
        return document;
    }
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        document.problem = "cannot be read";
        return document;
    }
    document.status = RemoteDocument::Status::Received;
    document.text = std::move(text).str();
    document.responseCode = 200;
    return document;
}

} // namespace Platform
