#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/draw/SceneDrawer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class MouseTouchSource;
}

namespace engine::draw {

// The application's focus as the window's events tell it: lost when the window loses the keyboard
// focus, is minimised or hidden (or the system sends the app to the background); back when it has
// the keyboard focus again and is shown. Only changes are reported, so minimising (which also
// takes the focus) is one loss. Starts focused.
class WindowFocus {
public:
    // The new focus when this event changes it; nullopt for any other event.
    std::optional<bool> OnEvent(const SDL_Event& event);
    bool HasFocus() const { return _focused && _shown; }
    // Not minimised, hidden or in the background: there is something to draw into.
    bool IsShown() const { return _shown; }

private:
    bool _focused = true;
    bool _shown = true;
};

// The desktop window: an SDL window with a renderer (hardware when there is one, else software) and
// a scene drawer. It keeps Screen at the window's drawable size and feeds the mouse to the
// desktop touch mapping: left drag is one finger, the wheel a pinch, a left drag begun with Shift
// or Ctrl held the two-finger swipe.
class Window {
public:
    // nullptr, with the reason logged, when no window can be opened (no display, no video driver).
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending window events; false once the user has closed the window. A change of
    // focus (see WindowFocus) goes to Application::SendFocus (OnApplicationFocus), as it comes.
    bool PumpEvents(MouseTouchSource& mouse);
    bool HasFocus() const { return _focus.HasFocus(); }
    // False while the window is minimised or hidden; the front-end draws nothing then.
    bool IsShown() const;
    // Draws the open scene and shows it.
    void Render();

    SceneDrawer& Drawer() { return *_drawer; }
    bool IsSoftware() const { return _software; }

private:
    Window(SDL_Window* window, SDL_Renderer* renderer, bool software);
    void UpdateScreenSize();
    // A window point (top-left origin, window units) in pixels with the origin bottom-left.
    Vector2 ToPixels(int x, int y) const;

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    bool _software;
    bool _closed = false;
    WindowFocus _focus;
    std::unique_ptr<SceneDrawer> _drawer;
};

} // namespace engine::draw
