#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Reads files whose names come from outside the program (options, catalogues, documents). Only a
// regular file is read, never a folder, FIFO, socket or device (opening never blocks), and never more
// than a size limit, so no name can hang the game or exhaust its memory.
class RegularFile {
public:
    // Larger than any document the game reads: stage documents and catalogues are tens of kilobytes.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 16u * 1024u * 1024u;

    struct Result {
        std::optional<std::string> text;
        std::string problem; // what is wrong, when there is no text: "is a folder, not a file"
    };
    static Result Read(const std::filesystem::path& path, std::size_t maxBytes = MAX_DOCUMENT_BYTES);

    // `name` joined to `folder` when it stays inside it: not absolute, no ".." that climbs out, and no
    // symbolic link on the way that leads out. Nothing, with the reason in `problem`, otherwise.
    static std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                                       std::string_view name, std::string& problem);
};

} // namespace Platform
