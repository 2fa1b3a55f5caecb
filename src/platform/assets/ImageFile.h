#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// An RGBA8 picture on disk (rows from the top). Reading accepts whatever stb_image reads; writing is PNG.
struct ImageFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Nothing when the file is missing or not a picture; `error` then says why, without the path.
    static std::optional<ImageFile> Read(const std::filesystem::path& path, std::string& error);
    // False when the file cannot be written or the image is empty; `error` then says why.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

} // namespace Platform
