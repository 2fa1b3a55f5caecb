/*
 * Draws a video player's current frame as a single quad. The texture is kept between draws and
 * uploaded again only when the frame's version changes, and its renderer is remembered so that the
 * same one destroys it.
 */
#include "platform/ui/VideoImage.h"

#include "platform/video/IVideoPlayer.h"

namespace Platform {

VideoImage::~VideoImage() {
    ReleaseTextures();
}

void VideoImage::OnDestroy() {
    ReleaseTextures();
}

// Clearing the fields makes a repeated call harmless, as when the destructor follows OnDestroy.
void VideoImage::ReleaseTextures() {
    if (_owner && _texture) _owner->DestroyTexture(_texture);
    _owner = nullptr;
    _texture = 0;
    _uploaded = 0;
}

void VideoImage::Populate(UiDrawList& list, const UiDrawContext& ctx) {
    const Color color = DrawColor(ctx);
    if (!_player || !ctx.renderer || ctx.screenRect.Empty() || color.a <= 0.0f) return;
    const VideoFrame& frame = _player->Frame();
    if (frame.version == 0) return; // nothing decoded yet
    if (_owner != ctx.renderer) ReleaseTextures();
    if (!_texture) {
        _owner = ctx.renderer;
        _texture = ctx.renderer->CreateTexture(VideoFrame::SIZE, VideoFrame::SIZE, frame.rgba.data());
        _uploaded = frame.version;
        // The id stays 0 after a failed creation, so the next draw tries again.
        if (!_texture) return;
    } else if (_uploaded != frame.version) {
        ctx.renderer->UpdateTexture(_texture, VideoFrame::SIZE, VideoFrame::SIZE, frame.rgba.data());
        _uploaded = frame.version;
    }
    const UiRect& r = ctx.screenRect;
    list.AddQuad(_texture, r.x, r.y, r.XMax(), r.YMax(), 0, 0, 1, 1, color);
}

} // namespace Platform
