/*
 * Gives tests a throwaway folder on disk and a record of what was logged, both tied to the
 * lifetime of an object. The folder is made in the constructor and deleted in the destructor, so
 * whatever uses its path should be destroyed first. The log capture installs itself as the log's
 * sink and collects lines that tests then search by text, level or prefix.
 */
#pragma once

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "krevolt-test-XXXXXX").string();
        // mkdtemp replaces the six X's in place with a unique ending, so the string must be
        // writable and holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDataFolder() {
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the same folder a second time, or while the other still uses it.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void Write(const std::filesystem::path& name, std::string_view text) const {
        // Replaces an earlier file of that name; binary mode keeps the text byte for byte.
        std::ofstream out(_path / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path _path;
};

// Collects every log line while alive, in place of the usual output.
class LogCapture {
public:
    struct Line {
        Platform::Log::Level level;
        std::string text;
    };

    LogCapture() {
        // The sink holds a pointer to this object, which is why copying is ruled out below. The
        // text arrives as a view and is copied to outlast the call.
        Platform::Log::SetSink([this](Platform::Log::Level level, std::string_view text) {
            _lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Platform::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

    // Matches a whole line, not a part of one.
    bool Has(std::string_view text) const {
        return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) { return l.text == text; });
    }
    // Lines of warning or error level that contain every one of `parts`.
    std::vector<std::string> Warnings(std::initializer_list<std::string_view> parts = {}) const {
        std::vector<std::string> found;
        for (const Line& l : _lines) {
            if (l.level == Platform::Log::Level::Dev) continue;
            // With no parts given this holds for every line, so all warnings and errors are
            // returned.
            if (std::all_of(parts.begin(), parts.end(),
                            [&](std::string_view p) { return l.text.find(p) != std::string::npos; }))
                found.push_back(l.text);
        }
        return found;
    }
    // Developer lines that start with `prefix`.
    std::vector<std::string> DevLinesStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const Line& l : _lines)
            if (l.level == Platform::Log::Level::Dev && l.text.starts_with(prefix)) found.push_back(l.text);
        return found;
    }

private:
    std::vector<Line> _lines;
};

} // namespace TestSupport
