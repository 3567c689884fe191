/*
 * Takes a component's fields into a JSON object for a copy made in the same process. Plain values
 * go in directly, while objects, assets and persistent calls are appended to CopyTables and
 * replaced by their index. Visit handles one field, and Value recurses through lists and records
 * with the same tables, so an index means the same entry at any depth.
 */
#include "engine/scenefile/CopyWriter.h"

#include "engine/scenefile/FieldWriter.h"
#include "engine/scenefile/JsonPointer.h"

namespace engine::scenefile::detail {

CopyWriter::CopyWriter(CopyTables& tables, json::Tree& object, std::string fieldPath, uint64_t owner)
    : _tables(tables), _object(object), _fieldPath(std::move(fieldPath)), _owner(owner) {}

bool CopyWriter::Visit(const FieldInfo& field, const FieldRef& value) {
    _object[std::string(field.Name)] = Value(_fieldPath + "/" + PointerToken(field.Name), value);
    // Nothing was stored into the field, so the result is false, as it is for a member CopyReader
    // does not find.
    return false;
}

json::Tree CopyWriter::Entry(const char* table, std::size_t index) {
    return json::Tree{{table, index}};
}

json::Tree CopyWriter::Value(const std::string& fieldPath, const FieldRef& ref) {
    switch (ref.Kind) {
    case FieldKind::Bool:
    case FieldKind::Int32:
    case FieldKind::Int64:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Color:
        return *FieldWriter::PlainValue(ref);
    // Kept as a number, which CopyReader hands to SetEnum without a name lookup.
    case FieldKind::Enum:
        return ref.GetEnum(ref.Value);
    case FieldKind::Reference:
    case FieldKind::Named: {
        Object* target = ref.GetObject(ref.Value);
        if (target == nullptr) {
            return nullptr;
        }
        // Targets are not merged: an object referred to twice in a row gets two slots, for example
        // 0 and 1.
        _tables.Objects.push_back(target);
        return Entry("$ref", _tables.Objects.size() - 1);
    }
    case FieldKind::Asset: {
        std::shared_ptr<void> asset = ref.GetAsset(ref.Value);
        if (!asset) {
            return nullptr;
        }
        _tables.Assets.push_back(std::move(asset));
        return Entry("$asset", _tables.Assets.size() - 1);
    }
    case FieldKind::List: {
        json::Tree list = json::Tree::array();
        size_t size = ref.Size(ref.Value);
        for (size_t i = 0; i < size; ++i) {
            list.push_back(Value(fieldPath + "/" + std::to_string(i), ref.Element(ref.Value, i)));
        }
        return list;
    }
    case FieldKind::Record: {
        json::Tree record = json::Tree::object();
        CopyWriter writer(_tables, record, fieldPath, _owner);
        ref.VisitRecord(ref.Value, writer);
        return record;
    }
    case FieldKind::Calls: {
        json::Tree list = json::Tree::array();
        // Calls come from CallTable, not from the event itself, so a listener that was never
        // recorded there is not copied, and an event without an entry gives an empty list.
        if (auto calls = CallTable::Find(_owner, fieldPath)) {
            for (const PersistentCall& call : calls->Calls) {
                _tables.Calls.push_back(call);
                list.push_back(Entry("$call", _tables.Calls.size() - 1));
            }
        }
        return list;
    }
    }
    return nullptr;
}

} // namespace engine::scenefile::detail
