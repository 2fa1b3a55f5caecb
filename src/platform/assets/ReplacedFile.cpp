#include "platform/assets/ReplacedFile.h"

#include <fstream>

namespace Platform {

std::error_code WriteReplacing(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::error_code error;
    if (const auto folder = file.parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, error);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(temp, file, error);
    return error;
}

} // namespace Platform
