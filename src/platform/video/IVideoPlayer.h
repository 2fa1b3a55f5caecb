#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The picture a video player shows: SIZE x SIZE RGBA8 pixels, rows from the top. `version` grows with
// every new picture, so a graphic uploads it only when it changed.
struct VideoFrame {
    static constexpr int SIZE = 512;
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(SIZE) * SIZE * 4, 0);
    std::uint64_t version = 0;
    double time = 0.0; // seconds into the clip
};

// A video player on the platform: a local file as its source, prepared before it plays, its pictures
// rendered into one VideoFrame. Every call and both events belong to the main thread; Tick, once a
// frame, moves the player's clock and takes up what was decoded elsewhere.
class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;

    // A file on the device. Stops what played before; the player is no longer prepared.
    virtual void SetSource(const std::string& path) = 0;
    const std::string& Source() const { return _source; }
    // Opens the source and decodes its first picture; OnPrepared or OnError follows in a later Tick.
    virtual void Prepare() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Back to the start, paused, still prepared.
    virtual void Stop() = 0;
    virtual void SetTime(double seconds) = 0;
    virtual double Time() const = 0;
    virtual bool IsPrepared() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetLooping(bool looping) = 0;
    // Whether the sound track would be heard. Banners play without sound.
    virtual void SetAudioTrackEnabled(bool enabled) = 0;
    virtual bool AudioTrackEnabled() const = 0;

    virtual void Tick(double deltaSeconds) = 0;
    virtual const VideoFrame& Frame() const = 0;

    Event<> OnPrepared;
    Event<const std::string&> OnError;

protected:
    std::string _source;
};

} // namespace Platform
