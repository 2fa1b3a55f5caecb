#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class TtfFont;

// The fonts texts are drawn with, opened on first use per (name, pixel size) and kept for the
// process. A name is a file in the font folder without ".ttf" ("DejaVuSans", "DejaVuSans-Bold").
// Without the font library or the file, Face() gives null and metrics are estimated, so layout still
// works and the text is simply not drawn.
class FontLibrary {
public:
    static FontLibrary& Shared();
    static constexpr const char* DefaultFont = "DejaVuSans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const std::string& Directory() const { return _directory; }
    void SetDirectory(std::string directory);
    // Null when the font cannot be used (warned once per name and size).
    const TtfFont* Face(std::string_view name, int pixelSize);

    // Metrics of a face, or the estimate used without one: 0.55 x size per character.
    static int MeasureWidth(const TtfFont* face, std::string_view utf8, int pixelSize);
    static int LineHeight(const TtfFont* face, int pixelSize);
    static int Ascent(const TtfFont* face, int pixelSize);

private:
    struct Entry {
        std::string name;
        int size;
        std::unique_ptr<TtfFont> face; // null: known to be missing
    };
    std::string _directory;
    std::vector<Entry> _entries;
};

} // namespace Platform
