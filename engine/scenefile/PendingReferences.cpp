// Resolving what a file's fields refer to (objects, components, persistent calls) once every object
// of the file exists.

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/PersistentCalls.h"

namespace engine::scenefile::detail {

namespace {

// Through a reference, so that typeid of a smart pointer's target is no warning.
std::type_index DynamicType(const Component& component) {
    return typeid(component);
}

// "Path/To/Object" or {"ref": "Path/To/Object", "component": "Type"}.
struct TargetPath {
    std::string ObjectPath;
    std::string Component;
};

// Accepts both forms: a bare string leaves Component empty, which callers take as no type asked
// for. pathMember is the key that holds the object path, "ref" for references and "target" for
// calls.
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

// Looks up the full path from the root, as the builder recorded it, so a name alone finds only a
// top-level object. A miss is reported at path, the place in the file that asked.
GameObject& FindObject(const ReadContext& context, const std::string& objectPath, const std::string& path) {
    auto found = context.Objects->find(objectPath);
    if (found == context.Objects->end()) {
        Fail(context, path, "no object at \"" + objectPath + "\"");
    }
    return *found->second;
}

// Prefers the registered name, the one written in scene files, so a message uses the author's own
// word. Other types fall back to TypeName.
std::string TargetName(const ReadContext& context, const std::type_info& type) {
    if (const auto* registered = context.Registry->Find(std::type_index(type))) {
        return registered->Name;
    }
    return TypeName(type);
}

// Picks the object itself when the field wants a GameObject, otherwise the first component in the
// object's order that fits. With a type named, that exact type is searched for and then checked
// against the field; without one, the field's own Accepts decides.
Object* ResolveReference(const ReadContext& context, const Deferred& pending) {
    const FieldRef& ref = pending.Field;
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
        // A Transform that is not registered is let through with named left null; the loop then
        // matches it by the address of the object's own transform instead of by registered type.
        if (named == nullptr && node.Component != "Transform") {
            Fail(context, pending.Path + "/component", "unknown component type \"" + node.Component + "\"");
        }
    }
    for (const auto& component : object.Components()) {
        bool matches = node.Component.empty() ? ref.Accepts(*component)
                                              : (named ? DynamicType(*component) == named->Type
                                                       : component.get() == &object.transform());
        if (!matches) {
            continue;
        }
        // Only a component asked for by name can fail here, since the unnamed search has already
        // passed Accepts.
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

// Turns one call entry into a target, a method name and the invoker registered for that name. With
// a component named, only that type is tried; without one, the first registered component in order
// that has the method wins.
PersistentCall ResolveCall(const ReadContext& context, const json::Tree& call, const std::string& path) {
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
        // Methods are known only for registered types, so a component without a registration is
        // passed over.
        const auto* type = context.Registry->FindFor(*component);
        if (type == nullptr || (named != nullptr && type != named)) {
            continue;
        }
        auto invoker = type->Methods.find(name);
        if (invoker != type->Methods.end()) {
            return PersistentCall{Ref<Component>(component.get()), name, invoker->second};
        }
        // Stops at the first component of the named type: methods belong to the type, so another
        // one of it would lack the method as well.
        if (named != nullptr) {
            Fail(context, path + "/method", "\"" + named->Name + "\" has no method \"" + name + "\"");
        }
    }
    if (named != nullptr) {
        Fail(context, path + "/component", "\"" + node.ObjectPath + "\" has no " + named->Name);
    }
    Fail(context, path + "/method",
         "no component on \"" + node.ObjectPath + "\" has a method \"" + name + "\"");
}

// Keeps the file's order, which is the order Run invokes the calls in. The index is added to the
// path, so a fault in the second call is reported under "/1".
std::shared_ptr<CallList> ResolveCalls(ReadContext& context, const Deferred& pending) {
    auto calls = std::make_shared<CallList>();
    for (size_t i = 0; i < pending.Json->size(); ++i) {
        calls->Calls.push_back(
            ResolveCall(context, (*pending.Json)[i], pending.Path + "/" + std::to_string(i)));
    }
    return calls;
}

} // namespace

// Must run after every object of the file is built, since an entry may refer to an object that
// comes later in the file.
void ResolvePending(ReadContext& context) {
    for (const Deferred& pending : context.Pending) {
        if (pending.Field.Kind == FieldKind::Reference) {
            Object* target = ResolveReference(context, pending);
            if (!pending.Field.SetObject(pending.Field.Value, target)) {
                Fail(context, pending.Path,
                     "the object is not a " + TargetName(context, *pending.Field.Target));
            }
        } else {
            std::shared_ptr<CallList> calls = ResolveCalls(context, pending);
            // The listener shares ownership of the list while the table holds only a weak pointer,
            // so the calls last as long as the event keeps its listener and expire with it.
            pending.Field.AddListener(pending.Field.Value, [calls] { calls->Run(); });
            CallTable::Record(pending.Owner, pending.FieldPath, calls);
        }
    }
    context.Pending.clear();
}

} // namespace engine::scenefile::detail
