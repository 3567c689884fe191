#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"
#include "engine/json/EnumNames.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"

// The JSON forms of the save records' collections: a set is an array of its elements, a dictionary an
// object with one member per entry (an enumeration key by its name, an integer key in decimal).
namespace Marrowick::Stonequay::SaveSystem::RecordJson {

template <class T>
void WriteSet(engine::json::Writer& writer, std::string_view name, const engine::OrderedSet<T>& set) {
    writer.Key(name);
    writer.BeginArray();
    for (const auto& element : set) {
        writer.Value(element);
    }
    writer.EndArray();
}

template <class K> std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        return engine::json::EnumToString(key);
    } else {
        return std::to_string(key);
    }
}

template <class K> K ParseKey(const engine::json::Node& dictionary, const std::string& text) {
    if constexpr (std::is_enum_v<K>) {
        if (auto value = engine::json::Node::ParseEnum<K>(text)) {
            return *value;
        }
    } else {
        auto value = engine::json::ParseInteger(text);
        if (value && *value >= std::numeric_limits<K>::min() && *value <= std::numeric_limits<K>::max()) {
            return static_cast<K>(*value);
        }
    }
    dictionary.Fail("\"" + text + "\" is not a valid key");
}

template <class K, class V>
void WriteMap(engine::json::Writer& writer, std::string_view name, const engine::OrderedMap<K, V>* map) {
    writer.Key(name);
    if (!map) {
        writer.Null();
        return;
    }
    writer.BeginObject();
    for (const auto& [key, value] : *map) {
        writer.Member(KeyText(key), value);
    }
    writer.EndObject();
}

// Adds the array's elements to `set`; a missing or null member adds nothing.
template <class T>
void ReadSet(const engine::json::Node& node, std::string_view name, engine::OrderedSet<T>& set) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        return;
    }
    for (const auto& element : member->Elements()) {
        set.Add(element.As<T>());
    }
}

// Sets each entry of the object in `map` (a present key keeps its place); a missing or null member
// changes nothing.
template <class K, class V>
void ReadMap(const engine::json::Node& node, std::string_view name, engine::OrderedMap<K, V>& map) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        return;
    }
    for (const auto& [key, value] : member->Members()) {
        map.Set(ParseKey<K>(*member, key), value.template As<V>());
    }
}

} // namespace Marrowick::Stonequay::SaveSystem::RecordJson
