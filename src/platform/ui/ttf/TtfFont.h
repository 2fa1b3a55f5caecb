#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One TrueType face at one pixel size. The text library stays behind this file pair: callers see
// only metrics and white RGBA pixels (colour is applied later as vertex colour, so one rendering
// serves every colour).
class TtfFont {
public:
    // Starts the font library once per process; false when it cannot start (text then falls back
    // to estimated metrics and is not drawn).
    static bool EnsureLibrary();
    // Null, with a warning, when the file is missing or unreadable.
    static std::unique_ptr<TtfFont> Open(const std::string& path, int pixelSize);

    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;
    ~TtfFont();

    int PixelSize() const { return _pixelSize; }
    int Height() const { return _height; }     // line height of one rendered row
    int Ascent() const { return _ascent; }     // baseline below the row's top
    int LineSkip() const { return _lineSkip; } // distance between baselines of consecutive lines
    // Width in pixels of UTF-8 text on one line.
    int MeasureWidth(std::string_view utf8) const;
    // White glyphs with coverage in alpha, RGBA8 rows from the top; false for empty text or failure.
    bool RenderWhite(std::string_view utf8, std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    TtfFont(void* font, int pixelSize);
    const char* Terminated(std::string_view s) const;

    void* _font; // the library's font handle
    int _pixelSize;
    int _height = 0;
    int _ascent = 0;
    int _lineSkip = 0;
    mutable std::string _scratch; // null-terminated copy for the C interface; reused
};

} // namespace Platform
