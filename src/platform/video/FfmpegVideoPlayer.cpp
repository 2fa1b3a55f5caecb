/*
 * Plays a video file by decoding on a worker thread ahead of the main thread's clock. Prepare
 * starts Shared::Work, which drives a Decoder and queues scaled pictures in `ready`; Tick takes
 * the ones that are due and returns buffers through `spare`. The threads meet only in Shared,
 * whose mutex guards the changing state and whose `wake` tells the worker of room, a seek or the
 * end. The worker raises no events: it leaves its failure in `problem` and returns, and a later
 * Tick reports it. StopWorker must join the thread before Shared is freed, since the worker holds
 * a plain pointer to it.
 */
#include "platform/video/FfmpegVideoPlayer.h"

#include "platform/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>

namespace Platform {
namespace {

// 512 * 512 * 4 = 1,048,576 bytes, the same size as VideoFrame::rgba, which lets Tick swap the two
// buffers.
constexpr std::size_t FRAME_BYTES = static_cast<std::size_t>(VideoFrame::SIZE) * VideoFrame::SIZE * 4;
// A clip that stops this much before the length its container states is taken as cut off.
constexpr double SHORT_END_SECONDS = 0.5;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// One open file: its video stream, decoder and scaler, each freed with the decoder.
class Decoder {
public:
    // End means the clip was complete; one that stops too early comes back as Failed, as Ended
    // decides.
    enum class Step { Picture, End, Failed };

    // These calls accept null, so a decoder whose Open stopped halfway is freed the same way.
    ~Decoder() {
        sws_freeContext(_scaler);
        av_frame_free(&_picture);
        av_packet_free(&_packet);
        avcodec_free_context(&_codec);
        avformat_close_input(&_format);
    }

    // On false `problem` holds the reason, and whatever was already allocated stays in the members
    // for the destructor.
    bool Open(const std::string& path, std::string& problem) {
        int code = avformat_open_input(&_format, path.c_str(), nullptr, nullptr);
        if (code < 0) {
            problem = "cannot open the file (" + AvError(code) + ")";
            return false;
        }
        // Reads ahead in the file where the header alone does not give the sizes, rates and times
        // used below.
        if ((code = avformat_find_stream_info(_format, nullptr)) < 0) {
            problem = "cannot read the streams (" + AvError(code) + ")";
            return false;
        }
        const AVCodec* codec = nullptr;
        // Passing `&codec` limits the choice to streams that have a decoder, so a video stream in
        // an unsupported format also ends as "no video stream".
        _stream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (_stream < 0 || !codec) {
            problem = "no video stream";
            return false;
        }
        // Sound and every other stream stay unread.
        for (unsigned i = 0; i < _format->nb_streams; ++i)
            if (static_cast<int>(i) != _stream) _format->streams[i]->discard = AVDISCARD_ALL;
        const AVStream* stream = _format->streams[_stream];
        const AVCodecParameters* parameters = stream->codecpar;
        // Checked before the decoder is set up, so an oversized picture costs no picture memory: a
        // side of 4096 passes, 4097 does not.
        if (parameters->width <= 0 || parameters->height <= 0 ||
            parameters->width > FfmpegVideoPlayer::MAX_SOURCE_SIDE ||
            parameters->height > FfmpegVideoPlayer::MAX_SOURCE_SIDE) {
            problem = "picture size " + std::to_string(parameters->width) + "x" +
                      std::to_string(parameters->height) + " out of range";
            return false;
        }
        _codec = avcodec_alloc_context3(codec);
        if (!_codec || avcodec_parameters_to_context(_codec, parameters) < 0) {
            problem = "cannot set up the decoder";
            return false;
        }
        // Decoding stays on the calling thread; the codec starts none of its own.
        _codec->thread_count = 1;
        if ((code = avcodec_open2(_codec, codec, nullptr)) < 0) {
            problem = "cannot open the decoder (" + AvError(code) + ")";
            return false;
        }
        _packet = av_packet_alloc();
        _picture = av_frame_alloc();
        if (!_packet || !_picture) {
            problem = "out of memory";
            return false;
        }
        // Stamps in the stream count in this unit: with a time base of 1/1024, a stamp of 512 is
        // 0.5 s.
        _timeBase = av_q2d(stream->time_base);
        const AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        // The rate is turned over to give the length of one picture: 25/1 becomes 1/25, or 0.04 s.
        // Without a usable rate 30 pictures a second are assumed.
        _frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
        if (stream->duration > 0)
            _duration = static_cast<double>(stream->duration) * _timeBase;
        else if (_format->duration > 0)
            _duration = static_cast<double>(_format->duration) / AV_TIME_BASE;
        // A stream may begin at a stamp other than 0. Next subtracts this start and Seek adds it
        // back, so callers count from the clip's beginning.
        _start =
            stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * _timeBase : 0.0;
        return true;
    }

