/*
 * Breaks a string into lines, renders each styled run into its own white texture and draws the
 * runs as coloured quads. Setters store a value and mark the text dirty; Populate later runs
 * EnsureLayout, which parses and calls LayoutAt, then BuildTextures, then emits the quads. Layout
 * uses pixels at canvas scale with the object's own stretch divided out, so scaling the object
 * needs no new layout. The pieces hold the texture handles, so ReleaseTextures must run before
 * LayoutAt clears them.
 */
#include "platform/ui/Text.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ttf/TtfFont.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
bool IsSpace(char c) {
    // A newline is left out because LayoutAt treats it as a forced line break.
    return c == ' ' || c == '\t' || c == '\r';
}
std::vector<std::uint8_t>& PixelScratch() {
    static std::vector<std::uint8_t> pixels; // main thread only; grows to the largest run
    return pixels;
}
} // namespace

Text::~Text() {
    // Harmless after OnDestroy, since released handles are already zero.
    ReleaseTextures();
}

void Text::OnDestroy() {
    ReleaseTextures();
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    MarkDirty();
}

void Text::SetFont(std::string_view name) {
    if (name == _font) return;
    _font.assign(name);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    // Zero, negative and non-finite sizes become 1, because SpanPixelSize divides by the font
    // size.
    if (!(size > 0) || !std::isfinite(size)) size = 1;
    if (size == _fontSize) return;
    _fontSize = size;
    MarkDirty();
}

void Text::SetAlignment(HAlign h, VAlign v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    MarkDirty();
}

void Text::SetWrap(bool wrap) {
    if (wrap != _wrap) MarkDirty();
    _wrap = wrap;
}

void Text::SetRichText(bool rich) {
    if (rich != _rich) MarkDirty();
    _rich = rich;
}

void Text::SetBestFit(bool enabled, float minSize, float maxSize) {
    _bestFit = enabled;
    _minSize = std::max(1.0f, std::isfinite(minSize) ? minSize : 1.0f);
    // Zero stands for no maximum of its own; EnsureLayout then starts from the font size.
    _maxSize = std::isfinite(maxSize) ? std::max(0.0f, maxSize) : 0.0f;
    MarkDirty();
}

int Text::SpanPixelSize(const RichSpan& span, float size, float canvasScale) const {
    // Sizes from markup shrink with best fit in the same proportion as the text's own size.
    float units = span.size > 0 ? span.size * (size / _fontSize) : size;
    return std::max(1, static_cast<int>(std::lround(units * canvasScale)));
}

// Sums the part of each span that falls in the range, the same split LayoutAt uses for its pieces,
// so a line's width matches the runs placed on it. A range without text leaves all three results
// at zero.
void Text::MeasureRange(std::uint32_t begin, std::uint32_t end, float size, float canvasScale, float& width,
                        int& height, int& ascent) {
    width = 0;
    height = 0;
    ascent = 0;
    FontLibrary& fonts = FontLibrary::Shared();
    for (const RichSpan& span : _parsed.spans) {
        std::uint32_t b = std::max(begin, span.begin), e = std::min(end, span.end);
        if (b >= e) continue;
        int px = SpanPixelSize(span, size, canvasScale);
        const TtfFont* face = fonts.Face(_font, px);
        width += static_cast<float>(
            FontLibrary::MeasureWidth(face, std::string_view(_parsed.text).substr(b, e - b), px));
        height = std::max(height, FontLibrary::LineHeight(face, px));
        ascent = std::max(ascent, FontLibrary::Ascent(face, px));
    }
}

