#pragma once

#include "platform/json/JsonError.h"
#include "playfield/SerializedGrid.h"

#include <string>
#include <string_view>

namespace Playfield {

// A level document that could not be read. The message names the source and the member, e.g.
// "stage_03.json: cells[4].coords.x: expected a number, found a string".
class LevelDocumentError : public Platform::JsonError {
public:
    explicit LevelDocumentError(const Platform::JsonError& cause) : Platform::JsonError(cause) {}
};

// Reads one stage document. Missing members read as empty (lists, text) or 0, a missing rotation as
// none; unknown members are ignored. Throws LevelDocumentError for text that is not JSON or a member of
// the wrong type; `sourceName` is used only in the message.
SerializedGrid ParseLevelDocument(std::string_view json, std::string_view sourceName);

// Compact text holding all six root members and every member of every record, in record order.
std::string WriteLevelDocument(const SerializedGrid& grid);

} // namespace Playfield
