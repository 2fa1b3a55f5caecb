#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A string drawn with a TrueType font in the node's rectangle: aligned, wrapped at spaces to the
// rectangle's width, optionally shrunk to fit (best fit), with the rich-text subset of RichText.
//
// Layout is in screen pixels at the canvas scale and is redone only when the string, a setting, the
// rectangle's size or the canvas scale changes; local scales (pulses, pops) stretch the finished
// layout instead. Each run of one style on one line becomes one texture of white glyphs, kept until
// the layout changes; the colour is applied per vertex.
class Text : public Graphic {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    struct Piece {
        std::uint32_t begin, end; // bytes of Parsed().text
        int span;                 // index into Parsed().spans
        int pixelSize;
        float x, y, width, height; // pixels from the rectangle's top-left, at the canvas scale
        TextureId texture;
        int textureWidth, textureHeight;
    };
    struct LinkRect {
        int link;    // index into Parsed().links
        UiRect rect; // pixels from the rectangle's top-left, at the canvas scale (a whole line tall)
    };

    Text() = default;
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    const std::string& Font() const { return _font; }
    void SetFont(std::string_view name);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size); // canvas units
    HAlign GetHAlign() const { return _hAlign; }
    VAlign GetVAlign() const { return _vAlign; }
    void SetAlignment(HAlign h, VAlign v);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool RichTextEnabled() const { return _rich; }
    void SetRichText(bool rich);
    // Best fit: the largest size from max down to min (canvas units, whole steps) whose layout fits
    // the rectangle; min when none does.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool enabled, float minSize = 10, float maxSize = 0); // max 0: the font size

    // Lays out now for a rectangle of the given size in pixels at the given canvas scale, if anything
    // changed since the last layout. The draw pass calls this; tests and headless callers may too.
    void EnsureLayout(Vector2 rectPixels, float canvasScale);
    const RichTextResult& Parsed() const { return _parsed; }
    const std::vector<Piece>& Pieces() const { return _pieces; }
    const std::vector<LinkRect>& LinkRects() const { return _linkRects; }
    int LineCount() const { return _lineCount; }
    // Size of the laid-out text in pixels at the canvas scale.
    Vector2 TextSize() const { return _textSize; }
    // The font size used after best fit, in canvas units.
    float AppliedFontSize() const { return _appliedSize; }
    // Id of the link under a screen point, empty when none (uses the node's current screen rectangle).
    std::string_view LinkAt(Vector2 screenPoint) const;

    void Populate(UiDrawList& list, const UiDrawContext& ctx) override;
    void OnDestroy() override;
    // Gives the run textures back to the renderer that made them; they are made again when drawn.
    void ReleaseTextures();

private:
    struct Line {
        std::uint32_t begin, end;
        float width = 0;
        int height = 0, ascent = 0;
    };
    void MarkDirty() { _layoutDirty = true; }
    // Lays out at one size; returns whether the result fits the rectangle.
    bool LayoutAt(float size, float canvasScale);
    int SpanPixelSize(const RichSpan& span, float size, float canvasScale) const;
    void MeasureRange(std::uint32_t begin, std::uint32_t end, float size, float canvasScale, float& width,
                      int& height, int& ascent);
    void BuildTextures(IUiRenderer& renderer);

    std::string _text;
    std::string _font = "DejaVuSans";
    float _fontSize = 40;
    HAlign _hAlign = HAlign::Left;
    VAlign _vAlign = VAlign::Top;
    bool _wrap = true;
    bool _rich = true;
    bool _bestFit = false;
    float _minSize = 10, _maxSize = 0;

    bool _layoutDirty = true;
    Vector2 _layoutRect{-1, -1};
    float _layoutScale = -1;
    RichTextResult _parsed;
    std::vector<Line> _lines;
    std::vector<Piece> _pieces;
    std::vector<LinkRect> _linkRects;
    int _lineCount = 0;
    Vector2 _textSize;
    float _appliedSize = 0;

    IUiRenderer* _textureOwner = nullptr;
    bool _texturesReady = false;
};

} // namespace Platform
