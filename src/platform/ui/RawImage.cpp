/*
 * Draws a shared texture as one quad, keeping a renderer-side copy in step with it. Populate
 * creates or refreshes that copy lazily by comparing the texture's id and version with those last
 * uploaded, and ReleaseTexture returns it.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Texture.h"

namespace Platform {

RawImage::~RawImage() {
    ReleaseTexture();
}

void RawImage::SetTexture(std::shared_ptr<const Texture> texture) {
    // The old upload stays; the next draw sees another id or version and overwrites it.
    _texture = std::move(texture);
}

void RawImage::ReleaseTexture() {
    // The owner is a raw pointer, so this must run while that renderer still exists. Clearing the
    // fields makes a second call harmless.
    if (_owner && _uploaded) _owner->DestroyTexture(_uploaded);
    _owner = nullptr;
    _uploaded = 0;
    _uploadedId = _uploadedVersion = 0;
}

void RawImage::Populate(UiDrawList& list, const UiDrawContext& ctx) {
    UiRect rect = ctx.screenRect;
    const Color color = DrawColor(ctx);
    if (!_texture || rect.Empty() || color.a <= 0.0f || !ctx.renderer) return;
    if (_owner != ctx.renderer) ReleaseTexture();
    if (!_uploaded) {
        _uploaded =
            ctx.renderer->CreateTexture(_texture->Width(), _texture->Height(), _texture->Pixels().data());
        _owner = ctx.renderer;
        _uploadedId = _texture->Id();
        _uploadedVersion = _texture->Version();
    } else if (_uploadedId != _texture->Id() || _uploadedVersion != _texture->Version()) {
        ctx.renderer->UpdateTexture(_uploaded, _texture->Width(), _texture->Height(),
                                    _texture->Pixels().data());
        _uploadedId = _texture->Id();
        _uploadedVersion = _texture->Version();
    }
    // A zero handle means no upload, so creation is tried again on the next draw.
    if (!_uploaded) return;
    if (_preserveAspect && _texture->Height() > 0 && rect.height > 0) {
        const float aspect = static_cast<float>(_texture->Width()) / static_cast<float>(_texture->Height());
        // A 200x100 texture in a 300x100 rectangle is narrowed to 200 and moved right by 50.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    list.AddQuad(_uploaded, rect.x, rect.y, rect.XMax(), rect.YMax(), 0, 0, 1, 1, color);
}

} // namespace Platform