// Lays out the parsed text at one size and returns whether it fits. Each call starts from empty
// lists, so best fit can try one size after another and the last call's result stands.
bool Text::LayoutAt(float size, float canvasScale) {
    _lines.clear();
    _pieces.clear();
    _linkRects.clear();
    const std::string& text = _parsed.text;
    const auto n = static_cast<std::uint32_t>(text.size());
    const float maxWidth = _layoutRect.x;

    FontLibrary& fonts = FontLibrary::Shared();
    const int basePx = std::max(1, static_cast<int>(std::lround(size * canvasScale)));
    const TtfFont* baseFace = fonts.Face(_font, basePx);
    const int baseHeight = FontLibrary::LineHeight(baseFace, basePx);
    const int baseAscent = FontLibrary::Ascent(baseFace, basePx);

    auto pushLine = [&](std::uint32_t b, std::uint32_t e) {
        Line line{b, e};
        MeasureRange(b, e, size, canvasScale, line.width, line.height, line.ascent);
        // An empty line overlaps no span, so it takes the base font's height to keep blank lines
        // visible.
        if (line.height == 0) {
            line.height = baseHeight;
            line.ascent = baseAscent;
        }
        _lines.push_back(line);
    };

    // Greedy breaking at spaces; a word wider than the rectangle gets a line of its own.
    std::uint32_t lineBegin = 0, lastWordEnd = 0, pos = 0;
    bool lineHasWord = false;
    while (pos < n) {
        char ch = text[pos];
        if (ch == '\n') {
            // Ending at the last word drops trailing spaces; a line of spaces alone becomes an
            // empty range.
            pushLine(lineBegin, lineHasWord ? lastWordEnd : lineBegin);
            lineBegin = pos + 1;
            lineHasWord = false;
            ++pos;
            continue;
        }
        if (IsSpace(ch)) {
            ++pos;
            continue;
        }
        std::uint32_t wordEnd = pos;
        while (wordEnd < n && text[wordEnd] != '\n' && !IsSpace(text[wordEnd]))
            ++wordEnd;
        if (_wrap && lineHasWord) {
            float w;
            int h, a;
            // Measures the line as it would be with this word, including the spaces in between.
            MeasureRange(lineBegin, wordEnd, size, canvasScale, w, h, a);
            if (w > maxWidth) {
                pushLine(lineBegin, lastWordEnd);
                lineBegin = pos;
            }
        }
        lastWordEnd = wordEnd;
        lineHasWord = true;
        pos = wordEnd;
    }
    // Runs for empty text and after a final newline too, so there is at least one line.
    pushLine(lineBegin, lineHasWord ? lastWordEnd : lineBegin);

    float total = 0, widest = 0;
    for (const Line& l : _lines) {
        total += static_cast<float>(l.height);
        widest = std::max(widest, l.width);
    }
    _textSize = {widest, total};
    _lineCount = static_cast<int>(_lines.size());

    float top = 0;
    // Rounded down to a whole pixel, so centring does not put the glyph bitmaps at half pixels.
    // Text taller than the rectangle gets a negative top and spills over both edges.
    if (_vAlign == VAlign::Middle) top = std::floor((_layoutRect.y - total) * 0.5f);
    if (_vAlign == VAlign::Bottom) top = _layoutRect.y - total;
    for (const Line& line : _lines) {
        float x = 0;
        if (_hAlign == HAlign::Center) x = std::floor((maxWidth - line.width) * 0.5f);
        if (_hAlign == HAlign::Right) x = maxWidth - line.width;
        for (size_t si = 0; si < _parsed.spans.size(); ++si) {
            const RichSpan& span = _parsed.spans[si];
            std::uint32_t b = std::max(line.begin, span.begin), e = std::min(line.end, span.end);
            if (b >= e) continue;
            int px = SpanPixelSize(span, size, canvasScale);
            const TtfFont* face = fonts.Face(_font, px);
            auto w = static_cast<float>(
                FontLibrary::MeasureWidth(face, std::string_view(text).substr(b, e - b), px));
            auto h = static_cast<float>(FontLibrary::LineHeight(face, px));
            // Puts runs of different sizes on one baseline: with ascents of 30 and 20 on a line,
            // the smaller run starts 10 pixels lower.
            float y = top + static_cast<float>(line.ascent - FontLibrary::Ascent(face, px));
            _pieces.push_back({b, e, static_cast<int>(si), px, x, y, w, h, 0, 0, 0});
            // A link that wraps or changes style gets one rectangle per piece, each as high as the
            // line, so small text is no harder to hit.
            if (span.link >= 0)
                _linkRects.push_back({span.link, {x, top, w, static_cast<float>(line.height)}});
            x += w;
        }
        top += static_cast<float>(line.height);
    }
    // The half pixel absorbs rounding. Only best fit uses this result.
    return total <= _layoutRect.y + 0.5f && widest <= maxWidth + 0.5f;
}

void Text::EnsureLayout(Vector2 rectPixels, float canvasScale) {
    if (!(canvasScale > 0)) canvasScale = 1;
    // The tolerance hides rounding from dividing out the stretch, which would otherwise rebuild
    // the textures of an animated object.
    const bool sameRect = std::fabs(rectPixels.x - _layoutRect.x) < 0.01f &&
                          std::fabs(rectPixels.y - _layoutRect.y) < 0.01f && canvasScale == _layoutScale;
    if (!_layoutDirty && sameRect) return;
    // Must come before LayoutAt, which clears the pieces and with them the only handles to the
    // textures.
    ReleaseTextures();
    _layoutRect = rectPixels;
    _layoutScale = canvasScale;
    _layoutDirty = false;
    if (_rich) {
        RichText::Parse(_text, _parsed);
    } else {
        // Plain text becomes a single unstyled span, so layout and drawing need no separate path.
        _parsed.Clear();
        _parsed.text = _text;
        if (!_text.empty()) {
            RichSpan all;
            all.end = static_cast<std::uint32_t>(_text.size());
            _parsed.spans.push_back(all);
        }
    }
    if (!_bestFit) {
        _appliedSize = _fontSize;
        LayoutAt(_fontSize, canvasScale);
        return;
    }
    float maxSize = _maxSize > 0 ? _maxSize : _fontSize;
    float minSize = std::min(_minSize, maxSize);
    // Tries whole steps down from the maximum and stops at the first size that fits: 20, 19 and so
    // on.
    for (float s = maxSize; s >= minSize; s -= 1.0f) {
        _appliedSize = s;
        if (LayoutAt(s, canvasScale)) return;
    }
    // Reached when nothing fitted. It also covers a minimum the steps miss, such as 10.5 when
    // starting from 20.
    _appliedSize = minSize;
    LayoutAt(minSize, canvasScale);
}

