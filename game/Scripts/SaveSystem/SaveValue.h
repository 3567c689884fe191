#pragma once

#include <memory>
#include <typeinfo>

#include "engine/json/Json.h"
#include "engine/json/Writer.h"

namespace Marrowick::Stonequay::SaveSystem {

// What a save entry holds: nothing, the JSON tree the file held for it, or a live record shared with
// whoever stored it. A record type T takes part through `void WriteJson(engine::json::Writer&) const`.
class SaveValue {
public:
    SaveValue() = default;
    explicit SaveValue(engine::json::Tree tree)
        : _tree(std::make_shared<const engine::json::Tree>(std::move(tree))) {}

    template <class T> static SaveValue Of(std::shared_ptr<T> record) {
        SaveValue value;
        if (record) {
            value._type = &typeid(T);
            value._write = [](const void* object, engine::json::Writer& writer) {
                static_cast<const T*>(object)->WriteJson(writer);
            };
            value._record = std::move(record);
        }
        return value;
    }

    bool IsNull() const { return !_record && (!_tree || _tree->is_null()); }
    // The tree read from the file, when the entry has not been replaced since.
    const engine::json::Tree* Tree() const { return _tree.get(); }
    bool IsRecord() const { return _record != nullptr; }

    // The live record itself when it is a T, else nullptr.
    template <class T> std::shared_ptr<T> As() const {
        if (_record && *_type == typeid(T)) {
            return std::static_pointer_cast<T>(_record);
        }
        return nullptr;
    }

    // Writes the record's current content (or the tree as read; null when empty).
    void Write(engine::json::Writer& writer) const;
    // The value as a generic tree, through the writer's rules.
    engine::json::Tree ToTree() const;

private:
    std::shared_ptr<const engine::json::Tree> _tree;
    std::shared_ptr<void> _record;
    const std::type_info* _type = nullptr;
    void (*_write)(const void*, engine::json::Writer&) = nullptr;
};

} // namespace Marrowick::Stonequay::SaveSystem
