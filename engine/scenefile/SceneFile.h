#pragma once

#include <filesystem>
#include <string>

#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/SceneFileError.h"

namespace engine {
class Scene;
}

namespace engine::scenefile {

// Reads scene files (the format is described in content/README.md).
class SceneFile {
public:
    // Creates the file's objects and components in `scene`, with their fields, references and
    // persistent calls; nothing wakes (waking is suspended meanwhile). Asset paths are relative to
    // contentRoot. The whole file is checked before anything is created in `scene`, so a broken file
    // adds nothing: it throws SceneFileError naming the file and the JSON path of the fault.
    static void Load(Scene& scene, const std::filesystem::path& file, const ComponentRegistry& registry,
                     const std::filesystem::path& contentRoot);

    // Objects may be nested this many levels deep (a top-level object is level 1); a deeper one is
    // a SceneFileError at its path.
    static constexpr int MaxObjectDepth = 64;
};

// The process-wide set-up of scene files.
class SceneFiles {
public:
    // The content folder (default "content", relative to the working folder): scenes are read from
    // <root>/scenes/<Name>.json, assets from <root>/<path>.json.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot() { return _root; }

    // Scene files are read with this registry, and template copies (Instantiate) of its component
    // types are made default and filled through their field visitors, with references inside the
    // copied hierarchy remapped to the copy (so nothing injected is carried over).
    static void Install(ComponentRegistry& registry);
    // Forgets the registry and the copy hooks (tests).
    static void Uninstall();
    static ComponentRegistry* Registry() { return _registry; }

    // Makes SceneManager open `sceneName` from <root>/scenes/<sceneName>.json. A missing or broken
    // file is logged as an error and the scene opens empty.
    static void RegisterBuilder(const std::string& sceneName);
    // Loads a file into a scene; logs the error and returns false when it cannot be read.
    static bool TryLoad(Scene& scene, const std::filesystem::path& file);
    // How many scene files could not be opened since the registry was installed: the executable
    // stops on one rather than run a half-made or empty scene.
    static int FailedLoads() { return _failedLoads; }

private:
    static inline std::filesystem::path _root = "content";
    static inline int _failedLoads = 0;
    static inline ComponentRegistry* _registry = nullptr;
};

} // namespace engine::scenefile
