#pragma once

namespace engine {
class Scene;
}

namespace engine::di {

class SceneContext;

// Connects the container to scene opening and closing (SceneManager's hooks). With it installed, a
// scene that holds a SceneContext opens as: every object and component created → installers run into
// a new container → every registered component with a Construct injected, active or not → the
// active components wake → initialisables in binding order → starts on the next frame. Unloading
// runs the components' on-destroy, then disposes the container's disposables and releases what the
// container made, then drops the scene. A scene without a SceneContext gets no container.
class SceneComposition {
public:
    // Sets SceneManager's compose, initialise and dispose hooks (replacing earlier ones).
    static void Install();

    // The scene's context (the first one when several exist), or null.
    static SceneContext* FindContext(Scene& scene, bool reportExtra = false);

    static void Compose(Scene& scene);
    static void Initialize(Scene& scene);
    static void Dispose(Scene& scene);
};

} // namespace engine::di
