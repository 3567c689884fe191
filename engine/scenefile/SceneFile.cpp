/*
 * Loads a scene file by parsing it once and building it twice: first into a throwaway scene to
 * find faults, then into the real one. Each build walks the object tree depth first, creating
 * objects, transforms and components, and notes each object's path. Fields that refer to other
 * objects are left pending and resolved after the walk, when all paths are known. A shared JSON
 * pointer follows the walk so that errors name the exact place. On top of this sits a process-wide
 * set-up, which needs a registry installed before a scene can be loaded through it and turns
 * exceptions into log entries and a failure count.
 */
#include "engine/scenefile/SceneFile.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/AssetLoader.h"
#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/JsonPointer.h"
#include "engine/scenefile/TemplateCopy.h"

namespace engine::scenefile {

namespace {

using detail::Deferred;
using detail::FieldReader;
using detail::JsonPointer;
using detail::PointerToken;
using detail::ReadContext;

// Creates one file's objects in one scene.
class Builder {
public:
    Builder(ReadContext& context, const ComponentRegistry& registry, Scene& scene)
        : _context(context), _registry(registry), _scene(scene) {
        // The context borrows this builder's path map, so references can be resolved only while
        // the builder is alive.
        _context.Objects = &_objects;
    }

    void Build(const json::Tree& root) {
        if (!root.is_object()) {
            Fail("expected an object with \"objects\"");
        }
        auto objects = root.find("objects");
        if (objects == root.end()) {
            Fail("missing \"objects\"");
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (_context.Warn && it.key() != "objects") {
                Log::Warning(
                    Log::Format("{0}: /{1}: unknown field, ignored.", _context.File, PointerToken(it.key())));
            }
        }
        JsonPointer::Scope scope(_context.Pointer, "objects");
        Objects(*objects, nullptr, "", 1);
        // Comes after the whole tree is built, so a reference may point forwards or to an object
        // in another branch.
        detail::ResolvePending(_context);
    }

private:
    // The fault is at the value the pointer names.
    [[noreturn]] void Fail(const std::string& detail) {
        throw SceneFileError(_context.File, _context.Pointer.Text(), detail);
    }
    // The fault is at a member of that value.
    [[noreturn]] void FailAt(std::string_view member, const std::string& detail) {
        throw SceneFileError(_context.File, _context.Pointer.Text() + "/" + PointerToken(member), detail);
    }

    void Objects(const json::Tree& list, Transform* parent, const std::string& parentPath, int depth) {
        if (!list.is_array()) {
            Fail("expected an array of objects");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            JsonPointer::Scope scope(_context.Pointer, i);
            // Checked per element, so the message names the object that is too deep. An object at
            // level 64 may still have an empty "children" array; its first child would be level 65
            // and fails before anything is created for it.
            if (depth > SceneFile::MaxObjectDepth) {
                Fail("objects are nested deeper than " + std::to_string(SceneFile::MaxObjectDepth) +
                     " levels");
            }
            ReadObject(list[i], parent, parentPath, depth);
        }
    }

    // Null means the member is absent. A JSON null still yields a pointer, so "name": null is
    // reported as a wrong type, not as missing.
    static const json::Tree* Member(const json::Tree& object, const char* name) {
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }

