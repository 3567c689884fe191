/*
 * Fills a copied component's fields from the in-memory JSON and tables that CopyWriter made. Visit
 * finds the member for a field and Read converts it by kind, recursing through lists and nested
 * records while extending the field path. Objects, assets and calls are stored as indices into
 * CopyTables, so the tables must already hold the copy's own targets when reading starts. Values
 * are taken without the range checks that FieldReader makes on files.
 */
#include "engine/scenefile/CopyReader.h"

#include <memory>

#include "engine/core/TypeName.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/SceneFileError.h"

namespace engine::scenefile::detail {

namespace {

// An entry is a one-member object: {"$ref": 2} with table "$ref" gives 2, the position in the
// matching table.
size_t Index(const json::Tree& entry, const char* table) {
    return entry.at(table).get<size_t>();
}

// Writes as many components as the array holds, so the array must not be longer than the vector.
template <class Vector> void ReadFloats(const json::Tree& value, Vector& out) {
    for (size_t i = 0; i < value.size(); ++i) {
        out[static_cast<typename Vector::length_type>(i)] = value[i].get<float>();
    }
}

} // namespace

CopyReader::CopyReader(const ComponentRegistry& registry, const CopyTables& tables, std::string source,
                       const json::Tree& object, std::string fieldPath, uint64_t owner)
    : _registry(registry), _tables(tables), _source(std::move(source)), _object(object),
      _fieldPath(std::move(fieldPath)), _owner(owner) {}

bool CopyReader::Visit(const FieldInfo& field, const FieldRef& value) {
    auto member = _object.find(field.Name);
    // A field with no member in the tree keeps the value the new component already has.
    if (member == _object.end()) {
        return false;
    }
    Read(*member, _fieldPath + "/" + PointerToken(field.Name), value);
    return true;
}

void CopyReader::Read(const json::Tree& value, const std::string& fieldPath, const FieldRef& ref) {
    switch (ref.Kind) {
    case FieldKind::Bool:
        *static_cast<bool*>(ref.Value) = value.get<bool>();
        return;
    case FieldKind::Int32:
        *static_cast<int32_t*>(ref.Value) = value.get<int32_t>();
        return;
    case FieldKind::Int64:
        *static_cast<int64_t*>(ref.Value) = value.get<int64_t>();
        return;
    // A float widened to double narrows back to the same float, and with no range check an
    // infinity passes through as well.
    case FieldKind::Float:
        *static_cast<float*>(ref.Value) = static_cast<float>(value.get<double>());
        return;
    case FieldKind::Double:
        *static_cast<double*>(ref.Value) = value.get<double>();
        return;
    case FieldKind::String:
        *static_cast<std::string*>(ref.Value) = value.get<std::string>();
        return;
    case FieldKind::Enum:
        ref.SetEnum(ref.Value, value.get<int64_t>());
        return;
    case FieldKind::Vector2:
        ReadFloats(value, *static_cast<glm::vec2*>(ref.Value));
        return;
    case FieldKind::Vector3:
        ReadFloats(value, *static_cast<glm::vec3*>(ref.Value));
        return;
    case FieldKind::Color:
        ReadFloats(value, *static_cast<glm::vec4*>(ref.Value));
        return;
    case FieldKind::Named:
        ref.SetObject(ref.Value, value.is_null() ? nullptr : _tables.Objects.at(Index(value, "$ref")));
        return;
    case FieldKind::Reference:
        if (value.is_null()) {
            ref.SetObject(ref.Value, nullptr);
        } else if (!ref.SetObject(ref.Value, _tables.Objects.at(Index(value, "$ref")))) {
            // The copy's own object at the original's place is of another type.
            const auto* registered = _registry.Find(std::type_index(*ref.Target));
            throw SceneFileError(_source, fieldPath,
                                 "the object is not a " +
                                     (registered ? registered->Name : TypeName(*ref.Target)));
        }
        return;
    case FieldKind::Asset:
        ref.SetAsset(ref.Value, value.is_null() ? nullptr : _tables.Assets.at(Index(value, "$asset")));
        return;
    case FieldKind::List:
        // Resizing may move the list's storage, so element pointers are fetched only afterwards,
        // one per step.
        ref.Resize(ref.Value, value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            Read(value[i], fieldPath + "/" + std::to_string(i), ref.Element(ref.Value, i));
        }
        return;
    case FieldKind::Record: {
        // The nested reader keeps the owner and the full path, so calls inside a record are stored
        // under a key such as "/Items/0/OnClick".
        CopyReader reader(_registry, _tables, _source, value, fieldPath, _owner);
        ref.VisitRecord(ref.Value, reader);
        return;
    }
    case FieldKind::Calls: {
        auto calls = std::make_shared<CallList>();
        for (const json::Tree& entry : value) {
            calls->Calls.push_back(_tables.Calls.at(Index(entry, "$call")));
        }
        // The pointer captured by the listener keeps the list alive; CallTable holds only a weak
        // one, so its entry lapses once the listener is gone.
        ref.AddListener(ref.Value, [calls] { calls->Run(); });
        CallTable::Record(_owner, fieldPath, calls);
        return;
    }
    }
}

} // namespace engine::scenefile::detail
