#pragma once

#include "platform/json/JsonError.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

using OrderedJson = nlohmann::ordered_json;

// Lenient, typed view of one node of a parsed document. A member that is absent or null reads as its
// empty value (0, false, "", an empty list, a missing object); a member of the wrong type throws a
// JsonError naming the source and the member path. The reader refers to the document and to the
// source name without copying them: both must outlive it.
class JsonReader {
public:
    JsonReader(const OrderedJson& root, std::string_view source);

    bool IsMissing() const { return _node == nullptr; }
    bool Has(std::string_view name) const;
    const OrderedJson* Node() const { return _node; }
    std::string_view Source() const { return _source; }
    const std::string& Path() const { return _path; }

    // A member of this object; throws when this node is present but not an object.
    JsonReader Member(std::string_view name) const;
    // Length of this list (0 when missing); throws when this node is present but not a list.
    std::size_t Size() const;
    JsonReader Element(std::size_t index) const;

    float AsFloat() const;
    std::int32_t AsInt() const;
    bool AsBool() const;
    std::string AsString() const;

    float ReadFloat(std::string_view name) const { return Member(name).AsFloat(); }
    std::int32_t ReadInt(std::string_view name) const { return Member(name).AsInt(); }
    bool ReadBool(std::string_view name) const { return Member(name).AsBool(); }
    std::string ReadString(std::string_view name) const { return Member(name).AsString(); }

    // Reads the list member `name` item by item with readItem(const JsonReader&) -> T.
    template <class T, class ReadItem>
    std::vector<T> ReadList(std::string_view name, ReadItem readItem) const {
        JsonReader list = Member(name);
        std::vector<T> items;
        const std::size_t count = list.Size();
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(readItem(list.Element(i)));
        return items;
    }

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    JsonReader(const OrderedJson* node, std::string_view source, std::string path);

    const OrderedJson* _node;
    std::string_view _source;
    std::string _path;
};

} // namespace Platform
