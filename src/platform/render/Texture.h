#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// An RGBA8 image kept on the CPU; backends upload it on first use and again whenever Version() changes.
// Rows run from the top. Shared between materials through shared_ptr. One read from a file when first
// used (LoadPngWhenUsed) is decoded by the first reader of its pixels: a texture is read by the one
// thread that draws it.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    enum class Filter { Bilinear, Point };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    // Copies width * height * 4 bytes; a null or empty image becomes a single white pixel (with a warning).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba);
    // A PNG (or any format stb_image reads); null with a warning when the file is missing or broken.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // As LoadPng, but only the file's header is read now; the image is decoded when its pixels are first
    // read (a scheme's sky, most of which a run never shows, and none headless). A body that fails then
    // gives a white image of the header's size, with a warning naming the file.
    static std::shared_ptr<Texture> LoadPngWhenUsed(const std::string& path);
    // Top-to-bottom gradient through evenly spaced colours (a sky, a backdrop).
    static std::shared_ptr<Texture> VerticalGradient(const std::vector<Color>& colors, int height = 256);
    // White disc with a soft edge, alpha falling to 0 at the rim (particles).
    static std::shared_ptr<Texture> SoftDisc(int size = 64);
    static std::shared_ptr<Texture> White();

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const {
        if (!_pendingFile.empty()) Decode();
        return _pixels;
    }
    // False while a file's image waits to be decoded.
    bool IsDecoded() const { return _pendingFile.empty(); }
    Color GetPixel(int x, int y) const;
    void SetPixels(int width, int height, const std::uint8_t* rgba);

    Filter GetFilter() const { return _filter; }
    void SetFilter(Filter f) {
        _filter = f;
        ++_version;
    }
    Wrap GetWrap() const { return _wrap; }
    void SetWrap(Wrap w) {
        _wrap = w;
        ++_version;
    }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    void Decode() const;

    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _pixels;
    mutable std::string _pendingFile; // the PNG still to decode, or empty
    Filter _filter = Filter::Bilinear;
    Wrap _wrap = Wrap::Clamp;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

} // namespace Platform
