#include "platform/ui/RawImage.h"

namespace Platform {

RawImage::~RawImage() {
    Release();
}

void RawImage::Release() {
    if (_owner && _uploaded) _owner->DestroyTexture(_uploaded);
    _uploaded = 0;
    _owner = nullptr;
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
}

void RawImage::Populate(UiDrawList& list, const UiDrawContext& ctx) {
    UiRect rect = ctx.screenRect;
    const Color color = DrawColor(ctx);
    if (!_texture || rect.Empty() || color.a <= 0.0f || !ctx.renderer) return;
    if (_owner != ctx.renderer || _uploadedId != _texture->Id() || _uploadedVersion != _texture->Version()) {
        Release();
        _owner = ctx.renderer;
        _uploaded =
            ctx.renderer->CreateTexture(_texture->Width(), _texture->Height(), _texture->Pixels().data());
        _uploadedId = _texture->Id();
        _uploadedVersion = _texture->Version();
    }
    if (!_uploaded) return;
    if (_preserveAspect && _texture->Height() > 0) {
        const float aspect = static_cast<float>(_texture->Width()) / static_cast<float>(_texture->Height());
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
