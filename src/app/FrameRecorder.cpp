#include "app/FrameRecorder.h"

#include <cstdio>
#include <system_error>

namespace App {

FrameRecorder::FrameRecorder(std::filesystem::path folder, float everySeconds, SaveFrame save)
    : _folder(std::move(folder)), _every(everySeconds), _save(std::move(save)) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    _ready = !ec && std::filesystem::is_directory(_folder, ec);
    if (!_ready)
        std::fprintf(stderr, "krevolt: --screenshot-every: cannot make the folder %s: %s\n",
                     _folder.string().c_str(), ec ? ec.message().c_str() : "not a folder");
}

std::string FrameRecorder::FileName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", index);
    return name;
}

void FrameRecorder::AfterFrame(double gameSeconds) {
    if (!_ready || _failed || gameSeconds < _next) return;
    const std::filesystem::path path = _folder / FileName(_written);
    if (!_save(path.string())) {
        // One message, not one a frame: the rest of the session goes on without frames.
        std::fprintf(stderr, "krevolt: could not write %s; no more frames are written\n",
                     path.string().c_str());
        _failed = true;
        return;
    }
    ++_written;
    // Marks on a fixed grid, so a slow frame does not shift every later one.
    while (_next <= gameSeconds)
        _next += _every;
}

} // namespace App
