#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A quad cut to `clip`, its texture coordinates cut in proportion.
void EmitClipped(UiDrawList& list, TextureId tex, const UiRect& r, float u0, float v0, float u1, float v1,
                 const UiRect& clip, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    float x0 = std::max(r.x, clip.x), x1 = std::min(r.XMax(), clip.XMax());
    float y0 = std::max(r.y, clip.y), y1 = std::min(r.YMax(), clip.YMax());
    if (x1 <= x0 || y1 <= y0) return;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float nu0 = lerp(u0, u1, (x0 - r.x) / r.width), nu1 = lerp(u0, u1, (x1 - r.x) / r.width);
    float nv0 = lerp(v0, v1, (y0 - r.y) / r.height), nv1 = lerp(v0, v1, (y1 - r.y) / r.height);
    list.AddQuad(tex, x0, y0, x1, y1, nu0, nv0, nu1, nv1, color);
}

} // namespace

void Image::SetSprite(const Sprite& sprite) {
    _sprite = sprite;
    _cornerRadius = 0;
}

void Image::SetRoundedRect(float cornerRadius) {
    _sprite = Sprite{};
    _cornerRadius = std::isfinite(cornerRadius) ? std::max(0.0f, cornerRadius) : 0.0f;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(UiDrawList& list, const UiDrawContext& ctx) {
    UiRect rect = ctx.screenRect;
    const Color color = DrawColor(ctx);
    if (rect.Empty() || color.a <= 0.0f) return;
    if (_fillMethod != FillMethod::None && _fillAmount <= 0.0f) return;

    if (_preserveAspect && _type == Type::Simple && _sprite.width > 0 && _sprite.height > 0) {
        float aspect = _sprite.width / _sprite.height;
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }

    // Screen y grows downwards, so "from the bottom" starts at the rectangle's larger y.
    UiRect clip = rect;
    const bool fromEnd = _fillOrigin == FillOrigin::End;
    if (_fillMethod == FillMethod::Horizontal) {
        clip.width = rect.width * _fillAmount;
        if (fromEnd) clip.x = rect.XMax() - clip.width;
    } else if (_fillMethod == FillMethod::Vertical) {
        clip.height = rect.height * _fillAmount;
        if (!fromEnd) clip.y = rect.YMax() - clip.height;
    }

    if (_cornerRadius > 0 && ctx.roundedTextureSize > 0) {
        const float r = ctx.roundedTextureRadius;
        const float border[4] = {r, r, r, r};
        // Corners of the given radius: canvas units to pixels, then pixels per texture pixel.
        float scale = _cornerRadius * std::min(ctx.pixelScale.x, ctx.pixelScale.y) / r;
        DrawSliced(list, ctx, rect, clip, color, ctx.roundedTexture, {0, 0, 1, 1}, ctx.roundedTextureSize,
                   ctx.roundedTextureSize, border, scale);
        return;
    }
    const UiRect& uv = _sprite.uv;
    if (_type == Type::Sliced && _sprite.HasBorder() && _sprite.width > 0 && _sprite.height > 0) {
        const float border[4] = {_sprite.borderLeft, _sprite.borderBottom, _sprite.borderRight,
                                 _sprite.borderTop};
        // One sprite pixel is one canvas unit.
        DrawSliced(list, ctx, rect, clip, color, _sprite.texture, uv, _sprite.width, _sprite.height, border,
                   std::min(ctx.pixelScale.x, ctx.pixelScale.y));
        return;
    }
    if (_fillMethod == FillMethod::Radial360 && _fillAmount < 1.0f) {
        DrawRadial(list, rect, _sprite.texture, uv, color);
        return;
    }
    EmitClipped(list, _sprite.texture, rect, uv.x, uv.y, uv.XMax(), uv.YMax(), clip, color);
}

void Image::DrawSliced(UiDrawList& list, const UiDrawContext&, const UiRect& rect, const UiRect& clip,
                       Color color, TextureId texture, const UiRect& uv, float texW, float texH,
                       const float border[4], float borderScale) {
    // border: left, bottom, right, top in texture pixels.
    float left = border[0] * borderScale, right = border[2] * borderScale;
    float top = border[3] * borderScale, bottom = border[1] * borderScale;
    // Borders wider than the rectangle shrink together so they still meet.
    if (left + right > rect.width && left + right > 0) {
        float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.height && top + bottom > 0) {
        float k = rect.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + top, rect.YMax() - bottom, rect.YMax()};
    const float us[4] = {uv.x, uv.x + uv.width * border[0] / texW, uv.XMax() - uv.width * border[2] / texW,
                         uv.XMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * border[3] / texH, uv.YMax() - uv.height * border[1] / texH,
                         uv.YMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            UiRect cell = UiRect::FromMinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
            EmitClipped(list, texture, cell, us[i], vs[j], us[i + 1], vs[j + 1], clip, color);
        }
}

void Image::DrawRadial(UiDrawList& list, const UiRect& rect, TextureId texture, const UiRect& uv,
                       Color color) {
    // Clockwise from twelve o'clock. For a column at x (the centre at 0, half-widths 1, y up), the
    // swept part is where the angle from the top is at most A: above y = x cot A right of the centre
    // (A < pi), below it left of the centre (A > pi).
    constexpr int columns = 48;
    const float sweep = _fillAmount * 6.28318530718f;
    constexpr float pi = 3.14159265f;
    const float c = std::cos(sweep), s = std::sin(sweep);
    for (int i = 0; i < columns; ++i) {
        float nx0 = -1.0f + 2.0f * i / columns, nx1 = -1.0f + 2.0f * (i + 1) / columns;
        float x = (nx0 + nx1) * 0.5f;
        float lo = -1.0f, hi = 1.0f; // visible y range, y up
        if (x > 0) {
            if (sweep < pi) lo = std::max(-1.0f, x * c / std::max(s, 1e-6f));
        } else {
            if (sweep <= pi) continue;
            hi = std::min(1.0f, x * c / std::min(s, -1e-6f));
        }
        if (hi <= lo) continue;
        // Back to screen pixels (y down) and texture coordinates (v down).
        float px0 = rect.x + (nx0 + 1) * 0.5f * rect.width, px1 = rect.x + (nx1 + 1) * 0.5f * rect.width;
        float py0 = rect.y + (1 - hi) * 0.5f * rect.height, py1 = rect.y + (1 - lo) * 0.5f * rect.height;
        float u0 = uv.x + (nx0 + 1) * 0.5f * uv.width, u1 = uv.x + (nx1 + 1) * 0.5f * uv.width;
        float v0 = uv.y + (1 - hi) * 0.5f * uv.height, v1 = uv.y + (1 - lo) * 0.5f * uv.height;
        list.AddQuad(texture, px0, py0, px1, py1, u0, v0, u1, v1, color);
    }
}

} // namespace Platform
