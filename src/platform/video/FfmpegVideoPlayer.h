#pragma once

#include "platform/video/IVideoPlayer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Platform {

// The desktop's video player, on FFmpeg's libraries. One worker thread per prepared source opens the
// file, decodes its pictures ahead of the clock (a few at most) and scales each into the 512 x 512
// frame; the main thread only swaps finished pictures in (no allocation while playing). Only the video
// stream is read: every other stream is discarded unread, so there is never any sound. A file that
// cannot be opened, has no picture, fails to decode or ends short of its stated length is an error:
// OnError with what is wrong, a warning naming the file, and the player stops (never a crash).
class FfmpegVideoPlayer final : public IVideoPlayer {
public:
    static constexpr int MAX_SOURCE_SIDE = 4096; // larger pictures are refused
    static constexpr std::size_t QUEUE_FRAMES = 4;

    FfmpegVideoPlayer();
    ~FfmpegVideoPlayer() override;
    FfmpegVideoPlayer(const FfmpegVideoPlayer&) = delete;
    FfmpegVideoPlayer& operator=(const FfmpegVideoPlayer&) = delete;

    void SetSource(const std::string& path) override;
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetTime(double seconds) override;
    // The time of the picture shown, in the clip.
    double Time() const override { return _frame.time; }
    bool IsPrepared() const override { return _prepared; }
    bool IsPlaying() const override { return _playing; }
    void SetLooping(bool looping) override { _looping = looping; }
    void SetAudioTrackEnabled(bool enabled) override;
    bool AudioTrackEnabled() const override { return false; }
    void Tick(double deltaSeconds) override;
    const VideoFrame& Frame() const override { return _frame; }

    // The clip's length in seconds once prepared (0 before).
    double Duration() const { return _duration; }
    // Pictures taken up by the main thread since the source was set.
    std::uint64_t FramesShown() const { return _shown; }

    // Decodes the whole file on the calling thread: true when it opens, holds a video stream and every
    // picture decodes to its stated end; otherwise false with `problem` set.
    static bool Verify(const std::string& path, std::string& problem);

private:
    struct Shared;
    void StopWorker();
    void Fail(const std::string& problem);

    std::unique_ptr<Shared> _shared;
    std::thread _worker;
    VideoFrame _frame;
    double _clock = 0.0;
    double _duration = 0.0;
    bool _prepared = false;
    bool _preparing = false;
    bool _playing = false;
    bool _looping = true;
    bool _failed = false;
    std::uint64_t _shown = 0;
};

} // namespace Platform
