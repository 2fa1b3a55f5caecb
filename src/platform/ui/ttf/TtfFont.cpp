/*
 * Opens a TrueType font through SDL_ttf and gives its metrics, text widths and white RGBA pixels.
 * Open starts the library if needed, and the constructor reads the metrics once, so the getters
 * never call the library. MeasureWidth and RenderWhite both pass their text through Terminated,
 * which reuses one buffer per font, so a font must not be used from two threads at once.
 */
#include "platform/ui/ttf/TtfFont.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace Platform {

namespace {
TTF_Font* AsFont(void* p) {
    return static_cast<TTF_Font*>(p);
}
} // namespace

bool TtfFont::EnsureLibrary() {
    // TTF_Quit is never called: fonts may be released during static destruction.
    static const bool ok = [] {
        // TTF_Init returns 0 on success. The static result is kept, so a failed start is warned
        // about once and not tried again.
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Warning(std::string("Text: the font library did not start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

std::unique_ptr<TtfFont> TtfFont::Open(const std::string& path, int pixelSize) {
    if (!EnsureLibrary()) return nullptr;
    // A size of 0 or less becomes 1, and PixelSize() then reports 1.
    if (pixelSize < 1) pixelSize = 1;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Warning("Text: cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    return std::unique_ptr<TtfFont>(new TtfFont(font, pixelSize));
}

TtfFont::TtfFont(void* font, int pixelSize) : _font(font), _pixelSize(pixelSize) {
    _height = TTF_FontHeight(AsFont(_font));
    _ascent = TTF_FontAscent(AsFont(_font));
    _lineSkip = TTF_FontLineSkip(AsFont(_font));
}

TtfFont::~TtfFont() {
    // Once the library has shut down its fonts can no longer be closed, so the handle is then left
    // alone.
    if (_font && TTF_WasInit()) TTF_CloseFont(AsFont(_font));
}

// A string_view need not end in a zero byte, but the C calls require one. The pointer holds only
// until the next call on this font.
const char* TtfFont::Terminated(std::string_view s) const {
    _scratch.assign(s.data(), s.size());
    return _scratch.c_str();
}

int TtfFont::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(AsFont(_font), Terminated(utf8), &w, &h) != 0) return 0;
    return w;
}

bool TtfFont::RenderWhite(std::string_view utf8, std::vector<std::uint8_t>& rgba, int& width,
                          int& height) const {
    width = height = 0;
    if (utf8.empty()) return false;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(AsFont(_font), Terminated(utf8), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Warning(std::string("Text: rendering failed: ") + TTF_GetError());
        return false;
    }
    // ABGR8888 in SDL's naming is the byte order R, G, B, A on little-endian machines; RGBA32 is
    // that order on every machine.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!converted) {
        Log::Warning(std::string("Text: pixel conversion failed: ") + SDL_GetError());
        return false;
    }
    width = converted->w;
    height = converted->h;
    // On failure `rgba` keeps its old contents, while width and height are already 0.
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(converted);
    const auto* src = static_cast<const std::uint8_t*>(converted->pixels);
    const size_t row = static_cast<size_t>(width) * 4;
    // Rows are copied one by one because SDL may pad them: `pitch` is the distance between source
    // rows, `row` the packed length, 20 bytes for a width of 5.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    src + static_cast<size_t>(y) * converted->pitch, row);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return width > 0 && height > 0;
}

} // namespace Platform
