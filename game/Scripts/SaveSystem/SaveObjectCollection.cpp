/*
 * Serialises a save value from its live record or stored tree, and finds, replaces or appends
 * keyed entries. Updates go through the lookup, a linear scan in list order, so a replaced entry
 * keeps its position.
 */
#include "game/Scripts/SaveSystem/SaveObjectCollection.h"

namespace Marrowick::Stonequay::SaveSystem {

void SaveValue::Write(engine::json::Writer& writer) const {
    if (_record) {
        _write(_record.get(), writer);
    } else if (_tree) {
        writer.Value(*_tree);
    } else {
        writer.Null();
    }
}

engine::json::Tree SaveValue::ToTree() const {
    if (!_record) {
        return _tree ? *_tree : engine::json::Tree();
    }
    // A live record keeps no tree, so it is written to text and parsed back; text that fails to
    // parse gives a default tree.
    engine::json::Writer writer;
    Write(writer);
    auto parsed = engine::json::Parse(writer.Text());
    return parsed.Value ? std::move(*parsed.Value) : engine::json::Tree();
}

SaveObject* SaveObjectCollection::GetObjectWithKey(std::string_view key) {
    for (auto& entry : SaveObjects) {
        if (entry.Key == key && !entry.RawKey) {
            return &entry;
        }
    }
    return nullptr;
}

void SaveObjectCollection::AddOrUpdate(SaveObject saveObject) {
    if (SaveObject* found = GetObjectWithKey(saveObject.Key)) {
        found->Obj = std::move(saveObject.Obj);
    } else {
        Add(std::move(saveObject));
    }
}

// Does not look for the key: after a duplicate, lookups still return the earlier entry.
void SaveObjectCollection::Add(SaveObject saveObject) {
    SaveObjects.push_back(std::move(saveObject));
}

} // namespace Marrowick::Stonequay::SaveSystem
