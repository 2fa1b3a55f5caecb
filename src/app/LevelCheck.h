#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace App {

// The level designer's `check`: finds with the real physics, for every stage of a catalogue (or the
// stage documents named), throws a finger could make that win it within its tries, and stores them in
// the solutions file beside the catalogue; with --replay it only plays the stored throws back and fails
// when one no longer wins. Every failure is one line on `err` naming the file or stage; a file that
// cannot be read is never written.
class LevelCheck {
public:
    static constexpr int OK = 0;
    static constexpr int FAILED = 1; // a stage not won, or a file that cannot be read
    static constexpr int BAD_USAGE = 2;

    LevelCheck(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}
    // The arguments after "check".
    int Run(const std::vector<std::string>& args);
    static const char* Help();

private:
    int Fail(const std::string& file, const std::string& what);

    std::ostream& _out;
    std::ostream& _err;
};

} // namespace App