    void ReadObject(const json::Tree& node, Transform* parent, const std::string& parentPath, int depth) {
        if (!node.is_object()) {
            Fail("expected an object");
        }
        const json::Tree* name = Member(node, "name");
        if (name == nullptr) {
            Fail("missing \"name\"");
        }
        if (!name->is_string()) {
            FailAt("name", "expected a string");
        }
        bool active = true;
        if (const json::Tree* flag = Member(node, "active")) {
            if (!flag->is_boolean()) {
                FailAt("active", "expected true or false");
            }
            active = flag->get<bool>();
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (_context.Warn && key != "name" && key != "active" && key != "transform" &&
                key != "components" && key != "children") {
                Log::Warning(Log::Format("{0}: {1}/{2}: unknown field, ignored.", _context.File,
                                         _context.Pointer.Text(), PointerToken(key)));
            }
        }
        // Name and active flag are checked before this point, so a fault in either creates no
        // object.
        GameObject& object = _scene.CreateGameObject(name->get<std::string>());
        if (parent != nullptr) {
            object.transform().SetParent(parent, false);
        }
        std::string objectPath = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
        // emplace keeps the first object at a path: with two objects named "Lamp" under "City", a
        // reference to "City/Lamp" finds the one listed first.
        _objects.emplace(objectPath, &object);
        if (const json::Tree* transform = Member(node, "transform")) {
            JsonPointer::Scope scope(_context.Pointer, "transform");
            ReadTransform(*transform, object.transform());
        }
        if (const json::Tree* components = Member(node, "components")) {
            JsonPointer::Scope scope(_context.Pointer, "components");
            if (!components->is_array()) {
                Fail("expected an array of components");
            }
            // Holds the components of this object that an entry of the file already describes, so
            // no two entries fill the same one.
            std::vector<Component*> claimed;
            for (size_t i = 0; i < components->size(); ++i) {
                JsonPointer::Scope index(_context.Pointer, i);
                AddComponent((*components)[i], object, claimed);
            }
        }
        if (const json::Tree* children = Member(node, "children")) {
            JsonPointer::Scope scope(_context.Pointer, "children");
            Objects(*children, &object.transform(), objectPath, depth + 1);
        }
        // Applied last, once the object's components and children are in place.
        object.SetActive(active);
    }

    void ReadTransform(const json::Tree& node, Transform& transform) {
        if (!node.is_object()) {
            Fail("expected an object with position, rotation and scale");
        }
        // All three values are written back below, so position and scale start from the
        // transform's current ones, while rotation starts from zero angles.
        Vector3 position = transform.LocalPosition();
        Vector3 rotation{0.0f, 0.0f, 0.0f};
        Vector3 scale = transform.LocalScale();
        // The owner id is 0 here because these fields are read without a component's instance id,
        // unlike those in AddComponent.
        FieldReader reader(_context, node, 0);
        reader.Field("position", position);
        reader.Field("rotation", rotation);
        reader.Field("scale", scale);
        reader.WarnUnknown({});
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(Euler(rotation));
        transform.SetLocalScale(scale);
    }

    void AddComponent(const json::Tree& node, GameObject& object, std::vector<Component*>& claimed) {
        if (!node.is_object()) {
            Fail("expected an object with \"type\"");
        }
        const json::Tree* typeName = Member(node, "type");
        if (typeName == nullptr) {
            Fail("missing \"type\"");
        }
        if (!typeName->is_string()) {
            FailAt("type", "expected a component type name");
        }
        const auto* type = _registry.Find(typeName->get<std::string>());
        if (type == nullptr) {
            FailAt("type", "unknown component type \"" + typeName->get<std::string>() + "\"");
        }
        Component* component = nullptr;
        // A companion that an earlier component added is the one the file describes.
        for (const auto& existing : object.Components()) {
            const Component& candidate = *existing;
            // Compares the exact type, not a base. If the entry for one component also added a
            // second, the entry for the second fills that one instead of adding another. Two
            // entries of the same type still give two components, because the first is claimed by
            // the time the second is read.
            if (std::type_index(typeid(candidate)) == type->Type &&
                std::find(claimed.begin(), claimed.end(), existing.get()) == claimed.end()) {
                component = existing.get();
                break;
            }
        }
        try {
            if (component == nullptr) {
                component = &type->Add(object);
            }
            claimed.push_back(component);
            FieldReader reader(_context, node, component->InstanceId());
            type->VisitFields(*component, reader);
            // "type" was used above to choose the component and is not one of its fields, so it is
            // named here to keep it from being reported as unknown.
            reader.WarnUnknown({"type"});
        } catch (const SceneFileError&) {
            // Already carries its file and path, often deeper than the component, so it must not
            // be wrapped again.
            throw;
        } catch (const std::exception& error) {
            // Other exceptions, such as one thrown by a setter, know no place in the file, so they
            // are reported at the component's pointer.
            Fail(error.what());
        }
    }

