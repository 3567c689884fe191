#pragma once

namespace engine {
class GameObject;
}

namespace engine::scenefile {

class ComponentRegistry;

// Template copies through the field visitors: Instantiate makes each component of a registered type
// default and fills it from the original's fields, references into the copied hierarchy pointing at
// the copy's own objects and components, references outside it kept. Nothing else is carried over
// (in particular nothing the container injected). Unregistered types keep their copy constructor.
class TemplateCopy {
public:
    static void Install(const ComponentRegistry& registry);
    static void Uninstall();
    // Fills the copy's registered components (what AfterCopy runs).
    static void CopyFields(const ComponentRegistry& registry, const GameObject& original, GameObject& copy);
};

} // namespace engine::scenefile
