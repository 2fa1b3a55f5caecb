/*
 * Turns a stage's JSON text into a SerializedGrid and back. Parsing takes the root's lists in a
 * fixed order through ReadRecords, which calls one read function per record; that function returns
 * nullopt when the record's place is out of range, and the record is dropped with a warning. One
 * PieceBudget is handed by reference from list to list, so what an earlier list takes is gone for
 * the later ones. Other values out of range are replaced and logged, while a JsonError leaves as a
 * LevelDocumentError. Writing mirrors the reading but applies no ranges.
 */
#include "playfield/LevelDocument.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Playfield {
namespace {
using Platform::JsonReader;
using Platform::OrderedJson;
using Platform::ToJson;

// The piece records of a stage still to be read: what is beyond MAX_STAGE_PIECES is skipped.
struct PieceBudget {
    std::size_t left = MAX_STAGE_PIECES;
    bool exceeded = false;
    bool Take() {
        // The flag is raised by the request after the last piece, not by the last piece itself, so
        // a stage of exactly MAX_STAGE_PIECES gives no warning. Once raised it stays, and later
        // lists get nothing.
        if (left == 0) exceeded = true;
        if (exceeded) return false;
        --left;
        return true;
    }
};

void Warn(const JsonReader& node, const std::string& problem) {
    Platform::Log::Warning(std::string(node.Source()) + ": " + node.Path() + ": " + problem);
}

bool InRange(const Platform::Vector3& v, float limit) {
    // Each axis is checked by itself with the limit included, so (1000, 1000, -1000) passes for a
    // limit of 1000. A NaN fails its comparison and counts as out of range.
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

// A place on or around the table; nothing the physics can be asked to hold lies further out.
bool ReadPlace(const JsonReader& node, Platform::Vector3& place) {
    // The place is filled in even when the answer is false, so callers must then drop the record
    // rather than use it.
    place = Platform::ReadVector3(node);
    if (InRange(place, MAX_COORDINATE)) return true;
    Warn(node,
         "beyond " + std::to_string(static_cast<int>(MAX_COORDINATE)) + " from the table; record skipped");
    return false;
}

std::optional<SerializedCell> ReadCell(const JsonReader& node) {
    SerializedCell cell;
    if (!ReadPlace(node.Member("coords"), cell.coords)) return std::nullopt;
    cell.color = Platform::ReadColor(node.Member("color"));
    cell.emission = Platform::ReadColor(node.Member("emission"));
    cell.angle = node.ReadFloat("angle");
    // Either sign is allowed up to 3600. Unlike a bad place, a bad angle costs only the value; the
    // cell is kept.
    if (std::fabs(cell.angle) > MAX_ANGLE) {
        Warn(node.Member("angle"),
             "beyond " + std::to_string(static_cast<int>(MAX_ANGLE)) + " degrees; 0 is used");
        cell.angle = 0.0f;
    }
    cell.colorAfterFall = node.ReadBool("colorAfterFall");
    return cell;
}

// A zero rotation has no direction: it is none. Any other is made a unit one, as the transform would.
Platform::Quaternion ReadRotation(const JsonReader& node) {
    const Platform::Quaternion q = Platform::ReadQuaternion(node);
    // Squared in double because a float component of 1e20 squares to 1e40, more than a float can
    // hold.
    const double norm = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                  static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
    // Written as a negation so that a NaN norm also lands here instead of being divided by.
    if (!(norm > 1e-6)) {
        Warn(node, "a zero rotation; none is used");
        return Platform::Quaternion::Identity();
    }
    // A rotation already within 0.0001 of unit length is returned untouched, so loading and saving
    // doesn't change it by rounding. (0, 0, 0, 2) has norm 2 and goes on to become (0, 0, 0, 1).
    if (std::fabs(norm - 1.0) <= 1e-4) return q;
    return {static_cast<float>(q.x / norm), static_cast<float>(q.y / norm), static_cast<float>(q.z / norm),
            static_cast<float>(q.w / norm)};
}

std::optional<SerializedObstacle> ReadObstacle(const JsonReader& node) {
    SerializedObstacle obstacle;
    if (!ReadPlace(node.Member("position"), obstacle.position)) return std::nullopt;
    obstacle.scale = Platform::ReadVector3(node.Member("scale"));
    if (!InRange(obstacle.scale, MAX_SCALE)) {
        // A zero scale is the obstacle template's own.
        Warn(node.Member("scale"),
             "beyond " + std::to_string(static_cast<int>(MAX_SCALE)) + "; the template's scale is used");
        obstacle.scale = {};
    }
    obstacle.rotation = ReadRotation(node.Member("rotation"));
    obstacle.color = Platform::ReadColor(node.Member("color"));
    // Absent, it is the obstacle's own default rather than 0: a camera move of no time would be a jump.
    if (node.Has("time")) {
        const float time = node.ReadFloat("time");
        // 0 is a move of no time, a jump: authored as such.
        if (time >= 0.0f && time <= MAX_TIME)
            obstacle.time = time;
        else
            Warn(node.Member("time"), "not a time within 0.." + std::to_string(static_cast<int>(MAX_TIME)) +
                                          " s; the default is used");
    }
    obstacle.prefabName = node.ReadString("prefabName");
    return obstacle;
}

std::optional<SerializedCrystal> ReadCrystal(const JsonReader& node) {
    SerializedCrystal crystal;
    if (!ReadPlace(node.Member("position"), crystal.position)) return std::nullopt;
    crystal.color = Platform::ReadColor(node.Member("color"));
    return crystal;
}

std::optional<SerializedPoint> ReadPoint(const JsonReader& node) {
    SerializedPoint point;
    if (!ReadPlace(node.Member("pos"), point.pos)) return std::nullopt;
    return point;
}

// The records of list `name` that are sound, while the stage's budget of pieces lasts.
template <class T, class ReadItem>
std::vector<T> ReadRecords(const JsonReader& parent, std::string_view name, PieceBudget& budget,
                           ReadItem readItem) {
    const JsonReader list = parent.Member(name);
    std::vector<T> items;
    const std::size_t count = list.Size();
    // Capped by the budget, so a list of millions of records reserves no more than could be kept.
    items.reserve(std::min(count, budget.left));
    // The count is tested before Take, so a list that ends just as the budget does isn't marked as
    // exceeding it. Take comes before the read, so a record that is then dropped has still used
    // its share. With 10 left and 25 records, ten are read and the eleventh Take raises the flag.
    for (std::size_t i = 0; i < count && budget.Take(); ++i)
        if (std::optional<T> item = readItem(list.Element(i))) items.push_back(std::move(*item));
    return items;
}

template <class T, class Write>
OrderedJson ListToJson(const std::vector<T>& items, Write write) {
    // Starts as an array so that an empty list is written as [] and not as null.
    OrderedJson list = OrderedJson::array();
    for (const T& item : items)
        list.push_back(write(item));
    return list;
}

// The member names must stay the same as those ReadCell asks for: an absent member reads as 0 or
// empty without an error, so a mismatch would lose the value silently.
OrderedJson CellToJson(const SerializedCell& cell) {
    OrderedJson node = OrderedJson::object();
    node["coords"] = ToJson(cell.coords);
    node["color"] = ToJson(cell.color);
    node["emission"] = ToJson(cell.emission);
    node["angle"] = Platform::JsonFloat(cell.angle);
    node["colorAfterFall"] = cell.colorAfterFall;
    return node;
}

OrderedJson ObstacleToJson(const SerializedObstacle& obstacle) {
    OrderedJson node = OrderedJson::object();
    node["position"] = ToJson(obstacle.position);
    node["scale"] = ToJson(obstacle.scale);
    node["rotation"] = ToJson(obstacle.rotation);
    node["color"] = ToJson(obstacle.color);
    // Written even if the record read had no time, so the default then in force becomes a fixed
    // value in the saved document.
    node["time"] = Platform::JsonFloat(obstacle.time);
    node["prefabName"] = obstacle.prefabName;
    return node;
}

OrderedJson CrystalToJson(const SerializedCrystal& crystal) {
    OrderedJson node = OrderedJson::object();
    node["position"] = ToJson(crystal.position);
    node["color"] = ToJson(crystal.color);
    return node;
}

OrderedJson TrajectoryToJson(const SerializedTrajectory& trajectory) {
    OrderedJson node = OrderedJson::object();
    node["points"] = ListToJson(trajectory.points, [](const SerializedPoint& point) {
        OrderedJson p = OrderedJson::object();
        p["pos"] = ToJson(point.pos);
        return p;
    });
    return node;
}
} // namespace

SerializedGrid ParseLevelDocument(std::string_view json, std::string_view sourceName) {
    try {
        const OrderedJson document = Platform::ParseJson(json, sourceName);
        JsonReader root(document, sourceName);
        if (!document.is_object()) root.Fail("expected an object at the top level");
        SerializedGrid grid;
        PieceBudget budget;
        grid.cells = ReadRecords<SerializedCell>(root, "cells", budget, ReadCell);
        grid.obstacles = ReadRecords<SerializedObstacle>(root, "obstacles", budget, ReadObstacle);
        grid.crystals = ReadRecords<SerializedCrystal>(root, "crystals", budget, ReadCrystal);
        const JsonReader trajectories = root.Member("trajectories");
        // A path costs one piece and each of its points another, so a path of three points takes
        // four. If the budget ends among its points, the path is kept with those read so far.
        for (std::size_t i = 0; i < trajectories.Size() && budget.Take(); ++i)
            grid.trajectories.push_back(
                {ReadRecords<SerializedPoint>(trajectories.Element(i), "points", budget, ReadPoint)});
        if (budget.exceeded)
            Platform::Log::Warning(std::string(sourceName) + ": more than " +
                                   std::to_string(MAX_STAGE_PIECES) + " pieces; the rest is skipped");
        grid.tryCount = root.ReadInt("tryCount");
        if (grid.tryCount < 0 || grid.tryCount > MAX_TRY_COUNT) {
            // Held to the nearer bound: -5 becomes 0 and 1500 becomes 1000.
            const std::int32_t held = std::clamp(grid.tryCount, 0, MAX_TRY_COUNT);
            Warn(root.Member("tryCount"),
                 "not within 0.." + std::to_string(MAX_TRY_COUNT) + "; " + std::to_string(held) + " is used");
            grid.tryCount = held;
        }
        grid.tablePrefab = root.ReadString("tablePrefab");
        return grid;
    } catch (const Platform::JsonError& e) {
        throw LevelDocumentError(e);
    }
}

std::string WriteLevelDocument(const SerializedGrid& grid) {
    OrderedJson document = OrderedJson::object();
    document["cells"] = ListToJson(grid.cells, CellToJson);
    document["obstacles"] = ListToJson(grid.obstacles, ObstacleToJson);
    document["crystals"] = ListToJson(grid.crystals, CrystalToJson);
    document["trajectories"] = ListToJson(grid.trajectories, TrajectoryToJson);
    document["tryCount"] = grid.tryCount;
    document["tablePrefab"] = grid.tablePrefab;
    return Platform::DumpCompact(document);
}

} // namespace Playfield