    double Duration() const { return _duration; }
    double FrameSeconds() const { return _frameSeconds; }

    // The next picture, scaled into `rgba` when it is given (FRAME_BYTES), its time in `time`.
    Step Next(std::uint8_t* rgba, double& time, std::string& problem) {
        // The decoder is asked for a picture first and fed only when it wants input, because one
        // packet may give no picture or several.
        for (;;) {
            const int code = avcodec_receive_frame(_codec, _picture);
            if (code == 0) {
                // A picture without a stamp is placed one picture length after the previous one:
                // after 0.40 s at 25 pictures a second it gets 0.44 s.
                const std::int64_t stamp = _picture->best_effort_timestamp;
                time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * _timeBase - _start
                                               : _last + _frameSeconds;
                _last = time;
                ++_pictures;
                const bool scaled = !rgba || Scale(rgba, problem);
                // Released only after Scale, which reads the picture's planes.
                av_frame_unref(_picture);
                return scaled ? Step::Picture : Step::Failed;
            }
            if (code == AVERROR_EOF) return Ended(problem);
            if (code != AVERROR(EAGAIN)) {
                problem = "cannot decode a picture (" + AvError(code) + ")";
                return Step::Failed;
            }
            // No more input will come while draining, so asking again would loop for ever.
            if (_draining) return Ended(problem);
            const int read = av_read_frame(_format, _packet);
            if (read == AVERROR_EOF) {
                // The null packet makes the decoder hand out the pictures it still holds back for
                // reordering, then AVERROR_EOF. Without it the last pictures of a clip could be
                // lost.
                _draining = true;
                avcodec_send_packet(_codec, nullptr);
                continue;
            }
            if (read < 0) {
                problem = "cannot read the file (" + AvError(read) + ")";
                return Step::Failed;
            }
            if (_packet->stream_index != _stream) {
                av_packet_unref(_packet);
                continue;
            }
            const int sent = avcodec_send_packet(_codec, _packet);
            // The decoder keeps its own reference to the data, and the packet must be emptied
            // before the next read.
            av_packet_unref(_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                problem = "cannot decode a picture (" + AvError(sent) + ")";
                return Step::Failed;
            }
        }
    }

    // Back to `seconds` (the key picture at or before it; the caller skips what comes before).
    bool Seek(double seconds, std::string& problem) {
        // The reverse of the sum in Next: 2.0 s with a start of 0.5 s and a time base of 1/1024
        // gives 2.5 * 1024 = 2560.
        const auto stamp = static_cast<std::int64_t>((seconds + _start) / _timeBase);
        const int code = av_seek_frame(_format, _stream, stamp, AVSEEK_FLAG_BACKWARD);
        if (code < 0) {
            problem = "cannot seek (" + AvError(code) + ")";
            return false;
        }
        // Drops pictures from the old position, and lets a decoder that was already drained accept
        // packets again.
        avcodec_flush_buffers(_codec);
        _draining = false;
        // Set one picture back, so that a first picture without a stamp gets exactly `seconds`.
        _last = seconds - _frameSeconds;
        return true;
    }

private:
    // Tells a complete clip from a cut one. With 10 s stated and 0.04 s a picture, a last picture
    // at 9.96 s reaches 10.0 and is End; one at 9.00 s reaches 9.04, below 9.5, and is Failed.
    // Without a stated length only a clip with no picture fails.
    Step Ended(std::string& problem) {
        if (_pictures == 0) {
            problem = "no picture in the file";
            return Step::Failed;
        }
        const double reached = _last + _frameSeconds;
        if (_duration > 0 && reached < _duration - SHORT_END_SECONDS) {
            problem = "the file ends at " + Seconds(reached) + " of its " + Seconds(_duration) + " (cut off)";
            return Step::Failed;
        }
        return Step::End;
    }

