/*
 * Reads the body values of dominoes and table from a JSON record, falling back to the defaults
 * where it cannot. Load reads the whole file and hands the text to Parse, which starts from the
 * struct's defaults and overwrites the fields that pass ReadFloat's checks. Each field stands
 * alone, so one bad value does not discard the others.
 */
#include "playfield/DominoTemplate.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace Playfield {

using Platform::JsonError;
using Platform::Log;
using Platform::NarrowToFloat;
using Platform::OrderedJson;
using Platform::ParseJson;

namespace {

// An absent name keeps the current value silently; one that is not a number, does not fit a float
// or lies under min keeps it with a warning. For example, a mass of -1 against a min of 0 leaves
// 2.0.
void ReadFloat(const OrderedJson& j, const char* name, float& value, const std::string& path, float min) {
    auto it = j.find(name);
    if (it == j.end()) return;
    const std::optional<float> v = it->is_number() ? NarrowToFloat(it->get<double>()) : std::nullopt;
    if (!v || !std::isfinite(*v) || *v < min) {
        Log::Warning(path + ": '" + name + "' is not a valid number; using the default");
        return;
    }
    value = *v;
}

} // namespace

std::string DominoTemplate::DefaultPath() {
    return std::string(KREVOLT_SOURCE_DIR) + "/assets/records/domino_template.json";
}

DominoTemplate DominoTemplate::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning(path + ": cannot open the domino template; using the defaults");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

DominoTemplate DominoTemplate::Parse(std::string_view text, const std::string& path) {
    DominoTemplate t;
    OrderedJson j;
    try {
        j = ParseJson(text, path);
    } catch (const JsonError& e) {
        Log::Warning(std::string(e.what()) + "; using the defaults");
        return t;
    }
    if (!j.is_object()) {
        Log::Warning(path + ": not a JSON object; using the defaults");
        return t;
    }
    if (auto h = j.find("halfExtents"); h != j.end() && h->is_object()) {
        // The small positive minimum keeps the box from having a zero or negative side.
        ReadFloat(*h, "x", t.halfExtents.x, path, 1e-4f);
        ReadFloat(*h, "y", t.halfExtents.y, path, 1e-4f);
        ReadFloat(*h, "z", t.halfExtents.z, path, 1e-4f);
    }
    ReadFloat(j, "mass", t.mass, path, 0.0f);
    ReadFloat(j, "friction", t.friction, path, 0.0f);
    ReadFloat(j, "restitution", t.restitution, path, 0.0f);
    ReadFloat(j, "linearDamping", t.linearDamping, path, 0.0f);
    ReadFloat(j, "angularDamping", t.angularDamping, path, 0.0f);
    ReadFloat(j, "tableFriction", t.tableFriction, path, 0.0f);
    ReadFloat(j, "tableRestitution", t.tableRestitution, path, 0.0f);
    // Unlike mass or friction, a spacing of 0 is refused.
    ReadFloat(j, "spacing", t.spacing, path, 1e-3f);
    return t;
}

} // namespace Playfield
