/*
 * Builds a JSON tree from live fields, the opposite direction to FieldReader. Visit stores each
 * field under its current name, and WriteValue chooses the JSON form by kind, recursing for lists
 * and records. Scene objects become paths, named objects their names and assets their known file
 * paths. The field path grows with the recursion and, together with the owner, finds a call list
 * in CallTable, so it has to be formed as it was when the calls were stored.
 */
#include "engine/scenefile/FieldWriter.h"

#include "engine/core/TypeName.h"
#include "engine/scenefile/AssetLoader.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/PersistentCalls.h"

namespace engine::scenefile::detail {

// Walks from the object up to its root, putting each parent's name in front: a Wheel under Truck
// under Garage gives "Garage/Truck/Wheel".
std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* parent = object.transform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->gameObject().Name() + "/" + path;
    }
    return path;
}

FieldWriter::FieldWriter(WriteContext& context, json::Tree& object, std::string fieldPath, uint64_t owner)
    : _context(context), _object(object), _fieldPath(std::move(fieldPath)), _owner(owner) {}

// Returns false because the field itself was not set, which keeps FieldVisitor::Property from
// calling its setter with the value it has just read.
bool FieldWriter::Visit(const FieldInfo& field, const FieldRef& value) {
    _object[std::string(field.Name)] =
        WriteValue(_context, _fieldPath + "/" + PointerToken(field.Name), _owner, value);
    return false;
}

namespace {

// The target must not be null. A game object is written as a bare path string, a component as an
// object that also names its type, since the path alone would not say which component is meant.
json::Tree WriteTarget(WriteContext& context, Object* target) {
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        return ObjectPath(*object);
    }
    // The static cast relies on Describe, which gives the Reference kind only to GameObject and
    // Component targets; the first was ruled out above.
    auto* component = static_cast<Component*>(target);
    const auto* type = context.Registry->FindFor(*component);
    return json::Tree{{"ref", ObjectPath(component->gameObject())},
                      {"component", type ? type->Name : TypeName(typeid(*component))}};
}

} // namespace

// Covers the kinds that need neither the context nor a field path, and returns nullopt for the
// others.
std::optional<json::Tree> FieldWriter::PlainValue(const FieldRef& ref) {
    switch (ref.Kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(ref.Value);
    case FieldKind::Int32:
        return *static_cast<const int32_t*>(ref.Value);
    case FieldKind::Int64:
        return *static_cast<const int64_t*>(ref.Value);
    case FieldKind::Float:
        return *static_cast<const float*>(ref.Value);
    case FieldKind::Double:
        return *static_cast<const double*>(ref.Value);
    case FieldKind::String:
        return *static_cast<const std::string*>(ref.Value);
    case FieldKind::Vector2: {
        const auto& v = *static_cast<const glm::vec2*>(ref.Value);
        return json::Tree::array({v.x, v.y});
    }
    case FieldKind::Vector3: {
        const auto& v = *static_cast<const glm::vec3*>(ref.Value);
        return json::Tree::array({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
        const auto& v = *static_cast<const glm::vec4*>(ref.Value);
        return json::Tree::array({v.r, v.g, v.b, v.a});
    }
    default:
        return std::nullopt;
    }
}

json::Tree FieldWriter::WriteValue(WriteContext& context, const std::string& fieldPath, uint64_t owner,
                                   const FieldRef& ref) {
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
        // Dereferenced without a check, so each kind listed above must also have a case in
        // PlainValue.
        return *PlainValue(ref);
    case FieldKind::Enum: {
        int64_t number = ref.GetEnum(ref.Value);
        std::string name = ref.EnumName(number);
        // A name that is just the number's own text adds nothing, so 7 with the name "7" is
        // written as the number 7, while a value named "Fast" is written as that string.
        if (name == std::to_string(number)) {
            return number;
        }
        return name;
    }
    case FieldKind::Reference: {
        Object* target = ref.GetObject(ref.Value);
        return target == nullptr ? json::Tree(nullptr) : WriteTarget(context, target);
    }
    case FieldKind::Named: {
        Object* target = ref.GetObject(ref.Value);
        if (target == nullptr) {
            return nullptr;
        }
        return target->Name();
    }
    case FieldKind::Asset: {
        std::shared_ptr<void> asset = ref.GetAsset(ref.Value);
        if (!asset) {
            return nullptr;
        }
        std::string known = AssetLoader::KnownPath(asset.get());
        if (!known.empty()) {
            return known;
        }
        const auto* type = context.Registry->Assets().Find(ref.AssetType);
        // An asset without a known path gets a description instead, such as "(Settings made in
        // code)", which is not a path to load.
        return "(" + (type ? type->Name : TypeName(ref.AssetType)) + " made in code)";
    }
    case FieldKind::List: {
        json::Tree list = json::Tree::array();
        size_t size = ref.Size(ref.Value);
        for (size_t i = 0; i < size; ++i) {
            list.push_back(
                WriteValue(context, fieldPath + "/" + std::to_string(i), owner, ref.Element(ref.Value, i)));
        }
        return list;
    }
    case FieldKind::Record: {
        json::Tree record = json::Tree::object();
        // The writer fills `record` in place during VisitRecord, and starts from the same field
        // path so that nested fields extend it, as in /Buttons/2/OnClick.
        FieldWriter writer(context, record, fieldPath, owner);
        ref.VisitRecord(ref.Value, writer);
        return record;
    }
    case FieldKind::Calls: {
        json::Tree list = json::Tree::array();
        // An owner with no stored calls at this path gives an empty array, not null.
        if (auto calls = CallTable::Find(owner, fieldPath)) {
            for (const PersistentCall& call : calls->Calls) {
                if (Component* target = call.Target.getOrNull()) {
                    const auto* type = context.Registry->FindFor(*target);
                    list.push_back(json::Tree{{"target", ObjectPath(target->gameObject())},
                                              {"component", type ? type->Name : TypeName(typeid(*target))},
                                              {"method", call.Method}});
                } else {
                    // A call whose target is gone still gets an entry, so the list keeps its
                    // length and order and the method name stays visible.
                    list.push_back(json::Tree{{"target", nullptr}, {"method", call.Method}});
                }
            }
        }
        return list;
    }
    }
    // Reached only if Kind holds a value outside the enumeration, since each case above returns.
    return nullptr;
}

} // namespace engine::scenefile::detail
