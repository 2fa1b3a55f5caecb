/*
 * Caches opened font faces by name and pixel size in a linear list, and supplies estimated metrics
 * when a face is null.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/ui/ttf/TtfFont.h"

#include <cmath>

namespace Platform {

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : _directory(std::string(KREVOLT_SOURCE_DIR) + "/assets/fonts") {}
FontLibrary::~FontLibrary() = default;

void FontLibrary::SetDirectory(std::string directory) {
    _directory = std::move(directory);
    // Destroys every cached face, so pointers obtained from Face() earlier must not be used after
    // this.
    _entries.clear();
}

const TtfFont* FontLibrary::Face(std::string_view name, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    // A stored null matches as well, so a font that failed to open is not tried again.
    for (const Entry& e : _entries)
        if (e.size == pixelSize && e.name == name) return e.face.get();
    std::string path = _directory + "/" + std::string(name) + ".ttf";
    _entries.push_back({std::string(name), pixelSize, TtfFont::Open(path, pixelSize)});
    return _entries.back().face.get();
}

namespace {
int CodePoints(std::string_view utf8) {
    int n = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
    // once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

int FontLibrary::MeasureWidth(const TtfFont* face, std::string_view utf8, int pixelSize) {
    if (face) return face->MeasureWidth(utf8);
    // Three characters at size 20 give 0.55 x 20 x 3 = 33 pixels.
    return static_cast<int>(std::lround(0.55 * pixelSize * CodePoints(utf8)));
}

int FontLibrary::LineHeight(const TtfFont* face, int pixelSize) {
    if (face) return face->Height();
    return static_cast<int>(std::lround(1.2 * pixelSize));
}

int FontLibrary::Ascent(const TtfFont* face, int pixelSize) {
    if (face) return face->Ascent();
    return static_cast<int>(std::lround(0.95 * pixelSize));
}

} // namespace Platform
