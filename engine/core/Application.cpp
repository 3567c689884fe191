/*
 * Chooses the player's data folder on first use, unless one was set before, and passes focus
 * changes first to the active scene, if there is one, and then to the event's listeners.
 */
#include "engine/core/Application.h"

#include "engine/core/SceneManager.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::filesystem::path>& DataPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// A variable that is set but empty counts as absent. The working directory is the last resort.
std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "stonequay";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "stonequay";
    }
    return std::filesystem::current_path() / "stonequay-data";
}
} // namespace

// The reference is to the shared stored path, so a later SetPersistentDataPath changes what it
// shows.
const std::filesystem::path& Application::PersistentDataPath() {
    auto& path = DataPath();
    if (!path) {
        path = DefaultDataPath();
    }
    return *path;
}

void Application::SendFocus(bool hasFocus) {
    if (SceneManager::HasActiveScene()) {
        SceneManager::GetActiveScene().SendFocus(hasFocus);
    }
    FocusChanged.Invoke(hasFocus);
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    DataPath() = path;
}

} // namespace engine