    bool Scale(std::uint8_t* rgba, std::string& problem) {
        // The scaler is reused while size and pixel format stay the same and replaced when a
        // picture differs. Width and height are scaled separately, so a 1920 x 1080 picture is
        // squeezed into the square.
        _scaler = sws_getCachedContext(
            _scaler, _picture->width, _picture->height, static_cast<AVPixelFormat>(_picture->format),
            VideoFrame::SIZE, VideoFrame::SIZE, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!_scaler) {
            problem = "cannot scale a picture of that format";
            return false;
        }
        // RGBA is packed, so only the first plane is used; a row is 512 * 4 = 2048 bytes without
        // padding.
        std::uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
        int strides[4] = {VideoFrame::SIZE * 4, 0, 0, 0};
        sws_scale(_scaler, _picture->data, _picture->linesize, 0, _picture->height, planes, strides);
        return true;
    }

    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    SwsContext* _scaler = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _picture = nullptr;
    int _stream = -1;
    double _timeBase = 0.0;
    double _frameSeconds = 1.0 / 30.0;
    double _duration = 0.0;
    double _start = 0.0;
    double _last = 0.0;
    bool _draining = false;
    // Counted over the decoder's whole life; a seek does not set it back.
    std::uint64_t _pictures = 0;
};

struct Picture {
    std::vector<std::uint8_t> rgba;
    double playTime = 0.0; // on the player's clock, which runs on across loops
    double clipTime = 0.0;
};

} // namespace

// What the two threads share. `path` and `looping` are set before the thread starts, and the
// worker reads `path` without the lock; the other fields are touched under `mutex` once it runs.
struct FfmpegVideoPlayer::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::string path;
    bool quit = false;
    bool looping = true;
    std::optional<double> seekTo;
    std::uint64_t generation = 0; // grows with every seek; pictures of an older one are dropped
    std::deque<Picture> ready;
    // Buffers waiting to be filled. They circle between here, the worker, `ready` and the shown
    // frame, so playing allocates no pixels.
    std::vector<std::vector<std::uint8_t>> spare;
    bool opened = false;
    double duration = 0.0;
    std::string problem;

    void Work();
};

