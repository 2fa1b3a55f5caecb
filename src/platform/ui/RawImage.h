#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace Platform {

// A picture from a texture, stretched over its node (or fitted inside it, keeping its aspect). The
// texture is uploaded by the interface's renderer the first time it is drawn, and again when it
// changes; headless nothing is uploaded.
class RawImage : public Graphic {
public:
    ~RawImage() override;
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }
    void Populate(UiDrawList& list, const UiDrawContext& ctx) override;

private:
    void Release();
    std::shared_ptr<Texture> _texture;
    bool _preserveAspect = true;
    IUiRenderer* _owner = nullptr;
    TextureId _uploaded = 0;
    std::uint64_t _uploadedId = 0;
    std::uint64_t _uploadedVersion = 0;
};

} // namespace Platform
