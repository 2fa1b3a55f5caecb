#pragma once

#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace Platform {

class Texture;

// A picture from a texture of the game's own (a ball's rendered portrait, an advertisement's
// creative), drawn in the node's rectangle, its aspect kept unless told to stretch. The texture is uploaded to the interface's renderer when first drawn and
// again when it changes; it is given back when the graphic goes or the renderer changes.
class RawImage : public Graphic {
public:
    ~RawImage() override;

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    void Populate(UiDrawList& list, const UiDrawContext& ctx) override;
    void OnDestroy() override { ReleaseTexture(); }
    // Gives the uploaded copy back to the renderer that made it.
    void ReleaseTexture();

private:
    std::shared_ptr<const Texture> _texture;
    IUiRenderer* _owner = nullptr;
    TextureId _uploaded = 0;
    std::uint64_t _uploadedId = 0, _uploadedVersion = 0;
    bool _preserveAspect = true;
};

} // namespace Platform
