/*
 * Moves component and asset fields between JSON and C++ objects. Reading takes two passes:
 * FieldReader stores plain values at once and queues scene references and calls in
 * ReadContext::Pending, and ResolvePending binds them once the objects they name can be found.
 * FieldWriter needs one pass. In copy mode both sides exchange indices into tables held by the
 * context instead of names and paths. Persistent calls are recorded in CallTable under owner and
 * field path when bound, and the writer finds them by the same key. Problems in a file are thrown
 * as SceneFileError with a JSON pointer to the place.
 */
#include "engine/scenefile/FieldIo.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeName.h"
#include "engine/json/Node.h"

namespace engine::scenefile::detail {

namespace {
// typeid on a reference gives the type of the object behind it, so a component held as Component&
// is compared by its most derived class.
std::type_index DynamicType(const Component& component) {
    return typeid(component);
}
std::string DynamicName(const Component& component) {
    return TypeName(typeid(component));
}
} // namespace

// Rewrites a converter's path as a JSON pointer, so its errors read like the others:
// "$.trucks[2].name" skips the "$", then yields "/trucks", "/2" and "/name", joined as
// "/trucks/2/name". A bare "$" gives the empty pointer, which is the whole document. A name ends
// at the next "." or "[", and an unclosed bracket runs to the end of the text.
std::string JsonPathToPointer(std::string_view path) {
    std::string pointer;
    size_t i = path.starts_with('$') ? 1 : 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            size_t end = path.find_first_of(".[", i + 1);
            end = end == std::string_view::npos ? path.size() : end;
            pointer += "/" + PointerToken(path.substr(i + 1, end - i - 1));
            i = end;
        } else if (path[i] == '[') {
            size_t end = path.find(']', i);
            end = end == std::string_view::npos ? path.size() : end;
            pointer += "/" + std::string(path.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return pointer;
}

// Walks up the parents and puts each name in front, so a Button under Popup under Canvas gives
// "Canvas/Popup/Button". Siblings with equal names give equal paths, so the result is not a unique
// key.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* parent = object.transform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->gameObject().Name() + "/" + path;
    }
    return path;
}

// Calls run in list order. A destroyed target costs only its own call: it is logged and the rest
// still run, whereas an exception from Invoke ends the loop.
void CallList::Run() const {
    for (const PersistentCall& call : Calls) {
        if (Component* target = call.Target.getOrNull()) {
            call.Invoke(*target);
        } else {
            Log::Warning(
                Log::Format("A persistent call of '{0}' was skipped: its target is gone.", call.Method));
        }
    }
}

namespace {

struct CallEntry {
    // Weak, because the event's listener owns the list; a strong pointer here would keep the lists
    // of removed components for the life of the process.
    std::weak_ptr<CallList> Calls;
};
// One table for the whole process, keyed by owner id and field path, so a later dump or copy can
// find what an earlier load bound.
std::map<std::pair<uint64_t, std::string>, CallEntry>& Calls() {
    static std::map<std::pair<uint64_t, std::string>, CallEntry> table;
    return table;
}

} // namespace

void CallTable::Record(uint64_t owner, const std::string& field, const std::shared_ptr<CallList>& calls) {
    auto& table = Calls();
    // Lists of removed components have expired; drop them as the table grows.
    for (auto it = table.begin(); it != table.end();) {
        it = it->second.Calls.expired() ? table.erase(it) : std::next(it);
    }
    // A second record for the same owner and field replaces the first, which can then no longer be
    // found here although its listener still holds it.
    table[{owner, field}] = CallEntry{calls};
}

// Gives null both when nothing was recorded and when the list has expired, since lock() on an
// expired pointer is null; callers treat both as no calls.
std::shared_ptr<CallList> CallTable::Find(uint64_t owner, const std::string& field) {
    auto& table = Calls();
    auto it = table.find({owner, field});
    return it == table.end() ? nullptr : it->second.Calls.lock();
}

// An unreadable file and invalid JSON both become SceneFileError with an empty pointer, as there
// is no parsed document to point into yet.
json::Tree ReadJsonFile(const std::filesystem::path& file) {
    TextFile::Result read = TextFile::ReadBytes(file);
    if (!read.Text) {
        throw SceneFileError(file.string(), "", "the file cannot be opened (" + read.Reason() + ")");
    }
    auto parsed = json::Parse(*read.Text);
    if (!parsed.Value) {
        throw SceneFileError(file.string(), "", "not valid JSON: " + parsed.Error);
    }
    return std::move(*parsed.Value);
}

// ---- reading

