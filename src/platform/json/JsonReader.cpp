/*
 * Walks a parsed document and converts its nodes to plain values. A reader holds a node pointer,
 * null for missing, and the path that led to it; Member and Element return a new reader with the
 * path extended. The As methods turn a missing node into an empty value and check the type of a
 * present one. Failures go through Fail, which throws with the source and path.
 */
#include "platform/json/JsonReader.h"

#include "platform/json/JsonRecord.h"

#include <cmath>
#include <limits>

namespace Platform {
namespace {
// Supplies the "found ..." half of type errors, article included; the three numeric storage types
// share one wording.
const char* KindName(const OrderedJson& node) {
    switch (node.type()) {
    case OrderedJson::value_t::object:
        return "an object";
    case OrderedJson::value_t::array:
        return "a list";
    case OrderedJson::value_t::string:
        return "a string";
    case OrderedJson::value_t::boolean:
        return "a boolean";
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned:
    case OrderedJson::value_t::number_float:
        return "a number";
    default:
        return "null";
    }
}
} // namespace

JsonReader::JsonReader(const OrderedJson& root, std::string_view source)
    : _node(root.is_null() ? nullptr : &root), _source(source) {}

// Folds JSON null into a null pointer, so the other methods need a single test for both absent and
// null.
JsonReader::JsonReader(const OrderedJson* node, std::string_view source, std::string path)
    : _node(node != nullptr && node->is_null() ? nullptr : node), _source(source), _path(std::move(path)) {}

void JsonReader::Fail(std::string_view problem) const {
    throw JsonError(_source, _path, problem);
}

bool JsonReader::Has(std::string_view name) const {
    // Unlike Member, this answers false on a node that is not an object instead of throwing.
    if (_node == nullptr || !_node->is_object()) return false;
    auto it = _node->find(name);
    return it != _node->end() && !it->is_null();
}

JsonReader JsonReader::Member(std::string_view name) const {
    // The path grows even when the node is missing: "cells[4]" and "coords" give
    // "cells[4].coords". The root has an empty path, so its members get no leading dot.
    std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    if (_node == nullptr) return JsonReader(nullptr, _source, std::move(path));
    if (!_node->is_object()) Fail(std::string("expected an object, found ") + KindName(*_node));
    auto it = _node->find(name);
    return JsonReader(it == _node->end() ? nullptr : &*it, _source, std::move(path));
}

std::size_t JsonReader::Size() const {
    if (_node == nullptr) return 0;
    if (!_node->is_array()) Fail(std::string("expected a list, found ") + KindName(*_node));
    return _node->size();
}

JsonReader JsonReader::Element(std::size_t index) const {
    std::string path = _path + "[" + std::to_string(index) + "]";
    // Size throws if the node is not a list and gives 0 if it is missing, so the dereference below
    // is reached with a valid list and index. An index past the end gives a missing reader.
    if (index >= Size()) return JsonReader(nullptr, _source, std::move(path));
    return JsonReader(&(*_node)[index], _source, std::move(path));
}

float JsonReader::AsFloat() const {
    if (_node == nullptr) return 0.0f;
    if (!_node->is_number()) Fail(std::string("expected a number, found ") + KindName(*_node));
    // Integers are accepted too, converted through double. A value such as 1e39 has no float form
    // and is refused.
    const std::optional<float> value = NarrowToFloat(_node->get<double>());
    if (!value) Fail("number too large for a 32-bit float");
    return *value;
}

std::int32_t JsonReader::AsInt() const {
    if (_node == nullptr) return 0;
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Unsigned must be tested first, because the library's is_number_integer is also true for
    // unsigned values, and a huge one would turn negative when read as int64.
    if (_node->is_number_unsigned()) {
        const auto value = _node->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(highest)) Fail("number out of range for a 32-bit integer");
        return static_cast<std::int32_t>(value);
    }
    if (_node->is_number_integer()) {
        const auto value = _node->get<std::int64_t>();
        if (value < lowest || value > highest) Fail("number out of range for a 32-bit integer");
        return static_cast<std::int32_t>(value);
    }
    if (_node->is_number_float()) {
        // Writers that keep every number as a double may write 3 as 3.0.
        const double value = _node->get<double>();
        // 3.0 passes as 3, while 3.5 is refused rather than rounded.
        if (!std::isfinite(value) || std::trunc(value) != value) Fail("expected a whole number");
        // The range must be checked before the cast, since converting an out-of-range double to an
        // integer is undefined behaviour.
        if (value < lowest || value > highest) Fail("number out of range for a 32-bit integer");
        return static_cast<std::int32_t>(value);
    }
    // Fail never returns, so this path needs no return value.
    Fail(std::string("expected a whole number, found ") + KindName(*_node));
}

bool JsonReader::AsBool() const {
    if (_node == nullptr) return false;
    // There is no conversion from other types: 0, 1 and "true" are all refused.
    if (!_node->is_boolean()) Fail(std::string("expected true or false, found ") + KindName(*_node));
    return _node->get<bool>();
}

std::string JsonReader::AsString() const {
    if (_node == nullptr) return {};
    if (!_node->is_string()) Fail(std::string("expected a string, found ") + KindName(*_node));
    return _node->get<std::string>();
}

} // namespace Platform