// The worker's whole life: open, then decode until told to quit or until something fails. Decoding
// and seeking run without the lock, so Tick does not wait for them.
void FfmpegVideoPlayer::Shared::Work() {
    Decoder decoder;
    std::string failure;
    if (!decoder.Open(path, failure)) {
        std::lock_guard lock(mutex);
        problem = failure;
        return;
    }
    {
        std::lock_guard lock(mutex);
        opened = true;
        duration = decoder.Duration();
    }
    double loopBase = 0.0, skipBefore = -1.0;
    bool ended = false;
    for (;;) {
        std::vector<std::uint8_t> buffer;
        std::uint64_t startedIn = 0;
        {
            std::unique_lock lock(mutex);
            // A seek or quit wakes the worker even when the queue is full or the clip has ended;
            // room in the queue counts only before the end.
            wake.wait(lock, [&] { return quit || seekTo || (!ended && ready.size() < QUEUE_FRAMES); });
            if (quit) return;
            if (seekTo) {
                const double target = *seekTo;
                seekTo.reset();
                lock.unlock();
                if (!decoder.Seek(target, failure)) {
                    std::lock_guard relock(mutex);
                    problem = failure;
                    return;
                }
                // SetTime put the clock on the clip's own time, so the sum of earlier loops no
                // longer applies.
                loopBase = 0.0;
                // The file is entered at a key picture that may lie earlier. For a target of 2.0 s
                // at 0.04 s a picture, those before 1.98 s are decoded but dropped; the half
                // picture absorbs rounding in the stamps.
                skipBefore = target - decoder.FrameSeconds() / 2;
                ended = false;
                continue;
            }
            // Noted before decoding, so the check below can tell whether SetTime came in between.
            startedIn = generation;
            // `spare` is not empty here: five buffers circulate, at most three are in `ready`, and
            // the worker holds none.
            buffer = std::move(spare.back());
            spare.pop_back();
        }
        double time = 0.0;
        const Decoder::Step step = decoder.Next(buffer.data(), time, failure);
        std::lock_guard lock(mutex);
        if (step == Decoder::Step::Failed) {
            problem = failure;
            return;
        }
        if (step == Decoder::Step::End) {
            spare.push_back(std::move(buffer));
            if (!looping) {
                // The worker then sleeps until a seek or quit, so a finished clip can still be
                // rewound.
                ended = true;
                continue;
            }
            const double length = std::max(duration, time + decoder.FrameSeconds());
            loopBase += std::max(length, decoder.FrameSeconds());
            // Rewinding reads the file, so the lock is let go meanwhile. It must be held again
            // before the scope is left, because the lock_guard unlocks it there.
            mutex.unlock();
            const bool sought = decoder.Seek(0.0, failure);
            mutex.lock();
            if (!sought) {
                problem = failure;
                return;
            }
            skipBefore = -1.0;
            continue;
        }
        if (startedIn != generation || time < skipBefore) {
            spare.push_back(std::move(buffer));
            continue;
        }
        // In the second round of a 10 s clip the picture at 0.04 s gets play time 10.04 and clip
        // time 0.04, so the clock need not jump back.
        ready.push_back({std::move(buffer), loopBase + time, time});
    }
}

FfmpegVideoPlayer::FfmpegVideoPlayer() {
    av_log_set_level(AV_LOG_QUIET); // faults come back as codes and are reported by the player
}

FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    StopWorker();
}

// Ends the worker and drops the queue; the shown frame stays. Also works when nothing was started.
void FfmpegVideoPlayer::StopWorker() {
    if (_shared) {
        {
            // Setting `quit` under the lock keeps the worker from missing it between its check and
            // its sleep.
            std::lock_guard lock(_shared->mutex);
            _shared->quit = true;
        }
        _shared->wake.notify_all();
    }
    if (_worker.joinable()) _worker.join();
    _shared.reset();
    _prepared = _preparing = _playing = false;
}

void FfmpegVideoPlayer::SetSource(const std::string& path) {
    StopWorker();
    _source = path;
    _clock = 0.0;
    _duration = 0.0;
    _failed = false;
    _shown = 0;
}

// Does nothing while a source is prepared or being prepared, so there is at most one worker.
// Unlike Play, it may be called again after a failure.
void FfmpegVideoPlayer::Prepare() {
    if (_prepared || _preparing) return;
    if (_source.empty()) {
        Fail("no source set");
        return;
    }
    _failed = false;
    _shared = std::make_unique<Shared>();
    _shared->path = _source;
    _shared->looping = _looping;
    // One buffer more than the queue holds, for the picture being decoded.
    for (std::size_t i = 0; i < QUEUE_FRAMES + 1; ++i)
        _shared->spare.emplace_back(FRAME_BYTES);
    _preparing = true;
    _clock = 0.0;
    _worker = std::thread([shared = _shared.get()] { shared->Work(); });
}

void FfmpegVideoPlayer::Play() {
    if (_failed) return;
    if (!_prepared) Prepare();
    _playing = true;
}

