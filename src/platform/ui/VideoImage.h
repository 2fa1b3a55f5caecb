#pragma once

#include "platform/ui/Graphic.h"

namespace Platform {

class IVideoPlayer;

// Shows a video player's picture in the node's rectangle. The picture is uploaded to the renderer only
// when the player has a new one; headless nothing is uploaded (the player still decodes).
class VideoImage : public Graphic {
public:
    ~VideoImage() override;
    void SetPlayer(const IVideoPlayer* player) { _player = player; }
    const IVideoPlayer* Player() const { return _player; }
    void Populate(UiDrawList& list, const UiDrawContext& ctx) override;
    void OnDestroy() override;
    // Gives the uploaded picture back to the renderer (before the renderer goes).
    void ReleaseTextures();

private:
    const IVideoPlayer* _player = nullptr;
    IUiRenderer* _owner = nullptr;
    TextureId _texture = 0;
    std::uint64_t _uploaded = 0;
};

} // namespace Platform
