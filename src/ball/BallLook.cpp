/*
 * Turns a folder of JSON records into checked BallLook values. Load lists the files and hands
 * their text to Parse, which fills a default look part by part with small readers that check what
 * they read. A failure in a reader leaves the whole record out with a warning, while a behaviour
 * that is unknown or lacks its part is dropped alone. Parts must be read before behaviours, since
 * that last check looks at their on flags.
 */
#include "ball/BallLook.h"

#include "platform/assets/AssetPaths.h"
#include "platform/assets/RecordFolder.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <cmath>

namespace Ball {

namespace {
using Platform::JsonReader;

void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning("ball look " + std::string(source) + ": " + what);
}

// An absent member gives the fallback unchecked; a present one outside lo..hi fails the record
// rather than being clamped. The isfinite test is needed because NaN is neither below lo nor above
// hi and would pass both comparisons.
float ReadNumber(const JsonReader& r, std::string_view member, float fallback, float lo, float hi) {
    if (!r.Has(member)) return fallback;
    const float v = r.ReadFloat(member);
    if (!std::isfinite(v) || v < lo || v > hi)
        r.Member(member).Fail("must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

Platform::Color ReadColorOr(const JsonReader& r, std::string_view member, Platform::Color fallback) {
    if (!r.Has(member)) return fallback;
    Platform::Color c = Platform::ReadColor(r.Member(member));
    // Must come before the clamps, because std::clamp hands NaN straight through. An infinite
    // channel fails the record, while a finite 10 is merely cut to 8.
    for (float* v : {&c.r, &c.g, &c.b, &c.a})
        if (!std::isfinite(*v)) r.Member(member).Fail("is not a colour");
    // Emission may run above 1; nothing may run below 0.
    c.r = std::clamp(c.r, 0.0f, 8.0f), c.g = std::clamp(c.g, 0.0f, 8.0f), c.b = std::clamp(c.b, 0.0f, 8.0f);
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

std::string ReadFile(const JsonReader& r, std::string_view member) {
    std::string file = r.ReadString(member);
    if (file.size() > 256) r.Member(member).Fail("is too long");
    return file;
}

// s arrives holding the defaults of its part, so an optional member the record leaves out keeps
// that part's own value. Reading a surface at all is what switches the part on.
BallLook::Surface ReadSurface(const JsonReader& r, BallLook::Surface s) {
    s.on = true;
    s.texture = ReadFile(r, "texture");
    s.color = ReadColorOr(r, "color", s.color);
    s.emission = ReadColorOr(r, "emission", s.emission);
    s.glossiness = ReadNumber(r, "glossiness", s.glossiness, 0.0f, 1.0f);
    s.specular = ReadNumber(r, "specular", s.specular, 0.0f, 4.0f);
    s.transparent = r.Has("transparent") ? r.ReadBool("transparent") : s.transparent;
    s.scale = ReadNumber(r, "scale", s.scale, 0.1f, 3.0f);
    s.rotateSpeed = ReadNumber(r, "rotateSpeed", s.rotateSpeed, -720.0f, 720.0f);
    return s;
}

BallLook::Surface Defaults(float scale, bool transparent, float glossiness = 0.6f, float specular = 0.4f) {
    BallLook::Surface s;
    s.scale = scale;
    s.transparent = transparent;
    s.glossiness = glossiness;
    s.specular = specular;
    return s;
}

// Key times may repeat but not fall: 0, 0.5, 0.5, 1 passes, 0.5 then 0.2 fails. last starts at -1,
// so a first key at 0 is accepted. A key with no time reads as 0, which fails after a key above 0.
std::vector<Platform::Gradient::Key> ReadKeys(const JsonReader& r, std::string_view member) {
    const JsonReader list = r.Member(member);
    if (list.Size() > static_cast<std::size_t>(Platform::Gradient::MAX_KEYS))
        list.Fail("holds more than " + std::to_string(Platform::Gradient::MAX_KEYS) + " keys");
    std::vector<Platform::Gradient::Key> keys;
    float last = -1.0f;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader key = list.Element(i);
        const float t = ReadNumber(key, "time", 0.0f, 0.0f, 1.0f);
        if (t < last) key.Member("time").Fail("must not come before the key before it");
        last = t;
        keys.push_back({t, ReadColorOr(key, "color", Platform::Color::White())});
    }
    return keys;
}
} // namespace

const std::vector<std::string_view>& BallLookRecords::KnownBehaviours() {
    // Built once, on the first call. The views point at string literals, which last as long as the
    // program.
    static const std::vector<std::string_view> names = {
        "JumpAtStart", "JupiterHelper", "MysticHelper",     "Rubber",          "TennisRot", "VolleyJumper",
        "LooseMoon",   "SunHelper",     "TrailTimeAtStart", "PlaneController", "BallMover"};
    return names;
}

// Gives nothing when the record is too large, is not valid JSON or breaks a rule. The size is
// tested first, so an oversized text is never parsed. The name comes from the caller, not from the
// text.
std::optional<BallLook> BallLookRecords::Parse(std::string_view text, std::string_view source,
                                               std::string name) {
    if (text.size() > MAX_RECORD_BYTES) {
        Warn(source, "is larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes; left out");
        return std::nullopt;
    }
    BallLook look;
    look.name = std::move(name);
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, source);
        JsonReader root(doc, source);
        if (!doc.is_object()) root.Fail("is not a ball look");
        look.surface = ReadSurface(root, look.surface);
        // The ball itself is fixed at scale 1. A scale in the record is still range-checked by
        // ReadSurface, so 5 fails the record, but a valid one is overwritten here.
        look.surface.scale = 1.0f;
        // With the surface at 1, the default core at 0.7 lies inside it, and the clouds at 1.03
        // and atmosphere at 1.15 lie round it in that order.
        if (root.Has("core")) look.core = ReadSurface(root.Member("core"), Defaults(0.7f, false));
        if (root.Has("clouds")) look.clouds = ReadSurface(root.Member("clouds"), Defaults(1.03f, true));
        if (root.Has("atmosphere"))
            look.atmosphere = ReadSurface(root.Member("atmosphere"), Defaults(1.15f, true, 0.1f, 0.0f));
        if (root.Has("ring")) {
            const JsonReader r = root.Member("ring");
            look.ring.on = true;
            look.ring.texture = ReadFile(r, "texture");
            look.ring.color = ReadColorOr(r, "color", look.ring.color);
            look.ring.inner = ReadNumber(r, "inner", look.ring.inner, 0.5f, 4.0f);
            look.ring.outer = ReadNumber(r, "outer", look.ring.outer, 0.5f, 4.0f);
            // Tested once both edges are read, so a record that gives one edge is held against the
            // default of the other. Equal edges fail too, as the ring would have no width.
            if (look.ring.outer <= look.ring.inner) r.Member("outer").Fail("must lie beyond the inner edge");
            look.ring.tilt = Platform::ReadVector3(r.Member("tilt"));
        }
        if (root.Has("moon")) {
            const JsonReader r = root.Member("moon");
            look.moon.on = true;
            look.moon.texture = ReadFile(r, "texture");
            look.moon.color = ReadColorOr(r, "color", look.moon.color);
            look.moon.radius = ReadNumber(r, "radius", look.moon.radius, 0.03f, 0.5f);
            look.moon.distance = ReadNumber(r, "distance", look.moon.distance, 0.6f, 3.0f);
            look.moon.height = ReadNumber(r, "height", look.moon.height, -1.0f, 2.0f);
            look.moon.rotateSpeed = ReadNumber(r, "rotateSpeed", look.moon.rotateSpeed, -720.0f, 720.0f);
            look.moon.trailColor = ReadColorOr(r, "trailColor", look.moon.trailColor);
        }
        if (root.Has("shine")) {
            const JsonReader r = root.Member("shine");
            look.shine.on = true;
            look.shine.color = ReadColorOr(r, "color", look.shine.color);
            look.shine.size = ReadNumber(r, "size", look.shine.size, 0.2f, 8.0f);
        }
        if (root.Has("ownTrail")) {
            const JsonReader r = root.Member("ownTrail");
            look.ownTrail.on = true;
            look.ownTrail.time = ReadNumber(r, "time", look.ownTrail.time, 0.05f, 3.0f);
            look.ownTrail.width = ReadNumber(r, "width", look.ownTrail.width, 0.02f, 3.0f);
            look.ownTrail.colors = ReadKeys(r, "colors");
        }
        look.trail = ReadKeys(root, "trail");
        if (root.Has("sparks")) {
            const JsonReader r = root.Member("sparks");
            look.sparksA = ReadColorOr(r, "a", look.sparksA);
            look.sparksB = ReadColorOr(r, "b", look.sparksB);
        }
        if (root.Has("splash")) {
            const JsonReader r = root.Member("splash");
            look.splashA = ReadColorOr(r, "a", look.splashA);
            look.splashB = ReadColorOr(r, "b", look.splashB);
        }
        const JsonReader list = root.Member("behaviours");
        if (list.Size() > 16) list.Fail("holds more than 16 behaviours");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            std::string b = list.Element(i).AsString();
            const auto& known = KnownBehaviours();
            if (std::find(known.begin(), known.end(), b) == known.end()) {
                Warn(source, "behaviour \"" + b + "\" is unknown; left out");
                continue;
            }
            const bool needsMoon = b == "LooseMoon", needsShine = b == "SunHelper" || b == "PlaneController",
                       needsTrail = b == "TrailTimeAtStart";
            if ((needsMoon && !look.moon.on) || (needsShine && !look.shine.on) ||
                (needsTrail && !look.ownTrail.on)) {
                Warn(source, "behaviour \"" + b + "\" needs a part the look has not; left out");
                continue;
            }
            // A repeat is dropped without a warning, and the first mention sets the order.
            if (std::find(look.behaviours.begin(), look.behaviours.end(), b) == look.behaviours.end())
                look.behaviours.push_back(std::move(b));
        }
    } catch (const Platform::JsonError& e) {
        Warn(source, std::string(e.what()) + "; left out");
        return std::nullopt;
    }
    return look;
}

std::vector<BallLook> BallLookRecords::Load(const std::filesystem::path& folder) {
    const Platform::RecordFolder listed = Platform::ListRecords(folder, MAX_RECORDS);
    // A listing error is reported but does not stop the load: whatever files were listed are still
    // read.
    if (listed.listError) Warn(folder.string(), "cannot be listed (" + listed.listError.message() + ")");
    const std::vector<std::filesystem::path>& files = listed.files;
    std::vector<BallLook> looks;
    for (const auto& file : files) {
        const std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
        if (!text) continue;
        // The file name without its extension becomes the look's name, so renaming a file renames
        // its look. A record that fails is skipped and the rest still load.
        if (auto look = Parse(*text, file.string(), file.stem().string())) looks.push_back(std::move(*look));
    }
    return looks;
}

} // namespace Ball