void FfmpegVideoPlayer::Pause() {
    _playing = false;
}

void FfmpegVideoPlayer::Stop() {
    _playing = false;
    if (_prepared) SetTime(0.0);
}

// Queued pictures are dropped and the worker is sent to the new place. Negative times become 0;
// without a worker the call has no effect.
void FfmpegVideoPlayer::SetTime(double seconds) {
    if (!_shared) return;
    seconds = std::max(0.0, seconds);
    {
        std::lock_guard lock(_shared->mutex);
        while (!_shared->ready.empty()) {
            _shared->spare.push_back(std::move(_shared->ready.front().rgba));
            _shared->ready.pop_front();
        }
        _shared->seekTo = seconds;
        // A picture being decoded right now belongs to the old place; the new number makes the
        // worker throw it away.
        ++_shared->generation;
    }
    _shared->wake.notify_all();
    _clock = seconds;
}

void FfmpegVideoPlayer::SetAudioTrackEnabled(bool enabled) {
    if (enabled) Log::Dev("video: this player has no sound output; the sound track stays off");
}

// `problem` must not refer into Shared, which StopWorker frees. The event comes last, so a handler
// may set and prepare a new source without its state being overwritten here.
void FfmpegVideoPlayer::Fail(const std::string& problem) {
    Log::Warning("video: \"" + _source + "\": " + problem);
    StopWorker();
    _failed = true;
    OnError.Raise(problem);
}

void FfmpegVideoPlayer::Tick(double deltaSeconds) {
    if (!_shared) return;
    std::string problem;
    bool preparedNow = false, took = false;
    {
        std::lock_guard lock(_shared->mutex);
        problem = _shared->problem;
        // Prepared means the first picture is there, not just that the file opened.
        if (problem.empty() && _preparing && _shared->opened && !_shared->ready.empty()) {
            _preparing = false;
            _prepared = preparedNow = true;
            _duration = _shared->duration;
        }
        if (problem.empty() && _prepared) {
            // The clock stands still in the Tick that prepares, so that Tick's delta does not skip
            // the start.
            if (_playing && !preparedNow) _clock += deltaSeconds;
            // The latest picture that is due; the ones it passes are skipped.
            while (!_shared->ready.empty() && (preparedNow || _shared->ready.front().playTime <= _clock)) {
                // With the clock at 0.10 and pictures at 0.04, 0.08 and 0.12, the first two are
                // taken, 0.08 stays shown and 0.12 waits. On preparing, exactly one is taken
                // whatever its time.
                Picture& picture = _shared->ready.front();
                // After the swap `picture` holds the buffer shown before, which goes back to be
                // filled again.
                std::swap(_frame.rgba, picture.rgba);
                _frame.time = picture.clipTime;
                _shared->spare.push_back(std::move(picture.rgba));
                _shared->ready.pop_front();
                took = true;
                if (preparedNow) break;
            }
        }
    }
    if (took) {
        // Grows by one for a Tick, however many pictures were passed, as only the last is shown.
        ++_frame.version;
        ++_shown;
        _shared->wake.notify_all();
    }
    // Reported after the lock is released: Fail joins the worker, which may need the mutex, and
    // then frees that mutex. OnPrepared waits too, since a handler may call SetTime, which locks
    // it.
    if (!problem.empty()) {
        Fail(problem);
        return;
    }
    if (preparedNow) OnPrepared.Raise();
}

bool FfmpegVideoPlayer::Verify(const std::string& path, std::string& problem) {
    av_log_set_level(AV_LOG_QUIET);
    Decoder decoder;
    if (!decoder.Open(path, problem)) return false;
    double time = 0.0;
    for (;;) {
        // Without a buffer Next skips the scaling but still decodes every picture.
        switch (decoder.Next(nullptr, time, problem)) {
        case Decoder::Step::Picture:
            break;
        case Decoder::Step::End:
            return true;
        case Decoder::Step::Failed:
            return false;
        }
    }
}

} // namespace Platform