namespace {

// Marked noreturn so that callers such as ReadInteger and ResolveReference can end on a failure
// without a return value.
[[noreturn]] void Fail(const ReadContext& context, const std::string& path, const std::string& detail) {
    throw SceneFileError(context.File, path, detail);
}

[[noreturn]] void Expected(const ReadContext& context, const std::string& path, const std::string& what,
                           const json::Tree& value) {
    Fail(context, path, "expected " + what + ", found " + json::KindName(value));
}

// Accepts integers and floats with no fraction, so 3.0 reads as 3 while 2.5 is refused. The bounds
// are inclusive, and max must not be negative because it is also compared as unsigned.
int64_t ReadInteger(const ReadContext& context, const json::Tree& value, const std::string& path, int64_t min,
                    int64_t max, const char* what) {
    if (value.is_number_integer()) {
        // Must come before the signed conversion: 9223372036854775808 would wrap to the lowest
        // int64_t and then pass the range test of a 64-bit field.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max)) {
            Fail(context, path, value.dump() + " is out of range for " + what);
        }
        int64_t number = value.get<int64_t>();
        if (number < min || number > max) {
            Fail(context, path, value.dump() + " is out of range for " + what);
        }
        return number;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Tested before the range, so 1.5 is reported as not whole whatever the limits are.
        if (std::trunc(number) != number) {
            Fail(context, path, "expected a whole number, found " + value.dump());
        }
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            Fail(context, path, value.dump() + " is out of range for " + what);
        }
        return static_cast<int64_t>(number);
    }
    Expected(context, path, "a whole number", value);
}

// The limit applies to the magnitude. With the float limit 1e39 is refused, since it would become
// infinite when narrowed to float; the caller does that narrowing after this check.
double ReadNumber(const ReadContext& context, const json::Tree& value, const std::string& path,
                  double limit) {
    if (!value.is_number()) {
        Expected(context, path, "a number", value);
    }
    double number = value.get<double>();
    // A copy carries whatever the original held, infinities included.
    if (!context.Copy && std::abs(number) > limit) {
        Fail(context, path, value.dump() + " is out of range for a 32-bit float");
    }
    return number;
}

// Reads a vector from an array or from an object with named members. N comes from the names, and
// the first `required` components must be present; the others keep what `out` held before the
// call, so the caller sets their defaults. Components are stored as they are read, so a failure
// part way leaves the earlier ones changed.
template <size_t N>
void ReadFloats(const ReadContext& context, const json::Tree& value, const std::string& path, float* out,
                const char* const (&names)[N], size_t required) {
    constexpr double limit = std::numeric_limits<float>::max();
    if (value.is_array()) {
        // A colour has N = 4 and required = 3, so arrays of three or four numbers pass and the
        // message says "3 or 4"; a Vector3 takes exactly three.
        if (value.size() < required || value.size() > N) {
            Fail(context, path,
                 "expected an array of " + std::to_string(required) +
                     (required == N ? "" : " or " + std::to_string(N)) + " numbers");
        }
        for (size_t i = 0; i < value.size(); ++i) {
            out[i] = static_cast<float>(ReadNumber(context, value[i], path + "/" + std::to_string(i), limit));
        }
        return;
    }
    if (value.is_object()) {
        for (size_t i = 0; i < N; ++i) {
            auto member = value.find(names[i]);
            if (member != value.end()) {
                out[i] = static_cast<float>(ReadNumber(context, *member, path + "/" + names[i], limit));
            } else if (i < required) {
                Fail(context, path, std::string("missing \"") + names[i] + "\"");
            }
        }
        // A stray member is an error here and not a warning: {"x": 1, "y": 2, "w": 3} for a
        // Vector2 fails at "/w".
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* name : names) {
                known = known || it.key() == name;
            }
            if (!known) {
                Fail(context, path + "/" + PointerToken(it.key()), "not a member of a vector");
            }
        }
        return;
    }
    Expected(context, path, "an array of " + std::to_string(required) + " numbers", value);
}

std::shared_ptr<CallList> ResolveCalls(ReadContext& context, const Deferred& pending);

} // namespace

FieldReader::FieldReader(ReadContext& context, const json::Tree& object, std::string path,
                         std::string fieldPath, uint64_t owner)
    : _context(context), _object(object), _path(std::move(path)), _fieldPath(std::move(fieldPath)),
      _owner(owner) {}

