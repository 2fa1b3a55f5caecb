/*
 * Runs the command line that builds, edits, draws and reformats stage documents. Run picks the
 * command by the first argument and passes the rest on as parsed options. The editing commands
 * check their arguments, open the document in an EditingSession, change its grid and write the
 * whole document back. Previews are drawn from parsed documents and build no grid. Problems are
 * printed where they are found, so a null, empty or false result from Open, ReadDocument,
 * CheckTemplates or Write has already been reported and the caller just returns BAD_INPUT.
 */
#include "playfield/generation/LevelsTool.h"

#include "levels/LevelCatalogue.h"
#include "platform/assets/ImageFile.h"
#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "playfield/GameGrid.h"
#include "playfield/LevelDocument.h"
#include "playfield/ObstacleFactory.h"
#include "playfield/PlayfieldTemplates.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/generation/BezierSpline.h"
#include "playfield/generation/CurveGenerator.h"
#include "playfield/generation/EditingSession.h"
#include "playfield/generation/GridGenerator.h"
#include "playfield/generation/StagePreview.h"
#include "playfield/generation/ToolArguments.h"

#include <map>
#include <ostream>
#include <sstream>
#include <system_error>

namespace Playfield::Generation {

namespace fs = std::filesystem;
using Platform::Color;
using Platform::Vector3;

namespace {

const char* const MAIN_HELP = R"(usage: krevolt-levels <command> [arguments]

commands:
  curve     lay dominoes along a spline into a new or existing stage document
  picture   lay a grid of dominoes from a picture
  add       add crystals, obstacles and guide paths to a stage document
  preview   render stages top-down to PNG (one each, or a contact sheet)
  format    rewrite stage documents in canonical form
  check     find and store throws that win every stage, or replay them (--replay)

'krevolt-levels <command> --help' tells more. Points are "x,z" on the table or "x,y,z";
colours are RRGGBB, RRGGBBAA or "r,g,b[,a]".
)";

// The keys double as the list of accepted commands: Run turns away a name that has no entry here
// before it looks at the options.
const std::map<std::string, std::string> CommandHelp = {
    {"curve", R"(usage: krevolt-levels curve DOC.json --points P P [P...] [options]

Lays a row of dominoes along a smooth curve through the points (x,z on the table), each domino
turned to look at the one before it, and writes DOC.json (made when missing).
  --points P...      the points the curve passes through (at least two)
  --bezier           take the points as Bezier control points instead: anchor, handle, handle,
                     anchor... (3n+1 points)
  --step S           spacing along the curve (0.5)
  --unequal-steps    step through the curve's parameter instead of its length
  --from C           colour of the row (grey 808080)
  --to C             with equal steps, shade towards this colour; a colour with no channel of
                     1 or more counts as black, and black means no shading (default black)
  --tries N          tries of a new stage (3)
)"},
    {"picture", R"(usage: krevolt-levels picture DOC.json --image PICTURE.png [options]

Lays a grid of dominoes coloured by a picture, scaled to WIDTH x HEIGHT by nearest neighbour;
pixels with alpha below 0.5 leave gaps. Column c stands at x = origin.x + c * spacing-x and row r
(from the picture's top) at z = origin.z + r * spacing-y. Writes DOC.json (made when missing).
  --image FILE       the picture (PNG or any format stb_image reads)
  --width W          columns (the picture's width)
  --height H         rows (the picture's height)
  --spacing S        both spacings (1); --spacing-x S, --spacing-y S set one
  --angle A          turn of every domino about the vertical, degrees (0)
  --color C          colour when no picture colour applies (white)
  --path-finding     turn the dominoes of the region of pixel (0,0)'s colour along a flood fill
                     from that corner, so that they fall in a chain from it
  --origin X,Z       world place of column 0, row 0 (centres the grid on the table's middle)
  --tries N          tries of a new stage (3)
)"},
    {"add", R"(usage: krevolt-levels add DOC.json [pieces...]

Adds pieces to an existing stage document, in the order given:
  --crystal P...         crystals at the points (x,z or x,y,z; height 0.1 when not given)
  --crystal-color C      colour of the crystals that follow (the crystal template's)
  --obstacle NAME        an obstacle by template name (any letter case), at the origin unless:
  --at P                 place of the last obstacle (height 0.1 when not given)
  --rotation DEG         its turn about the vertical
  --scale S | SX,SY,SZ   its scale
  --guide P P [P...]     a guide path through the points
  --tries N              the stage's tries
)"},
    {"preview", R"(usage: krevolt-levels preview DOC.json... [--out PNG] [--scale PX]
       krevolt-levels preview --sheet SHEET.png DOC.json... [--columns N] [--scale PX]
       krevolt-levels preview --sheet SHEET.png --catalogue CATALOGUE.json [--levels A-B] [--scale PX]

Renders each stage from above (x to the right, the ball's end on the right; z downwards) to
DOC.preview.png, or to --out with a single document; --sheet puts every stage on one contact sheet in
rows of --columns (2). With --catalogue the sheet has one row per level (levels A to B, counted from
1; all by default): the level's number, scheme and kind above its stages, numbered in play order.
--scale is pixels per world unit (24).
)"},
    {"format", R"(usage: krevolt-levels format DOC.json... [--check]

Rewrites each document in the canonical form the editor writes. With --check nothing is written;
the documents that are not canonical are listed and the result is 1.
)"},
};

std::string WithoutClone(std::string name) {
    // Searching from the start again after each cut removes repeated suffixes too:
    // "Table(Clone)(Clone)" becomes "Table". The 7 in the erase is the length of "(Clone)".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;)
        name.erase(at, 7);
    return name;
}

} // namespace

// For trouble with a file: reading it, writing it or what it holds. It returns BAD_INPUT so that a
// command can end with the call itself; the helpers that return something else drop the value.
int LevelsTool::Fail(const std::string& file, const std::string& what) {
    _err << "krevolt-levels: " << file << ": " << what << '\n';
    return BAD_INPUT;
}

// For mistakes in the command line itself, which end in BAD_USAGE and point to the help. Each use
// comes before its command has written anything, so a usage error leaves the files as they were.
int LevelsTool::Usage(const std::string& command, const std::string& what) {
    _err << "krevolt-levels " << command << ": " << what << " (see --help)\n";
    return BAD_USAGE;
}

int LevelsTool::Run(const std::vector<std::string>& args) {
    // Help that was asked for goes to the normal output and succeeds; an empty command line prints
    // the same text as an error and returns BAD_USAGE.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? _err : _out) << MAIN_HELP;
        return args.empty() ? BAD_USAGE : OK;
    }
    const std::string& command = args[0];
    const ToolArguments a(std::vector<std::string>(args.begin() + 1, args.end()));
    const auto help = CommandHelp.find(command);
    // Tested before --help is honoured, so an unknown command fails even when its help is asked
    // for.
    if (help == CommandHelp.end()) {
        _err << "krevolt-levels: unknown command \"" << command << "\"\n" << MAIN_HELP;
        return BAD_USAGE;
    }
    if (a.Has("help")) {
        _out << help->second;
        return OK;
    }
    if (command == "curve") return Curve(a);
    if (command == "picture") return Picture(a);
    if (command == "add") return Add(a);
    if (command == "preview") return Preview(a);
    // Only format is left here, since the lookup above lets through no name without a help entry.
    // A new entry in CommandHelp needs its own branch above, or it would run as format and rewrite
    // its documents.
    return Format(a);
}

// Empty means the reader's reason has been printed, so a caller must not report the failure again.
std::optional<std::string> LevelsTool::ReadDocument(const fs::path& path) {
    Platform::RegularFile::Result read = Platform::RegularFile::Read(path);
    if (!read.text) Fail(path.string(), read.problem);
    return std::move(read.text);
}

// Parses the document just for checking, before a grid is built from it, so that a missing
// template is reported by its name and its place in the document. The check stops at the first one
// missing.
bool LevelsTool::CheckTemplates(EditingSession& session, const std::string& json, const fs::path& path) {
    SerializedGrid doc;
    try {
        doc = ParseLevelDocument(json, path.string());
    } catch (const LevelDocumentError& e) {
        _err << "krevolt-levels: " << e.what() << '\n';
        return false;
    }
    // A table may be recorded under the name of an instance, so the suffix is cut before the
    // lookup: "TableMain(Clone)" is checked as "TableMain", and an empty name stands for that same
    // template.
    const std::string table = doc.tablePrefab.empty() ? "TableMain" : WithoutClone(doc.tablePrefab);
    if (!session.Holder().PrefabByName(table)) {
        Fail(path.string(), "table template \"" + table + "\" does not exist");
        return false;
    }
    // The index in the message counts from 0, like the array in the document: the third obstacle
    // is reported as obstacles[2].
    for (size_t i = 0; i < doc.obstacles.size(); ++i) {
        const std::string name = ObstacleFactory::TemplateName(doc.obstacles[i], "");
        if (!session.Holder().PrefabByName(name)) {
            Fail(path.string(),
                 "obstacles[" + std::to_string(i) + "]: template \"" + name + "\" does not exist");
            return false;
        }
    }
    return true;
}

// The grid returned lives in the session's engine, so the session must outlive every use of the
// pointer. Null means the problem is already printed. The tries reach only a new grid; a document
// that exists keeps its own count.
GameGrid* LevelsTool::Open(EditingSession& session, const fs::path& path, bool allowNew, int tries) {
    std::error_code ec;
    if (allowNew && !fs::exists(path, ec)) return &session.NewGrid(tries);
    const auto json = ReadDocument(path);
    if (!json || !CheckTemplates(session, *json, path)) return nullptr;
    // LoadGrid destroys its half-built grid before it throws on, so a failure here leaves no grid
    // behind in the session.
    try {
        return &session.LoadGrid(*json, path.string());
    } catch (const LevelDocumentError& e) {
        _err << "krevolt-levels: " << e.what() << '\n';
        return nullptr;
    }
}

// Takes the document without a final newline and adds it here, so callers pass the serialized text
// as it is. Format counts on this when it compares a file with its canonical text.
bool LevelsTool::Write(const fs::path& path, const std::string& document) {
    // A failed write leaves the old document whole.
    Platform::ReplaceOptions options;
    options.makeFolder = false;
    if (!Platform::WriteReplacing(path, document + '\n', options).error) return true;
    Fail(path.string(), "cannot be written");
    return false;
}

namespace {

// Reads option values, remembering the first bad one.
struct Reader {
    // Empty as long as the values read so far were good. After a bad value the readers return the
    // fallback and carry on, so a command must test this before it acts on anything it has read.
    std::string problem;

    // An absent option gives the fallback silently. One that is present with no value, with
    // several values or with text that is not a number gives the fallback too, but records a
    // problem.
    float Number(const ToolArguments& a, const std::string& name, float fallback) {
        const auto* o = a.Find(name);
        if (!o) return fallback;
        const auto v = o->values.size() == 1 ? ToolArguments::Number(o->values[0]) : std::nullopt;
        if (!v) Bad("--" + name + " takes one number");
        return v.value_or(fallback);
    }
    int Integer(const ToolArguments& a, const std::string& name, int fallback) {
        const auto* o = a.Find(name);
        if (!o) return fallback;
        const auto v = o->values.size() == 1 ? ToolArguments::Integer(o->values[0]) : std::nullopt;
        if (!v) Bad("--" + name + " takes one whole number");
        return v.value_or(fallback);
    }
    // Takes the option itself rather than its name, because Add walks over options that may be
    // repeated and needs each one's own value. ColorOpt serves the commands that look a colour up
    // by name.
    Color ColorOf(const ToolArguments::Option& o, Color fallback) {
        const auto v = o.values.size() == 1 ? ToolArguments::ParseColor(o.values[0]) : std::nullopt;
        if (!v) Bad("--" + o.name + " takes one colour");
        return v.value_or(fallback);
    }
    Color ColorOpt(const ToolArguments& a, const std::string& name, Color fallback) {
        const auto* o = a.Find(name);
        return o ? ColorOf(*o, fallback) : fallback;
    }
    // A value that is not a point is recorded as a problem and left out, so the result can be
    // shorter than the list of values.
    std::vector<Vector3> Points(const ToolArguments::Option& o, float height) {
        std::vector<Vector3> points;
        for (const auto& v : o.values) {
            auto p = ToolArguments::Point(v, true);
            if (!p) {
                Bad("--" + o.name + ": \"" + v + "\" is not a point");
                continue;
            }
            // Parsing again without the two-number form tells whether a height was given: with
            // height 0.1, "1,2" becomes (1, 0.1, 2), while "1,0.3,2" keeps its 0.3.
            if (ToolArguments::Point(v, false) == std::nullopt) p->y = height;
            points.push_back(*p);
        }
        return points;
    }
    void Bad(const std::string& what) {
        if (problem.empty()) problem = what;
    }
};

} // namespace

int LevelsTool::Curve(const ToolArguments& a) {
    if (a.Positional().size() != 1) return Usage("curve", "expects one stage document");
    const fs::path path = a.Positional()[0];
    Reader r;
    const float step = r.Number(a, "step", 0.5f);
    const Color from = r.ColorOpt(a, "from", Color{0.5f, 0.5f, 0.5f, 1.0f});
    const Color to = r.ColorOpt(a, "to", Color::Black());
    const int tries = r.Integer(a, "tries", DEFAULT_TRIES);
    const auto* pointsOption = a.Find("points");
    std::vector<Vector3> points;
    if (pointsOption) points = r.Points(*pointsOption, 0.0f);
    if (!r.problem.empty()) return Usage("curve", r.problem);
    const bool bezier = a.Has("bezier");
    // One cubic segment has two anchors and two handles, hence 4 control points; a curve through
    // its points needs only the two ends.
    if (points.size() < (bezier ? 4u : 2u))
        return Usage("curve", bezier ? "--bezier needs at least 4 control points"
                                     : "--points needs at least 2 points");
    // Written as a negated comparison so that NaN is refused along with 0 and negative steps.
    if (!(step > 0.0f)) return Usage("curve", "--step must be above 0");

    EditingSession session;
    GameGrid* grid = Open(session, path, true, tries);
    if (!grid) return BAD_INPUT;
    // The generator keeps only the address of this local spline, so it has to stay in scope until
    // PlaceByCurve has run.
    const BezierSpline spline = bezier ? BezierSpline(points) : BezierSpline::Through(points);
    CurveGenerator& generator =
        session.Engine().CreateObject("CurveGenerator").AddComponent<CurveGenerator>();
    generator.SetGrid(grid);
    generator.SetSpline(&spline);
    generator.SetStep(step);
    generator.SetEqualSteps(!a.Has("unequal-steps"));
    generator.SetColors(from, to);
    generator.PlaceByCurve();
    if (!Write(path, grid->Serialize())) return BAD_INPUT;
    _out << path.string() << ": " << generator.LastGenerated().size() << " dominoes along the curve\n";
    // Written as asked, but such a row cannot stand: each domino stands inside its neighbours.
    const float thickness = 2.0f * session.Pieces().Records().domino.halfExtents.x;
    // With a thickness of 0.2, a step of 0.15 brings the warning, while a step of exactly 0.2 does
    // not, and neither does a lone domino. The document is already written by then and the command
    // still returns OK.
    if (step < thickness && generator.LastGenerated().size() >= 2)
        _err << path.string() << ": the step " << step << " is below a domino's thickness (" << thickness
             << "): the dominoes stand inside each other\n";
    return OK;
}

int LevelsTool::Picture(const ToolArguments& a) {
    if (a.Positional().size() != 1) return Usage("picture", "expects one stage document");
    const fs::path path = a.Positional()[0];
    const auto* image = a.Find("image");
    if (!image || image->values.size() != 1) return Usage("picture", "--image takes one picture file");
    std::string why;
    // Read ahead of the other options, because the picture's own size is the fallback for --width
    // and --height.
    const auto picture = Platform::ImageFile::Read(image->values[0], why);
    if (!picture) return Fail(image->values[0], why);

    Reader r;
    const int width = r.Integer(a, "width", picture->width);
    const int height = r.Integer(a, "height", picture->height);
    const float spacing = r.Number(a, "spacing", 1.0f);
    // Each axis falls back to the shared spacing: "--spacing 2 --spacing-y 1" gives 2 along x and
    // 1 along z.
    const float sx = r.Number(a, "spacing-x", spacing), sy = r.Number(a, "spacing-y", spacing);
    const float angle = r.Number(a, "angle", 0.0f);
    const Color color = r.ColorOpt(a, "color", Color::White());
    const int tries = r.Integer(a, "tries", DEFAULT_TRIES);
    // Steps back by half the span between the first and last domino: with 3 columns at spacing 1,
    // x starts at -0.5 * 1 * 2 = -1 and the columns stand at -1, 0 and 1. A single column has no
    // span and stands at 0.
    Vector3 origin{-0.5f * sx * static_cast<float>(width - 1), 0.0f,
                   -0.5f * sy * static_cast<float>(height - 1)};
    // A height given with the point is dropped, as the generator lays its dominoes at height 0
    // whatever the parent's height.
    if (const auto* o = a.Find("origin")) {
        const auto p = r.Points(*o, 0.0f);
        if (p.size() == 1)
            origin = Vector3{p[0].x, 0.0f, p[0].z};
        else
            r.Bad("--origin takes one point");
    }
    if (!r.problem.empty()) return Usage("picture", r.problem);
    // Bounds one run to 1000 * 1000 = 1,000,000 dominoes. The limit also meets the picture's own
    // size, so an image 1200 pixels wide is refused until --width gives a smaller number.
    if (width <= 0 || height <= 0 || width > 1000 || height > 1000)
        return Usage("picture", "--width and --height must be 1 to 1000");

    EditingSession session;
    GameGrid* grid = Open(session, path, true, tries);
    if (!grid) return BAD_INPUT;
    // GenerateGrid returns an empty list, so the new dominoes are counted as the difference in the
    // grid's cells. Without this starting count, the dominoes of an existing document would be
    // reported as new ones.
    const size_t before = grid->Cells().size();
    // Made under the grid's object, so the dominoes laid beneath it become part of the grid's
    // tree. Its world position is the place of column 0, row 0.
    Platform::SceneObject& parent = session.Engine().CreateObject("Picture", &grid->Object());
    parent.GetTransform().SetPosition(origin);
    GridGenerator& generator = session.Engine().CreateObject("GridGenerator").AddComponent<GridGenerator>();
    generator.cellPrefab = session.Holder().PrefabByName(session.Settings().cellPrefab);
    generator.cellsParent = &parent.GetTransform();
    generator.width = width;
    generator.height = height;
    generator.spacingX = sx;
    generator.spacingY = sy;
    generator.angle = angle;
    generator.dominoColor = color;
    generator.pathFinding = a.Has("path-finding");
    generator.picture = std::make_shared<Platform::Texture>(picture->width, picture->height, picture->rgba);
    generator.GenerateGrid();
    const std::string document = grid->Serialize();
    if (!Write(path, document)) return BAD_INPUT;
    _out << path.string() << ": " << grid->Cells().size() - before << " dominoes from " << image->values[0]
         << '\n';
    return OK;
}

// Works in two passes: the options are first collected in the order given, and the document is
// opened only once all of them have proved valid. A bad option or an unknown template name thus
// leaves the document untouched.
int LevelsTool::Add(const ToolArguments& a) {
    if (a.Positional().size() != 1) return Usage("add", "expects one stage document");
    const fs::path path = a.Positional()[0];
    EditingSession session;
    Reader r;
    const Color crystalDefault = session.Pieces().Records().crystal.color;
    // Carried from option to option: in "--crystal 1,2 --crystal-color FF0000 --crystal 3,4" the
    // first crystal keeps the template's colour and the second is red.
    Color crystalColor = crystalDefault;
    struct Crystal {
        Vector3 at;
        Color color;
    };
    struct Piece {
        std::string name;
        Vector3 at{0.0f, 0.1f, 0.0f};
        float rotation = 0.0f;
        // Stays zero until --scale sets it, which AddObstacle takes to mean the template's own
        // scale.
        Vector3 scale;
    };
    std::vector<Crystal> crystals;
    std::vector<Piece> obstacles;
    std::vector<std::vector<Vector3>> guides;
    std::optional<int> tries;
    for (const auto& o : a.Options()) {
        if (o.name == "crystal") {
            for (Vector3 p : r.Points(o, 0.1f))
                crystals.push_back({p, crystalColor});
        } else if (o.name == "crystal-color") {
            crystalColor = r.ColorOf(o, crystalDefault);
        } else if (o.name == "obstacle") {
            if (o.values.size() != 1)
                r.Bad("--obstacle takes one template name");
            else {
                Piece piece;
                piece.name = o.values[0];
                obstacles.push_back(piece);
            }
        } else if (o.name == "at" || o.name == "rotation" || o.name == "scale") {
            // These options change the obstacle named last, so giving one twice for the same
            // obstacle overwrites the earlier value, and before the first --obstacle there is
            // nothing to change.
            if (obstacles.empty()) {
                r.Bad("--" + o.name + " comes after an --obstacle");
                continue;
            }
            Piece& last = obstacles.back();
            if (o.name == "at") {
                const auto p = r.Points(o, 0.1f);
                if (p.size() == 1)
                    last.at = p[0];
                else
                    r.Bad("--at takes one point");
            } else if (o.name == "rotation") {
                const auto v = o.values.size() == 1 ? ToolArguments::Number(o.values[0]) : std::nullopt;
                if (v)
                    last.rotation = *v;
                else
                    r.Bad("--rotation takes one number");
            } else {
                // The value is tried both ways: "2" scales evenly to (2, 2, 2), and "1,2,3" gives
                // one factor per axis. Two numbers fit neither reading and are refused, since the
                // axis left out would be unclear.
                const auto uniform = o.values.size() == 1 ? ToolArguments::Number(o.values[0]) : std::nullopt;
                const auto each =
                    o.values.size() == 1 ? ToolArguments::Point(o.values[0], false) : std::nullopt;
                if (uniform)
                    last.scale = Vector3{*uniform, *uniform, *uniform};
                else if (each)
                    last.scale = *each;
                else
                    r.Bad("--scale takes one number or sx,sy,sz");
            }
        } else if (o.name == "guide") {
            auto points = r.Points(o, 0.0f);
            // A guide that is too short is still stored below, but the recorded problem ends the
            // command before it could be laid.
            if (points.size() < 2) r.Bad("--guide needs at least 2 points");
            guides.push_back(std::move(points));
        } else if (o.name == "tries") {
            tries = r.Integer(a, "tries", DEFAULT_TRIES);
        } else {
            r.Bad("unknown option --" + o.name);
        }
    }
    if (!r.problem.empty()) return Usage("add", r.problem);
    // The tries are optional so that an absent --tries can be told from a given one: absent keeps
    // the document's count, and given alone it is work enough for the command.
    if (crystals.empty() && obstacles.empty() && guides.empty() && !tries)
        return Usage("add", "nothing to add");
    // AddObstacle refuses an unknown name. Looking every name up first means it cannot refuse one
    // after other pieces have already gone into the grid.
    for (const Piece& p : obstacles)
        if (!session.Holder().PrefabByName(p.name))
            return Fail(path.string(), "obstacle template \"" + p.name + "\" does not exist");

    GameGrid* grid = Open(session, path, false, DEFAULT_TRIES);
    if (!grid) return BAD_INPUT;
    for (const Crystal& c : crystals)
        grid->AddCrystal(c.at, c.color);
    for (const Piece& p : obstacles)
        session.AddObstacle(*grid, p.name, p.at, Platform::Quaternion::AngleAxis(p.rotation, Vector3::Up()),
                            p.scale);
    for (const auto& g : guides)
        session.AddGuide(*grid, g);
    if (tries) grid->SetTryCount(*tries);
    if (!Write(path, grid->Serialize())) return BAD_INPUT;
    _out << path.string() << ": " << crystals.size() << " crystals, " << obstacles.size() << " obstacles, "
         << guides.size() << " guide paths added\n";
    return OK;
}

int LevelsTool::Preview(const ToolArguments& a) {
    Reader r;
    const float scale = r.Number(a, "scale", StagePreview::DEFAULT_PIXELS_PER_UNIT);
    const int columns = r.Integer(a, "columns", 2);
    std::vector<std::string> docs = a.Positional();
    std::optional<fs::path> sheet;
    // Documents that follow the sheet's file arrive as further values of the same option: "--sheet
    // all.png a.json b.json" yields the sheet all.png and two documents. Positional documents come
    // before these on the sheet.
    if (const auto* s = a.Find("sheet")) {
        if (s->values.empty())
            return Usage("preview", "--sheet takes the sheet's file and then the documents");
        sheet = s->values[0];
        docs.insert(docs.end(), s->values.begin() + 1, s->values.end());
    }
    const auto* out = a.Find("out");
    if (out && out->values.size() != 1) r.Bad("--out takes one file");
    for (const auto& o : a.Options())
        if (o.name != "scale" && o.name != "columns" && o.name != "sheet" && o.name != "out" &&
            o.name != "catalogue" && o.name != "levels")
            r.Bad("unknown option --" + o.name);
    if (!r.problem.empty()) return Usage("preview", r.problem);
    // Handled before the test for missing documents, because a catalogue names its own stages and
    // must come with an empty document list.
    if (const auto* catalogue = a.Find("catalogue")) {
        if (!sheet || catalogue->values.size() != 1 || !docs.empty())
            return Usage("preview", "--catalogue takes one catalogue, with --sheet and no documents");
        std::optional<std::string> range;
        if (const auto* levels = a.Find("levels")) {
            if (levels->values.size() != 1) return Usage("preview", "--levels takes A-B, from 1");
            range = levels->values[0];
        }
        return CatalogueSheet(catalogue->values[0], range, *sheet, scale);
    }
    if (docs.empty()) return Usage("preview", "expects at least one stage document");
    if (out && (sheet || docs.size() != 1))
        return Usage("preview", "--out serves a single document without --sheet");
    if (!(scale > 0.0f) || scale > 256.0f) return Usage("preview", "--scale must be above 0 and at most 256");

    EditingSession session;
    const PieceRecords& records = session.Pieces().Records();
    std::vector<SerializedGrid> stages;
    int result = OK;
    std::vector<fs::path> paths;
    // Goes on after a bad document so that one run reports them all, but if any failed, nothing is
    // drawn.
    for (const auto& d : docs) {
        const auto json = ReadDocument(d);
        if (!json) {
            result = BAD_INPUT;
            continue;
        }
        try {
            // stages[i] and paths[i] must belong to the same document. A parse error throws before
            // either list grows, so the two stay in step.
            stages.push_back(ParseLevelDocument(*json, d));
            paths.emplace_back(d);
        } catch (const LevelDocumentError& e) {
            _err << "krevolt-levels: " << e.what() << '\n';
            result = BAD_INPUT;
        }
    }
    if (result != OK) return result;
    auto save = [&](const fs::path& target, const PreviewCanvas& canvas) {
        std::string why;
        if (!Platform::ImageFile::WritePng(target, canvas.Width(), canvas.Height(), canvas.Pixels(), why))
            return Fail(target.string(), why);
        _out << target.string() << " (" << canvas.Width() << "x" << canvas.Height() << ")\n";
        return OK;
    };
    if (sheet) return save(*sheet, StagePreview::Sheet(stages, records, columns, scale));
    for (size_t i = 0; i < stages.size(); ++i) {
        // Only the last extension is replaced, on a copy of the path: "a/one.json" is drawn to
        // "a/one.preview.png".
        fs::path target =
            out ? fs::path(out->values[0]) : fs::path(paths[i]).replace_extension(".preview.png");
        // A failed image sets the result but does not end the loop, so the remaining previews are
        // still drawn.
        if (save(target, StagePreview::Render(stages[i], records, scale)) != OK) result = BAD_INPUT;
    }
    return result;
}

int LevelsTool::CatalogueSheet(const fs::path& catalogue, const std::optional<std::string>& range,
                               const fs::path& sheet, float scale) {
    if (!(scale > 0.0f) || scale > 256.0f) return Usage("preview", "--scale must be above 0 and at most 256");
    // Read only to find out whether the file can be read and to print the reason if not; the
    // catalogue is then loaded from the path, not from this text.
    const auto text = ReadDocument(catalogue);
    if (!text) return BAD_INPUT;
    // Stages the catalogue cannot read are reported by it and left out, as the game does.
    const std::vector<Levels::Level> levels = Levels::LevelCatalogue::Load(catalogue);
    if (levels.empty()) return Fail(catalogue.string(), "holds no level");
    int first = 1, last = static_cast<int>(levels.size());
    if (range) {
        const std::string& v = *range;
        // A lone number is a range of one level: "3" has no dash, so substr gives the whole text
        // and b takes the value of a.
        const size_t dash = v.find('-');
        const auto a = ToolArguments::Integer(v.substr(0, dash));
        const auto b = dash == std::string::npos ? a : ToolArguments::Integer(v.substr(dash + 1));
        if (!a || !b || *a < 1 || *b < *a) return Usage("preview", "--levels takes A-B, from 1");
        first = *a;
        // With 5 levels, "3-9" is cut to 3 to 5, while "7-9" leaves first at 7 above last at 5 and
        // fails.
        last = std::min(*b, last);
        if (first > last) return Fail(catalogue.string(), "has no level " + std::to_string(first));
    }
    EditingSession session;
    std::vector<StagePreview::SheetLevel> rows;
    for (int i = first; i <= last; ++i) {
        const Levels::Level& level = levels[static_cast<size_t>(i - 1)];
        StagePreview::SheetLevel row;
        row.bonus = level.isBonusLevel;
        // For a third level with no scheme and a single stage this reads "LEVEL 3  NO SCHEME  1
        // STAGE", with "  BONUS" at the end for a bonus level.
        row.title = "LEVEL " + std::to_string(i) + "  " +
                    (level.scheme.empty() ? "NO SCHEME" : level.scheme) + "  " +
                    std::to_string(level.stages.size()) + (level.stages.size() == 1 ? " STAGE" : " STAGES") +
                    (level.isBonusLevel ? "  BONUS" : "");
        // The document text and its file are paired by index, so stages and stageFiles must run in
        // the same order. The name drawn is the file's name without folder and extension:
        // "a/one.json" gives "one".
        for (size_t s = 0; s < level.stages.size(); ++s) {
            row.stages.push_back(ParseLevelDocument(level.stages[s], level.stageFiles[s]));
            row.names.push_back(fs::path(level.stageFiles[s]).stem().string());
        }
        rows.push_back(std::move(row));
    }
    const PreviewCanvas canvas = StagePreview::LevelSheet(rows, session.Pieces().Records(), scale);
    std::string why;
    if (!Platform::ImageFile::WritePng(sheet, canvas.Width(), canvas.Height(), canvas.Pixels(), why))
        return Fail(sheet.string(), why);
    _out << sheet.string() << " (" << canvas.Width() << "x" << canvas.Height() << "), levels " << first
         << " to " << last << '\n';
    return OK;
}

int LevelsTool::Format(const ToolArguments& a) {
    for (const auto& o : a.Options())
        if (o.name != "check") return Usage("format", "unknown option --" + o.name);
    if (a.Positional().empty()) return Usage("format", "expects at least one stage document");
    const bool check = a.Has("check");
    int result = OK;
    for (const auto& d : a.Positional()) {
        // A new session for each document keeps the grids of earlier ones out of its world, and
        // leaving the loop body destroys it on the continue paths too.
        EditingSession session;
        const auto json = ReadDocument(d);
        // A document that fails is counted in the result and skipped; the ones after it are still
        // handled.
        if (!json || !CheckTemplates(session, *json, d)) {
            result = BAD_INPUT;
            continue;
        }
        GameGrid* grid = Open(session, d, false, DEFAULT_TRIES);
        if (!grid) {
            result = BAD_INPUT;
            continue;
        }
        // The newline is the one Write adds, so the comparison is with the exact text the file
        // would get; it is cut off again before Write is called. A document that differs only by
        // lacking that newline is therefore not canonical.
        const std::string canonical = grid->Serialize() + "\n";
        if (canonical == *json) continue;
        // Finding a document that is not canonical counts as BAD_INPUT although nothing went
        // wrong, so a script can tell from the exit code. A document rewritten without --check
        // leaves the result as it was.
        if (check) {
            _out << d << ": not in canonical form\n";
            result = BAD_INPUT;
        } else if (Write(d, canonical.substr(0, canonical.size() - 1))) {
            _out << d << ": rewritten\n";
        } else {
            result = BAD_INPUT;
        }
    }
    return result;
}

} // namespace Playfield::Generation
