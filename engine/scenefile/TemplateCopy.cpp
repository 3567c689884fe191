/*
 * Fills a copied object tree from its original by running each registered component type's field
 * visitor twice: once to write the original's fields into a JSON tree and side tables, once to
 * read them into the copy. The two trees are first walked in step to pair objects and components,
 * so that references can be redirected in between. Install hooks this into GameObject copying
 * through two callbacks that share one registry pointer, so the registry must stay alive until
 * Uninstall.
 */
#include "engine/scenefile/TemplateCopy.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scenefile/CopyReader.h"
#include "engine/scenefile/CopyWriter.h"

namespace engine::scenefile {

namespace {

struct Pairs {
    std::map<const Object*, Object*> Map;
    std::vector<std::pair<Component*, Component*>> Components;
};

// The copy has the original's shape: its components (live ones, in order) and children.
void Match(const GameObject& original, GameObject& copy, Pairs& pairs) {
    pairs.Map[&original] = &copy;
    pairs.Map[&original.transform()] = &copy.transform();
    // Index 0 is passed over because the transforms are paired above. For an original of
    // transform, A, removed B, C, A pairs with copied[1] and C with copied[2].
    const auto& copied = copy.Components();
    size_t next = 1;
    for (const auto& component : original.Components()) {
        if (component.get() == &original.transform() || component->IsRemoved()) {
            continue;
        }
        // A copy with fewer components leaves the rest of the original's unpaired, so their fields
        // are not copied.
        if (next >= copied.size()) {
            break;
        }
        Component* twin = copied[next++].get();
        pairs.Map[component.get()] = twin;
        pairs.Components.emplace_back(component.get(), twin);
    }
    int children = std::min(original.transform().ChildCount(), copy.transform().ChildCount());
    for (int i = 0; i < children; ++i) {
        Match(original.transform().GetChild(i).gameObject(), copy.transform().GetChild(i).gameObject(),
              pairs);
    }
}

// Null and objects outside the copied tree have no entry in the map and come back unchanged.
Object* Remapped(const Pairs& pairs, Object* target) {
    auto found = pairs.Map.find(target);
    return found == pairs.Map.end() ? target : found->second;
}

const ComponentRegistry* installed = nullptr;

} // namespace

void TemplateCopy::CopyFields(const ComponentRegistry& registry, const GameObject& original,
                              GameObject& copy) {
    Pairs pairs;
    // The whole tree is paired before any field is copied, since a field may refer to a component
    // or child that comes later.
    Match(original, copy, pairs);
    for (auto [from, to] : pairs.Components) {
        const auto* type = registry.FindFor(*from);
        // Both sides must resolve to the same registry entry, because one type's visitor is about
        // to run on both.
        if (type == nullptr || registry.FindFor(*to) != type) {
            continue;
        }
        detail::CopyTables taken;
        json::Tree fields = json::Tree::object();
        detail::CopyWriter writer(taken, fields, "", from->InstanceId());
        type->VisitFields(*from, writer);

        // What the original refers to inside the copied hierarchy becomes the copy's own.
        detail::CopyTables given;
        // One entry is pushed for each one taken, found or not, so positions match in both tables.
        for (Object* target : taken.Objects) {
            given.Objects.push_back(Remapped(pairs, target));
        }
        given.Assets = std::move(taken.Assets);
        for (detail::PersistentCall call : taken.Calls) {
            if (Component* target = call.Target.getOrNull()) {
                // The cast holds because Match pairs components only with components, and an
                // unpaired target is returned as itself.
                call.Target = Ref<Component>(static_cast<Component*>(Remapped(pairs, target)));
            }
            given.Calls.push_back(std::move(call));
        }
        detail::CopyReader reader(registry, given, "copy of '" + original.Name() + "'", fields, "",
                                  to->InstanceId());
        type->VisitFields(*to, reader);
    }
}

void TemplateCopy::Install(const ComponentRegistry& registry) {
    installed = &registry;
    // The lambdas capture nothing and read the shared pointer on each call, so installing another
    // registry takes effect at once.
    GameObject::CopyComponent = [](const Component& original) -> std::unique_ptr<Component> {
        const auto* type = installed ? installed->FindFor(original) : nullptr;
        return type ? type->Make() : nullptr;
    };
    GameObject::AfterCopy = [](const GameObject& original, GameObject& copy) {
        if (installed) {
            CopyFields(*installed, original, copy);
        }
    };
}

void TemplateCopy::Uninstall() {
    installed = nullptr;
    GameObject::CopyComponent = nullptr;
    GameObject::AfterCopy = nullptr;
}

} // namespace engine::scenefile