// Finds the member for one field and stores its value. Returns false when the file has neither the
// name nor an alias, leaving the field as the object was made.
bool FieldReader::Visit(const FieldInfo& field, const FieldRef& value) {
    auto member = _object.find(field.Name);
    std::string_view name = field.Name;
    // The current name wins, then aliases in their listed order; an alias is looked at only while
    // nothing has been found.
    for (size_t i = 0; member == _object.end() && i < field.Aliases.size(); ++i) {
        member = _object.find(field.Aliases[i]);
        name = field.Aliases[i];
    }
    // An older name beside the current one is not an unknown field.
    _used.insert(std::string(field.Name));
    for (std::string_view alias : field.Aliases) {
        _used.insert(std::string(alias));
    }
    if (member == _object.end()) {
        return false;
    }
    // This token is the spelling found in the file, so an error points at a key that its reader
    // can see there.
    std::string token = "/" + PointerToken(name);
    // Calls and copies are keyed by the field's own name, whatever name the file used.
    ReadValue(_context, *member, _path + token, _fieldPath + "/" + PointerToken(field.Name), _owner, value);
    return true;
}

// Call after the fields have been visited: Visit fills _used, and any key not in it is reported.
// The reserved names are keys that the caller handles itself, such as "$type".
void FieldReader::WarnUnknown(std::initializer_list<std::string_view> reserved) const {
    if (_context.Copy || !_context.Warn) {
        return;
    }
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        bool skip = _used.contains(it.key());
        for (std::string_view name : reserved) {
            skip = skip || it.key() == name;
        }
        if (!skip) {
            Log::Warning(Log::Format("{0}: {1}/{2}: unknown field, ignored.", _context.File, _path,
                                     PointerToken(it.key())));
        }
    }
}