    ReadContext& _context;
    const ComponentRegistry& _registry;
    Scene& _scene;
    std::map<std::string, GameObject*, std::less<>> _objects;
};

// Each build gets a fresh context and builder, so paths and pending references from the rehearsal
// cannot reach into the real scene. Only the asset loader is shared.
void BuildInto(Scene& scene, const json::Tree& root, const std::string& file,
               const ComponentRegistry& registry, detail::AssetLoader& assets, bool warn) {
    ReadContext context;
    context.File = file;
    context.Warn = warn;
    context.Registry = &registry;
    context.Assets = &assets;
    Builder builder(context, registry, scene);
    builder.Build(root);
}

} // namespace

void SceneFile::Load(Scene& scene, const std::filesystem::path& file, const ComponentRegistry& registry,
                     const std::filesystem::path& contentRoot) {
    // Declared first so that it covers both builds and the destruction of the rehearsal scene.
    WakeSuspension suspension;
    // Pending references and pointer tokens look into this tree, so it has to outlive both builds.
    json::Tree root = detail::ReadJsonFile(file);
    detail::AssetLoader assets(registry, contentRoot);
    {
        // A rehearsal in a scene of its own, so a fault anywhere leaves `scene` untouched.
        Scene rehearsal(scene.Name(), -1, 0);
        BuildInto(rehearsal, root, file.string(), registry, assets, true);
    }
    // Warnings are off because the rehearsal has already logged them; otherwise each unknown field
    // would be reported twice.
    BuildInto(scene, root, file.string(), registry, assets, false);
}

void SceneFiles::SetContentRoot(std::filesystem::path root) {
    _root = std::move(root);
}

// Keeps a pointer to the registry, not a copy, so the registry must stay alive until Uninstall.
// The failure count starts again from zero.
void SceneFiles::Install(ComponentRegistry& registry) {
    _registry = &registry;
    _failedLoads = 0;
    TemplateCopy::Install(registry);
}

// The content root and the failure count are left as they are.
void SceneFiles::Uninstall() {
    _registry = nullptr;
    TemplateCopy::Uninstall();
}

bool SceneFiles::TryLoad(Scene& scene, const std::filesystem::path& file) {
    if (_registry == nullptr) {
        Log::Error(
            Log::Format("{0}: no component registry is installed, so the scene opens empty.", file.string()));
        ++_failedLoads;
        return false;
    }
    try {
        SceneFile::Load(scene, file, *_registry, _root);
        return true;
    } catch (const SceneFileError& error) {
        // This message already begins with the file name, while the handler below has to add it.
        // The order matters too: SceneFileError is a std::exception and would otherwise be caught
        // there.
        Log::Error(Log::Format("Scene '{0}' opens empty: {1}", scene.Name(), error.what()));
    } catch (const std::exception& error) {
        Log::Error(
            Log::Format("Scene '{0}' opens empty: {1}: {2}", scene.Name(), file.string(), error.what()));
    }
    ++_failedLoads;
    return false;
}

void SceneFiles::RegisterBuilder(const std::string& sceneName) {
    // The name is captured by value because the builder runs later. The root is read only when the
    // scene opens, so a later SetContentRoot still takes effect: with the default root, "City"
    // opens content/scenes/City.json. The result of TryLoad is dropped here, so a failure shows
    // only in the log and in FailedLoads.
    SceneManager::RegisterBuilder(
        sceneName, [sceneName](Scene& scene) { TryLoad(scene, _root / "scenes" / (sceneName + ".json")); });
}

} // namespace engine::scenefile
