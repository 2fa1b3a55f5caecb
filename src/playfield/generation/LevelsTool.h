#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Playfield {
class GameGrid;
} // namespace Playfield

namespace Playfield::Generation {

class EditingSession;
class ToolArguments;

// The level designer's command-line tool: lays dominoes along curves and from pictures, adds pieces,
// renders previews and rewrites documents in canonical form. Every failure is one line on `err`
// naming the file and what is wrong, with a non-zero result; a document that could not be read is
// never written.
class LevelsTool {
public:
    static constexpr int OK = 0;
    static constexpr int BAD_INPUT = 1;
    static constexpr int BAD_USAGE = 2;
    static constexpr int DEFAULT_TRIES = 3;

    LevelsTool(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}
    // The arguments after the program's name.
    int Run(const std::vector<std::string>& args);

private:
    int Curve(const ToolArguments& a);
    int Picture(const ToolArguments& a);
    int Add(const ToolArguments& a);
    int Preview(const ToolArguments& a);
    // The contact sheet of a catalogue's levels; `range` is "A-B" (or "A"), all levels when empty.
    int CatalogueSheet(const std::filesystem::path& catalogue, const std::optional<std::string>& range,
                       const std::filesystem::path& sheet, float scale);
    int Format(const ToolArguments& a);

    int Fail(const std::string& file, const std::string& what);
    int Usage(const std::string& command, const std::string& what);
    // The stage at `path` opened for editing, or a new one when the file is missing and that is
    // allowed; nothing (after the error line) otherwise.
    GameGrid* Open(EditingSession& session, const std::filesystem::path& path, bool allowNew, int tries);
    // The document's text, or nothing after the error line.
    std::optional<std::string> ReadDocument(const std::filesystem::path& path);
    // Every obstacle and table the document names must have a template, or editing would drop it.
    bool CheckTemplates(EditingSession& session, const std::string& json, const std::filesystem::path& path);
    bool Write(const std::filesystem::path& path, const std::string& document);

    std::ostream& _out;
    std::ostream& _err;
};

} // namespace Playfield::Generation