// Converts one JSON value by the field's kind and writes it through ref.Value, which must point at
// an object of the type that the kind implies, as the casts rely on it. Lists and records recurse.
// `path` locates the value in the file for errors, while `fieldPath` is the key for CallTable; the
// two differ when the file used an alias.
void FieldReader::ReadValue(ReadContext& context, const json::Tree& value, const std::string& path,
                            const std::string& fieldPath, uint64_t owner, const FieldRef& ref) {
    switch (ref.Kind) {
    case FieldKind::Bool:
        if (!value.is_boolean()) {
            Expected(context, path, "true or false", value);
        }
        *static_cast<bool*>(ref.Value) = value.get<bool>();
        return;
    case FieldKind::Int32:
        *static_cast<int32_t*>(ref.Value) =
            static_cast<int32_t>(ReadInteger(context, value, path, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
        return;
    case FieldKind::Int64:
        *static_cast<int64_t*>(ref.Value) =
            ReadInteger(context, value, path, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), "a 64-bit integer");
        return;
    case FieldKind::Float:
        *static_cast<float*>(ref.Value) =
            static_cast<float>(ReadNumber(context, value, path, std::numeric_limits<float>::max()));
        return;
    case FieldKind::Double:
        *static_cast<double*>(ref.Value) =
            ReadNumber(context, value, path, std::numeric_limits<double>::max());
        return;
    case FieldKind::String:
        if (!value.is_string()) {
            Expected(context, path, "a string", value);
        }
        *static_cast<std::string*>(ref.Value) = value.get<std::string>();
        return;
    // A name or a number is accepted, and both go through ParseEnum, so one place decides which
    // values are valid.
    case FieldKind::Enum: {
        if (value.is_string()) {
            auto parsed = ref.ParseEnum(value.get<std::string>());
            if (!parsed) {
                Fail(context, path, "\"" + value.get<std::string>() + "\" is not a value of the enumeration");
            }
            ref.SetEnum(ref.Value, *parsed);
            return;
        }
        if (!value.is_number()) {
            Expected(context, path, "an enumeration name or number", value);
        }
        int64_t number = ReadInteger(context, value, path, std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max(), "the enumeration");
        // The number is turned into text for ParseEnum: 2 and 2.0 both arrive as "2".
        auto parsed = ref.ParseEnum(std::to_string(number));
        if (!parsed) {
            Fail(context, path, value.dump() + " is out of range for the enumeration");
        }
        ref.SetEnum(ref.Value, *parsed);
        return;
    }
    case FieldKind::Vector2: {
        static const char* const names[] = {"x", "y"};
        ReadFloats(context, value, path, &(*static_cast<glm::vec2*>(ref.Value))[0], names, 2);
        return;
    }
    case FieldKind::Vector3: {
        static const char* const names[] = {"x", "y", "z"};
        ReadFloats(context, value, path, &(*static_cast<glm::vec3*>(ref.Value))[0], names, 3);
        return;
    }
    case FieldKind::Color: {
        static const char* const names[] = {"r", "g", "b", "a"};
        auto& color = *static_cast<glm::vec4*>(ref.Value);
        // Set before reading, so that three numbers give an opaque colour: [1, 0.5, 0] becomes (1,
        // 0.5, 0, 1). A fourth number overwrites it.
        color.a = 1.0f;
        ReadFloats(context, value, path, &color[0], names, 3);
        return;
    }
    // Named objects live outside the scene, so they can be bound at once and need no place in
    // Pending.
    case FieldKind::Named: {
        if (value.is_null()) {
            ref.SetObject(ref.Value, nullptr);
            return;
        }
        if (context.Copy) {
            ref.SetObject(ref.Value, context.CopyObjects.at(value.at("$ref").get<size_t>()));
            return;
        }
        std::string type = TypeName(*ref.Target);
        if (!value.is_string()) {
            Expected(context, path, "the name of a " + type, value);
        }
        // Asked first because FindNamed gives nullptr for a type without a lookup too, and the
        // message should separate that from a misspelt name.
        if (!context.Registry->HasNamedObjects(*ref.Target)) {
            Fail(context, path, type + " objects cannot be named in files");
        }
        Object* found = context.Registry->FindNamed(*ref.Target, value.get<std::string>());
        if (found == nullptr || !ref.SetObject(ref.Value, found)) {
            Fail(context, path, "no " + type + " named \"" + value.get<std::string>() + "\"");
        }
        return;
    }
    case FieldKind::Reference:
    case FieldKind::Calls:
        // Null clears a reference but is no valid list of calls; for Calls it goes on to the array
        // check and fails there.
        if (value.is_null() && ref.Kind == FieldKind::Reference) {
            ref.SetObject(ref.Value, nullptr);
            return;
        }
        // An asset is loaded with no object table, so a reference or call inside it is refused
        // here instead of being queued with nothing to resolve it.
        if (!context.Copy && !context.Objects) {
            Fail(context, path, "a configuration asset cannot refer to scene objects");
        }
        if (ref.Kind == FieldKind::Calls && !value.is_array()) {
            Expected(context, path, "an array of calls", value);
        }
        // The queue keeps a pointer to the JSON value and the field's address, so the parsed tree
        // must outlive ResolvePending, and a list holding the field must not be resized before
        // then.
        context.Pending.push_back(Deferred{ref, &value, path, owner, fieldPath});
        return;
    case FieldKind::Asset: {
        if (value.is_null()) {
            ref.SetAsset(ref.Value, nullptr);
            return;
        }
        // A copy shares the original's asset through the table; no file is read again.
        if (context.Copy) {
            size_t index = value.at("$asset").get<size_t>();
            ref.SetAsset(ref.Value, context.CopyAssets.at(index));
            return;
        }
        if (!value.is_string()) {
            Expected(context, path, "an asset path such as \"config/TrucksData\"", value);
        }
        // May load a whole chain of assets before it returns. The current file and path go along
        // so that a bad reference is reported where it was written.
        ref.SetAsset(ref.Value,
                     context.Assets->Load(value.get<std::string>(), ref.AssetType, context.File, path));
        return;
    }
    case FieldKind::List: {
        if (!value.is_array()) {
            Expected(context, path, "an array", value);
        }
        // The whole size is set before the first element is read, since growing later could move
        // elements whose addresses are already queued in Pending.
        ref.Resize(ref.Value, value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            std::string index = "/" + std::to_string(i);
            ReadValue(context, value[i], path + index, fieldPath + index, owner, ref.Element(ref.Value, i));
        }
        return;
    }
    case FieldKind::Record: {
        if (!value.is_object()) {
            Expected(context, path, "an object", value);
        }
        // The nested reader has its own set of used names, so unknown keys are judged per object,
        // while context and owner are shared with the outer one.
        FieldReader reader(context, value, path, fieldPath, owner);
        ref.VisitRecord(ref.Value, reader);
        reader.WarnUnknown({});
        return;
    }
    }
}

namespace {

// "Path/To/Object" or {"ref": "Path/To/Object", "component": "Type"}.
struct TargetPath {
    std::string ObjectPath;
    // Empty when the file names none; the resolvers then take the first component that fits.
    std::string Component;
};

// Reads the short string form or the object form. `pathMember` is the key that holds the path:
// "ref" for references and "target" for calls. ResolveCall has already refused anything but an
// object, so the string form serves references only.
TargetPath ReadTargetPath(const ReadContext& context, const json::Tree& node, const std::string& path,
                          const char* pathMember) {
    if (node.is_string()) {
        return {node.get<std::string>(), ""};
    }
    if (!node.is_object()) {
        Expected(context, path, "an object path or {\"ref\": path, \"component\": type}", node);
    }
    TargetPath target;
    auto object = node.find(pathMember);
    if (object == node.end() || !object->is_string()) {
        Fail(context, path, std::string("expected \"") + pathMember + "\" with an object path");
    }
    target.ObjectPath = object->get<std::string>();
    if (auto component = node.find("component"); component != node.end()) {
        if (!component->is_string()) {
            Expected(context, path + "/component", "a component type name", *component);
        }
        target.Component = component->get<std::string>();
    }
    return target;
}

// `objectPath` is looked up in the scene exactly as written, while `path` only locates the error
// in the file. Objects must be set, which ReadValue ensures by refusing to queue anything outside
// copy mode without it.
GameObject& FindObject(const ReadContext& context, const std::string& objectPath, const std::string& path) {
    auto found = context.Objects->find(objectPath);
    if (found == context.Objects->end()) {
        Fail(context, path, "no object at \"" + objectPath + "\"");
    }
    return *found->second;
}

// Prefers the name that files use for a type and falls back to the C++ name for unregistered ones.
std::string TargetName(const ReadContext& context, const std::type_info& type) {
    if (const auto* registered = context.Registry->Find(std::type_index(type))) {
        return registered->Name;
    }
    return TypeName(type);
}

// Finds the object a queued reference means. A copy takes it from the table; otherwise the path
// gives a game object, and a field that wants a component then searches that object's components.
// Either a target is returned or an error is thrown, so an unresolved reference cannot pass as
// null.
Object* ResolveReference(const ReadContext& context, const Deferred& pending) {
    const FieldRef& ref = pending.Field;
    if (context.Copy) {
        return context.CopyObjects.at(pending.Json->at("$ref").get<size_t>());
    }
    TargetPath node = ReadTargetPath(context, *pending.Json, pending.Path, "ref");
    GameObject& object = FindObject(context, node.ObjectPath, pending.Path);
    if (ref.WantsGameObject) {
        if (!node.Component.empty()) {
            Fail(context, pending.Path, "a reference to an object names no component");
        }
        return &object;
    }
    const ComponentRegistry::ComponentType* named = nullptr;
    if (!node.Component.empty()) {
        named = context.Registry->Find(node.Component);
        // "Transform" is let through even when unregistered; `named` then stays null and the loop
        // below compares with the object's own transform.
        if (named == nullptr && node.Component != "Transform") {
            Fail(context, pending.Path + "/component", "unknown component type \"" + node.Component + "\"");
        }
    }
    for (const auto& component : object.Components()) {
        // Three ways to match: with no component named, the first one the field accepts; with a
        // registered name, the exact run-time type, so a derived class does not count; otherwise
        // the transform itself.
        bool matches = node.Component.empty() ? ref.Accepts(*component)
                                              : (named ? DynamicType(*component) == named->Type
                                                       : component.get() == &object.transform());
        if (!matches) {
            continue;
        }
        // A component that was named but does not suit the field is an error, not a reason to look
        // further: the file asked for that one explicitly.
        if (!ref.Accepts(*component)) {
            Fail(context, pending.Path,
                 "\"" + node.Component + "\" on \"" + node.ObjectPath + "\" is not a " +
                     TargetName(context, *ref.Target));
        }
        return component.get();
    }
    Fail(context, pending.Path,
         "\"" + node.ObjectPath + "\" has no " +
             (node.Component.empty() ? TargetName(context, *ref.Target) : node.Component));
}

// Binds one call to a component and a method. With no component named, the first registered
// component on the object that has the method is taken, so the order of components decides between
// two that share a method name. With one named, the first component of that type settles it.
PersistentCall ResolveCall(const ReadContext& context, const json::Tree& call, const std::string& path) {
    if (context.Copy) {
        return context.CopyCalls.at(call.at("$call").get<size_t>());
    }
    if (!call.is_object()) {
        Expected(context, path, "a call {\"target\": path, \"method\": name}", call);
    }
    TargetPath node = ReadTargetPath(context, call, path, "target");
    auto method = call.find("method");
    if (method == call.end() || !method->is_string()) {
        Fail(context, path, "expected \"method\" with a method name");
    }
    std::string name = method->get<std::string>();
    for (auto it = call.begin(); it != call.end(); ++it) {
        if (context.Warn && it.key() != "target" && it.key() != "component" && it.key() != "method") {
            Log::Warning(Log::Format("{0}: {1}/{2}: unknown field, ignored.", context.File, path,
                                     PointerToken(it.key())));
        }
    }
    GameObject& object = FindObject(context, node.ObjectPath, path + "/target");
    const ComponentRegistry::ComponentType* named = nullptr;
    if (!node.Component.empty()) {
        named = context.Registry->Find(node.Component);
        if (named == nullptr) {
            Fail(context, path + "/component", "unknown component type \"" + node.Component + "\"");
        }
    }
    for (const auto& component : object.Components()) {
        const auto* type = context.Registry->FindFor(*component);
        // Comparing pointers is enough, because both come from the same registry, which holds its
        // entries at fixed addresses.
        if (type == nullptr || (named != nullptr && type != named)) {
            continue;
        }
        auto invoker = type->Methods.find(name);
        if (invoker != type->Methods.end()) {
            // The target is kept as a Ref, through which CallList::Run later notices that the
            // component is gone.
            return PersistentCall{Ref<Component>(component.get()), name, invoker->second};
        }
        // Stops here because another component of the same type would have the same method table.
        if (named != nullptr) {
            Fail(context, path + "/method", "\"" + named->Name + "\" has no method \"" + name + "\"");
        }
    }
    // Reached with a named type only if the object has no component of that type; a missing method
    // was already reported inside the loop.
    if (named != nullptr) {
        Fail(context, path + "/component", "\"" + node.ObjectPath + "\" has no " + named->Name);
    }
    Fail(context, path + "/method",
         "no component on \"" + node.ObjectPath + "\" has a method \"" + name + "\"");
}

// Resolves the whole array before anything is attached to the event, so one bad call leaves no
// half-filled list listening.
std::shared_ptr<CallList> ResolveCalls(ReadContext& context, const Deferred& pending) {
    auto calls = std::make_shared<CallList>();
    for (size_t i = 0; i < pending.Json->size(); ++i) {
        calls->Calls.push_back(
            ResolveCall(context, (*pending.Json)[i], pending.Path + "/" + std::to_string(i)));
    }
    return calls;
}

} // namespace

// The second pass of reading. Run it after every object and component that may be referred to
// exists and while the JSON is still alive. Entries are bound in the order they were read; a
// failure throws at once, leaving earlier ones bound and the queue uncleared.
void ResolvePending(ReadContext& context) {
    for (const Deferred& pending : context.Pending) {
        if (pending.Field.Kind == FieldKind::Reference) {
            Object* target = ResolveReference(context, pending);
            // SetObject refuses an object of the wrong type. Outside copy mode ResolveReference
            // has tested components with Accepts already, so this matters above all for targets
            // taken from the copy table.
            if (!pending.Field.SetObject(pending.Field.Value, target)) {
                Fail(context, pending.Path,
                     "the object is not a " + TargetName(context, *pending.Field.Target));
            }
        } else {
            std::shared_ptr<CallList> calls = ResolveCalls(context, pending);
            // The lambda shares ownership of the list, and CallTable below keeps only a weak
            // pointer, so list and listener end together.
            pending.Field.AddListener(pending.Field.Value, [calls] { calls->Run(); });
            CallTable::Record(pending.Owner, pending.FieldPath, calls);
        }
    }
    context.Pending.clear();
}

// ---- writing

FieldWriter::FieldWriter(WriteContext& context, json::Tree& object, std::string fieldPath, uint64_t owner)
    : _context(context), _object(object), _fieldPath(std::move(fieldPath)), _owner(owner) {}

// Builds the path from the field's own name, as FieldReader does for its field path, so that calls
// recorded on reading are found again on writing.
bool FieldWriter::Visit(const FieldInfo& field, const FieldRef& value) {
    _object[std::string(field.Name)] =
        WriteValue(_context, _fieldPath + "/" + PointerToken(field.Name), _owner, value);
    return false;
}

namespace {

// Writes the forms that ReadTargetPath accepts: a plain path for a game object, and {"ref": path,
// "component": type} for a component. The target must not be null.
json::Tree WriteTarget(WriteContext& context, Object* target) {
    if (context.Copy) {
        context.Objects.push_back(target);
        return json::Tree{{"$ref", context.Objects.size() - 1}};
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        return ObjectPath(*object);
    }
    // The cast is unchecked: whatever is not a GameObject must be a Component. Named objects are
    // handled in WriteValue and do not come here.
    auto* component = static_cast<Component*>(target);
    const auto* type = context.Registry->FindFor(*component);
    return json::Tree{{"ref", ObjectPath(component->gameObject())},
                      {"component", type ? type->Name : DynamicName(*component)}};
}

} // namespace

// Mirrors ReadValue kind by kind, but queues nothing, since the targets already exist. In copy
// mode objects, assets and calls are appended to the context's tables, and the index just added,
// size minus one, is written in their place.
json::Tree FieldWriter::WriteValue(WriteContext& context, const std::string& fieldPath, uint64_t owner,
                                   const FieldRef& ref) {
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
    case FieldKind::Enum: {
        int64_t number = ref.GetEnum(ref.Value);
        std::string name = ref.EnumName(number);
        // A value without a name comes back from EnumName as its digits: 7 gives "7", which equals
        // the number's text, so the number 7 is written and not a string.
        if (context.Copy || name == std::to_string(number)) {
            return number;
        }
        return name;
    }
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
    case FieldKind::Reference: {
        Object* target = ref.GetObject(ref.Value);
        return target == nullptr ? json::Tree(nullptr) : WriteTarget(context, target);
    }
    case FieldKind::Named: {
        Object* target = ref.GetObject(ref.Value);
        if (target == nullptr) {
            return nullptr;
        }
        if (context.Copy) {
            context.Objects.push_back(target);
            return json::Tree{{"$ref", context.Objects.size() - 1}};
        }
        return target->Name();
    }
    case FieldKind::Asset: {
        std::shared_ptr<void> asset = ref.GetAsset(ref.Value);
        if (!asset) {
            return nullptr;
        }
        if (context.Copy) {
            context.Assets.push_back(asset);
            return json::Tree{{"$asset", context.Assets.size() - 1}};
        }
        // An asset loaded from a file is written as its path. Any other gets a note in
        // parentheses, which is meant for a person to read and is no path to load.
        std::string known = AssetLoader::KnownPath(asset.get());
        if (!known.empty()) {
            return known;
        }
        const auto* type = context.Registry->Assets().Find(ref.AssetType);
        return "(" + (type ? type->Name : TypeName(ref.AssetType)) + " made in code)";
    }
    case FieldKind::List: {
        json::Tree list = json::Tree::array();
        size_t size = ref.Size(ref.Value);
        for (size_t i = 0; i < size; ++i) {
            // The index becomes part of the path, as in "/Items/0", matching the key under which
            // ReadValue queued calls within that element.
            list.push_back(
                WriteValue(context, fieldPath + "/" + std::to_string(i), owner, ref.Element(ref.Value, i)));
        }
        return list;
    }
    case FieldKind::Record: {
        json::Tree record = json::Tree::object();
        FieldWriter writer(context, record, fieldPath, owner);
        ref.VisitRecord(ref.Value, writer);
        return record;
    }
    case FieldKind::Calls: {
        json::Tree list = json::Tree::array();
        // No entry, or an expired one, gives an empty array, so listeners that were not recorded
        // in CallTable do not show.
        if (auto calls = CallTable::Find(owner, fieldPath)) {
            for (const PersistentCall& call : calls->Calls) {
                if (context.Copy) {
                    context.Calls.push_back(call);
                    list.push_back(json::Tree{{"$call", context.Calls.size() - 1}});
                } else if (Component* target = call.Target.getOrNull()) {
                    const auto* type = context.Registry->FindFor(*target);
                    list.push_back(json::Tree{{"target", ObjectPath(target->gameObject())},
                                              {"component", type ? type->Name : DynamicName(*target)},
                                              {"method", call.Method}});
                } else {
                    // A call whose target was destroyed is still listed by method with a null
                    // target, so a dump shows what CallList::Run would skip.
                    list.push_back(json::Tree{{"target", nullptr}, {"method", call.Method}});
                }
            }
        }
        return list;
    }
    }
    return nullptr;
}

