#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace App {

// Writes a frame every few seconds of game time into a folder, as frame-0000.png, frame-0001.png, ...,
// to look at a whole session afterwards. The first frame is written at once.
class FrameRecorder {
public:
    // `save` writes the frame on screen to a file and tells whether it could.
    using SaveFrame = std::function<bool(const std::string& path)>;

    FrameRecorder(std::filesystem::path folder, float everySeconds, SaveFrame save);
    // False (after a message naming the folder) when the folder cannot be made.
    bool Ready() const { return _ready; }
    // After a frame was drawn, at `gameSeconds` of game time.
    void AfterFrame(double gameSeconds);
    int Written() const { return _written; }

    static std::string FileName(int index);

private:
    std::filesystem::path _folder;
    float _every;
    SaveFrame _save;
    bool _ready = false;
    bool _failed = false;
    double _next = 0.0;
    int _written = 0;
};

} // namespace App
