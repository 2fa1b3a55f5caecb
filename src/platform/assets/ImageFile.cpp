/*
 * Reads and writes pictures through the stb libraries, with four bytes a pixel in memory, and
 * leaves `error` untouched on success.
 */
#include "platform/assets/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <system_error>

namespace Platform {

std::optional<ImageFile> ImageFile::Read(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "not a file" : "no such file";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for RGBA whatever the file holds; `channels` receives the file's own
    // count, so the size below uses 4 instead.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable picture (") + (reason ? reason : "unknown error") + ")";
        return std::nullopt;
    }
    ImageFile image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

bool ImageFile::WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The signs are checked first, since a negative size would wrap in the casts. A 2 by 3 picture
    // must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "empty or malformed image";
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

} // namespace Platform