// ---- assets

namespace {

// Maps an asset's address to the path it was loaded from. The weak pointer beside the path tells
// whether the address still belongs to that asset, without keeping the asset alive.
std::map<const void*, std::pair<std::weak_ptr<void>, std::string>>& AssetPaths() {
    static std::map<const void*, std::pair<std::weak_ptr<void>, std::string>> paths;
    return paths;
}

// Each new entry is also the moment when those of freed assets are dropped, so no separate cleanup
// is needed.
void RememberPath(const std::shared_ptr<void>& asset, const std::string& path) {
    auto& paths = AssetPaths();
    for (auto it = paths.begin(); it != paths.end();) {
        it = it->second.first.expired() ? paths.erase(it) : std::next(it);
    }
    paths[asset.get()] = {asset, path};
}

// The path is tested as written, before ".json" and the root are added. "config/TrucksData"
// passes; "/config/a", "./a" and "a/../b" do not.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

} // namespace

// Returns "" for an asset made in code as well as for an address whose recorded asset has been
// freed, and the writer then uses its fallback text.
std::string AssetLoader::KnownPath(const void* asset) {
    auto& paths = AssetPaths();
    auto it = paths.find(asset);
    if (it == paths.end() || it->second.first.expired()) {
        return "";
    }
    return it->second.second;
}

