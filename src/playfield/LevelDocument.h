#pragma once

#include "platform/json/JsonError.h"
#include "playfield/SerializedGrid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Playfield {

// The ranges a stage document's values are held to: far beyond any stage made, well within what the
// physics handles (a scale of 1e15 breaks its broadphase).
inline constexpr float MAX_COORDINATE = 1000.0f; // any position's component, from the table's middle
inline constexpr float MAX_SCALE = 100.0f;       // any scale's component
inline constexpr float MAX_ANGLE = 3600.0f;      // a domino's turn, degrees either way
inline constexpr float MAX_TIME = 600.0f;        // an obstacle's time, seconds (from 0)
inline constexpr std::int32_t MAX_TRY_COUNT = 1000;
inline constexpr std::size_t MAX_STAGE_PIECES =
    50000; // dominoes, obstacles, crystals, paths and their points

// A level document that could not be read. The message names the source and the member, e.g.
// "stage_03.json: cells[4].coords.x: expected a number, found a string".
class LevelDocumentError : public Platform::JsonError {
public:
    explicit LevelDocumentError(const Platform::JsonError& cause) : Platform::JsonError(cause) {}
};

// Reads one stage document. Missing members read as empty (lists, text) or 0, a missing rotation as
// none; unknown members are ignored. Throws LevelDocumentError for text that is not JSON or a member of
// the wrong type; `sourceName` is used only in the messages. A value out of its range above is logged
// with its member path: a piece out of place, or beyond MAX_STAGE_PIECES, is skipped; a scale, angle,
// time or try count is replaced by its default (a try count held to its range); a zero rotation is none
// and any other made a unit one.
SerializedGrid ParseLevelDocument(std::string_view json, std::string_view sourceName);

// Compact text holding all six root members and every member of every record, in record order.
std::string WriteLevelDocument(const SerializedGrid& grid);

} // namespace Playfield