// Uses the rectangles of the last layout. The returned view points into the parsed links, so it
// must not be kept past the next layout.
std::string_view Text::LinkAt(Vector2 screenPoint) const {
    RectTransform* rt = Rect();
    if (!rt || _layoutRect.x <= 0 || _layoutRect.y <= 0) return {};
    UiRect r = rt->ScreenRect();
    // Undo the local scales the layout was stretched by.
    Vector2 local{(screenPoint.x - r.x) * _layoutRect.x / std::max(r.width, 1e-6f),
                  (screenPoint.y - r.y) * _layoutRect.y / std::max(r.height, 1e-6f)};
    for (const LinkRect& lr : _linkRects)
        if (lr.rect.Contains(local)) return _parsed.links[static_cast<size_t>(lr.link)].id;
    return {};
}

void Text::ReleaseTextures() {
    // Textures go back to the renderer that created them, even if another one is about to draw.
    if (_textureOwner)
        for (Piece& p : _pieces)
            if (p.texture) {
                _textureOwner->DestroyTexture(p.texture);
                p.texture = 0;
            }
    _texturesReady = false;
}

void Text::BuildTextures(IUiRenderer& renderer) {
    ReleaseTextures();
    _textureOwner = &renderer;
    FontLibrary& fonts = FontLibrary::Shared();
    std::vector<std::uint8_t>& pixels = PixelScratch();
    const std::string_view text = _parsed.text;
    for (Piece& p : _pieces) {
        std::string_view run = text.substr(p.begin, p.end - p.begin);
        // Spaces already took their width in the layout, so they need no texture.
        if (std::all_of(run.begin(), run.end(), IsSpace)) continue;
        const TtfFont* face = fonts.Face(_font, p.pixelSize);
        if (!face) continue; // missing font: laid out, not drawn
        int w = 0, h = 0;
        if (!face->RenderWhite(run, pixels, w, h)) continue;
        p.texture = renderer.CreateTexture(w, h, pixels.data());
        p.textureWidth = w;
        p.textureHeight = h;
    }
    // Set even if some runs failed to render, so they are not retried on each draw; the next
    // layout tries again.
    _texturesReady = true;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& ctx) {
    // At canvas scale 2 and pixel scale 3 the stretch is 1.5, so a rectangle 300 pixels wide on
    // screen is laid out as 200 and its quads are enlarged again below.
    const Vector2 stretch{ctx.pixelScale.x / ctx.canvasScale, ctx.pixelScale.y / ctx.canvasScale};
    if (stretch.x <= 0 || stretch.y <= 0) return;
    EnsureLayout({ctx.screenRect.width / stretch.x, ctx.screenRect.height / stretch.y}, ctx.canvasScale);
    if (!ctx.renderer) return;
    // Handles belong to one renderer, so a change of renderer forces new textures.
    if (!_texturesReady || _textureOwner != ctx.renderer) BuildTextures(*ctx.renderer);
    const Color base = DrawColor(ctx);
    if (base.a <= 0) return;
    for (const Piece& p : _pieces) {
        if (!p.texture) continue;
        const RichSpan& span = _parsed.spans[static_cast<size_t>(p.span)];
        Color c = base;
        // Markup replaces the base colour but still follows its fade: a span alpha of 0.5 under a
        // base alpha of 0.5 draws at 0.25. The tint's colour still applies.
        if (span.hasColor)
            c = Color{span.color.r, span.color.g, span.color.b, span.color.a * base.a} * Tint().WithAlpha(1);
        float x0 = ctx.screenRect.x + p.x * stretch.x, y0 = ctx.screenRect.y + p.y * stretch.y;
        list.AddQuad(p.texture, x0, y0, x0 + static_cast<float>(p.textureWidth) * stretch.x,
                     y0 + static_cast<float>(p.textureHeight) * stretch.y, 0, 0, 1, 1, c);
    }
}

} // namespace Platform
