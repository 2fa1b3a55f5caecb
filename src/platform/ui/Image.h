#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform {

// A coloured rectangle: plain, a sprite, or a rounded rectangle. Sliced images keep the sprite's
// borders (or the rounded corners) at their size and stretch the middle. A fill shows only part of
// the image: horizontal and vertical fills cut the rectangle, the radial fill sweeps clockwise from
// the top in narrow columns (a stepped edge, fine for timers and rings).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Start: from the left (horizontal) or bottom (vertical); End: from the right or top.
    enum class FillOrigin { Start, End };

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite);
    void ClearSprite() { SetSprite(Sprite{}); }
    // Rounded corners of the given radius in canvas units (0 for square corners); replaces the sprite.
    void SetRoundedRect(float cornerRadius);
    float CornerRadius() const { return _cornerRadius; }

    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin o) { _fillOrigin = o; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to [0, 1]
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    void Populate(UiDrawList& list, const UiDrawContext& ctx) override;

private:
    void DrawSliced(UiDrawList& list, const UiDrawContext& ctx, const UiRect& rect, const UiRect& clip,
                    Color color, TextureId texture, const UiRect& uv, float texW, float texH,
                    const float border[4], float borderScale);
    void DrawRadial(UiDrawList& list, const UiRect& rect, TextureId texture, const UiRect& uv, Color color);

    Sprite _sprite;
    float _cornerRadius = 0;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::None;
    FillOrigin _fillOrigin = FillOrigin::Start;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

} // namespace Platform
