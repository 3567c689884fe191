#pragma once

#include <filesystem>

#include "engine/core/Event.h"

namespace engine {

class Application {
public:
    // The folder for the player's data: --data-dir, else $XDG_DATA_HOME/stonequay,
    // else ~/.local/share/stonequay. Not created here.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // True for development builds or when asked for on the command line.
    static bool IsEditor() { return _isEditor; }
    static void SetIsEditor(bool value) { _isEditor = value; }

    // Raised with false when the application loses focus and true when it gains it.
    static inline Event<bool> FocusChanged;
    // Tells every active component of the open scene (OnApplicationFocus), then FocusChanged.
    static void SendFocus(bool hasFocus);

    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }
    static void ResetQuit() { _quitRequested = false; }

private:
    static inline bool _isEditor = false;
    static inline bool _quitRequested = false;
};

} // namespace engine
