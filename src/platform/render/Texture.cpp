/*
 * Holds RGBA8 images from memory, files or generated patterns, and replaces bad input with white
 * pixels in most paths. The factories end in the constructor, which checks that the buffer matches
 * the size. A texture from LoadPngWhenUsed has its size but no pixels until Pixels() or GetPixel
 * calls Decode, so its buffer must be read through those. SetPixels raises the version to announce
 * new contents.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

#include <stb/stb_image.h>

#include <atomic>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// Atomic, so textures built on different threads still get distinct ids. Ids start at 1 and are
// not reused.
std::atomic<std::uint64_t> g_nextTextureId{1};

// Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 gives 127.5 + 0.5, so 128.
// Clamping first keeps the result within 0 to 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _pixels(std::move(rgba)), _id(g_nextTextureId++) {
    // Negative sides count as 0, since casting them to size_t would give a huge number. A 2 by 2
    // image needs 16 bytes.
    const size_t need =
        static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4;
    if (width <= 0 || height <= 0 || _pixels.size() != need) {
        Log::Warning("texture: bad image data; using one white pixel");
        _width = _height = 1;
        _pixels.assign(4, 255);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba) {
    // Hand the constructor an empty image, so its check issues the warning and makes the white
    // pixel.
    if (!rgba || width <= 0 || height <= 0)
        return std::make_shared<Texture>(0, 0, std::vector<std::uint8_t>{});
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return std::make_shared<Texture>(width, height, std::vector<std::uint8_t>(rgba, rgba + n));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds; channels receives the file's
    // own count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        Log::Warning("texture: cannot read \"" + path + "\": " + (reason ? reason : "unknown error"));
        return nullptr;
    }
    // FromPixels copies the data, so stb's buffer can be freed right after.
    auto tex = FromPixels(w, h, data);
    stbi_image_free(data);
    return tex;
}

std::shared_ptr<Texture> Texture::LoadPngWhenUsed(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // stbi_info reads the dimensions without decoding the image, so a missing file or unreadable
    // header is still reported here.
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        const char* reason = stbi_failure_reason();
        Log::Warning("texture: cannot read \"" + path + "\": " + (reason ? reason : "unknown error"));
        return nullptr;
    }
    // A white pixel stands in until the image is decoded: the constructor's checks hold as for any image.
    auto tex = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    // From here to the first read the size describes the file while the buffer is empty. Setting
    // these fields directly avoids the constructor, which would reject that mismatch.
    tex->_width = w;
    tex->_height = h;
    tex->_pixels.clear();
    tex->_pendingFile = path;
    return tex;
}

void Texture::Decode() const {
    // Take the path and clear the member, since a moved-from string has unspecified contents. An
    // empty _pendingFile means decoded, so a failed read is not tried again on each access.
    const std::string path = std::move(_pendingFile);
    _pendingFile.clear();
    const size_t size = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    // The size was published from the header and may already be in use, so a file that has changed
    // its dimensions is refused rather than resized. The copy below also counts on this match.
    if (data && w == _width && h == _height) {
        _pixels.assign(data, data + size);
    } else {
        const char* reason = data ? "its size changed since it was first read" : stbi_failure_reason();
        Log::Warning("texture: cannot read \"" + path + "\": " + (reason ? reason : "unknown error") +
                     "; white stands in");
        _pixels.assign(size, 255);
    }
    stbi_image_free(data);
}

std::shared_ptr<Texture> Texture::VerticalGradient(const std::vector<Color>& colors, int height) {
    if (height < 2) height = 2;
    std::vector<std::uint8_t> px(static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        Color c = Color::White();
        if (colors.size() == 1) c = colors[0];
        if (colors.size() > 1) {
            // Map the row to a position among the stops. With 3 colours and height 5, row 1 gives
            // t = 0.5, halfway from the first to the second.
            const float t = static_cast<float>(y) / static_cast<float>(height - 1) *
                            static_cast<float>(colors.size() - 1);
            // The last row lands exactly on the last stop: with 3 colours t is 2, so i is held at
            // 1 and f becomes 1, which keeps i + 1 in range.
            const size_t i = std::min(static_cast<size_t>(t), colors.size() - 2);
            const float f = t - static_cast<float>(i);
            // Smoothstep between stops hides the bands a linear ramp shows.
            c = Color::Lerp(colors[i], colors[i + 1], f * f * (3.0f - 2.0f * f));
        }
        std::uint8_t* p = &px[static_cast<size_t>(y) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }
    return std::make_shared<Texture>(1, height, std::move(px));
}

std::shared_ptr<Texture> Texture::SoftDisc(int size) {
    if (size < 4) size = 4;
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measure from the pixel's centre, with 1 at the middle of each side. For size 4,
            // pixel (1, 1) has dx = dy = -0.25 and d of about 0.35, giving alpha 182; the corner
            // pixel's d is above 1, giving 0.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = Mathf::Clamp01(1.0f - d);
            std::uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // Colour stays white even where alpha is 0, so filtering at the rim blends in no dark
            // fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(a * a * (3.0f - 2.0f * a));
        }
    return std::make_shared<Texture>(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::White() {
    return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
}

Color Texture::GetPixel(int x, int y) const {
    if (!_pendingFile.empty()) Decode();
    // Coordinates outside the image read the nearest edge pixel, whatever the wrap mode.
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    const std::uint8_t* p =
        &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(int width, int height, const std::uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        Log::Warning("texture: SetPixels with no image ignored");
        return;
    }
    _width = width;
    _height = height;
    // Forget a file still waiting, or the next read would decode it over these pixels.
    _pendingFile.clear();
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    ++_version;
}

} // namespace Platform