std::shared_ptr<void> AssetLoader::Load(std::string_view assetPath, std::type_index fieldType,
                                        const std::string& fromFile, const std::string& fromPath) {
    std::string key(assetPath);
    if (!IsSafeAssetPath(key)) {
        throw SceneFileError(
            fromFile, fromPath,
            "\"" + key + "\" is not an asset path inside the content folder (like \"config/TrucksData\")");
    }
    auto cached = _cache.find(key);
    // Loaded is copied out of the cache, so the asset is shared with it and the entry itself stays
    // untouched.
    Loaded loaded = cached != _cache.end() ? cached->second : LoadFile(key, fieldType, fromFile, fromPath);
    // Conversion is done on each request, because one cached asset may be held by fields of
    // different base types, each needing its own pointer.
    std::shared_ptr<void> converted = AssetRegistry::Convert(*loaded.Type, loaded.Asset, fieldType);
    if (!converted) {
        const auto* wanted = _registry.Assets().Find(fieldType);
        throw SceneFileError(fromFile, fromPath,
                             "\"" + key + "\" is a " + loaded.Type->Name + ", not a " +
                                 (wanted ? wanted->Name : TypeName(fieldType)));
    }
    return converted;
}

// Reads, types and fills one asset file. Trouble in finding the file is reported against the file
// that refers to it; trouble with its contents is reported against the asset file itself.
AssetLoader::Loaded AssetLoader::LoadFile(const std::string& assetPath, std::type_index fieldType,
                                          const std::string& fromFile, const std::string& fromPath) {
    std::filesystem::path file = _root / (assetPath + ".json");
    std::string fileName = file.string();
    // _loading has the paths from the outermost asset down to the current one; finding this path
    // among them means a cycle that would otherwise recurse without end.
    if (_loading.contains(assetPath)) {
        throw SceneFileError(fromFile, fromPath, "\"" + assetPath + "\" refers back to itself");
    }
    if (!std::filesystem::exists(file)) {
        throw SceneFileError(fromFile, fromPath, "no asset file " + fileName);
    }
    json::Tree tree = ReadJsonFile(file);
    if (!tree.is_object()) {
        throw SceneFileError(fileName, "", std::string("expected an object, found ") + json::KindName(tree));
    }
    const AssetRegistry::AssetType* type = nullptr;
    if (auto named = tree.find("$type"); named != tree.end()) {
        if (!named->is_string()) {
            throw SceneFileError(fileName, "/$type", "expected an asset type name");
        }
        type = _registry.Assets().Find(named->get<std::string>());
        if (type == nullptr) {
            throw SceneFileError(fileName, "/$type",
                                 "unknown asset type \"" + named->get<std::string>() + "\"");
        }
    } else {
        // The field's own type must itself be registered for this to work; a field held by an
        // unregistered base needs "$type" in the file.
        type = _registry.Assets().Find(fieldType);
        if (type == nullptr) {
            throw SceneFileError(fileName, "",
                                 "the file names no \"$type\" and " + TypeName(fieldType) +
                                     " is not a registered asset type");
        }
    }
    _loading.insert(assetPath);
    Loaded loaded{type, nullptr};
    try {
        if (type->FromJson) {
            try {
                // Conversion errors carry a path within the document only, so they are rethrown
                // with the file name and the path as a pointer.
                loaded.Asset = type->FromJson(json::Node(tree));
            } catch (const json::ConversionError& error) {
                throw SceneFileError(fileName, JsonPathToPointer(error.Path()), error.Detail());
            }
        } else {
            loaded.Asset = type->Make();
            ReadContext context;
            context.File = fileName;
            context.Registry = &_registry;
            context.Assets = this;
            // The owner is 0 and the paths are empty because an asset file is its own root and
            // belongs to no component.
            FieldReader reader(context, tree, "", "", 0);
            type->VisitFields(loaded.Asset.get(), reader);
            reader.WarnUnknown({"$type"});
        }
    } catch (...) {
        // Clears the mark on any exception, so the same loader can try the path again.
        _loading.erase(assetPath);
        throw;
    }
    _loading.erase(assetPath);
    RememberPath(loaded.Asset, assetPath);
    // Stored only after the asset is complete, so a half-read asset is not handed out from the
    // cache.
    _cache[assetPath] = loaded;
    return loaded;
}

} // namespace engine::scenefile::detail
