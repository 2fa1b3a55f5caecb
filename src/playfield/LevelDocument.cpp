#include "playfield/LevelDocument.h"

#include "platform/json/JsonRecord.h"

namespace Playfield {
namespace {
using Platform::JsonReader;
using Platform::OrderedJson;
using Platform::ToJson;

SerializedCell ReadCell(const JsonReader& node) {
    SerializedCell cell;
    cell.coords = Platform::ReadVector3(node.Member("coords"));
    cell.color = Platform::ReadColor(node.Member("color"));
    cell.emission = Platform::ReadColor(node.Member("emission"));
    cell.angle = node.ReadFloat("angle");
    cell.colorAfterFall = node.ReadBool("colorAfterFall");
    return cell;
}

SerializedObstacle ReadObstacle(const JsonReader& node) {
    SerializedObstacle obstacle;
    obstacle.position = Platform::ReadVector3(node.Member("position"));
    obstacle.scale = Platform::ReadVector3(node.Member("scale"));
    obstacle.rotation = Platform::ReadQuaternion(node.Member("rotation"));
    obstacle.color = Platform::ReadColor(node.Member("color"));
    // Absent, it is the obstacle's own default rather than 0: a camera move of no time would be a jump.
    if (node.Has("time")) obstacle.time = node.ReadFloat("time");
    obstacle.prefabName = node.ReadString("prefabName");
    return obstacle;
}

SerializedCrystal ReadCrystal(const JsonReader& node) {
    SerializedCrystal crystal;
    crystal.position = Platform::ReadVector3(node.Member("position"));
    crystal.color = Platform::ReadColor(node.Member("color"));
    return crystal;
}

SerializedPoint ReadPoint(const JsonReader& node) {
    return {Platform::ReadVector3(node.Member("pos"))};
}

SerializedTrajectory ReadTrajectory(const JsonReader& node) {
    return {node.ReadList<SerializedPoint>("points", ReadPoint)};
}

template <class T, class Write>
OrderedJson ListToJson(const std::vector<T>& items, Write write) {
    OrderedJson list = OrderedJson::array();
    for (const T& item : items)
        list.push_back(write(item));
    return list;
}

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
        grid.cells = root.ReadList<SerializedCell>("cells", ReadCell);
        grid.obstacles = root.ReadList<SerializedObstacle>("obstacles", ReadObstacle);
        grid.crystals = root.ReadList<SerializedCrystal>("crystals", ReadCrystal);
        grid.trajectories = root.ReadList<SerializedTrajectory>("trajectories", ReadTrajectory);
        grid.tryCount = root.ReadInt("tryCount");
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
