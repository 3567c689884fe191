#include "engine/draw/Window.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/render/Screen.h"

namespace engine::draw {

// Each failure path takes down what was started before it, because no Window exists yet whose
// destructor could do it.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(Log::Format("No window: the video system did not start ({0}).", SDL_GetError()));
        return nullptr;
    }
    // When no display answers, SDL falls back to drivers that show nothing; that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // Someone who sets SDL_VIDEODRIVER has chosen the driver, so a driver without a display is
    // then accepted.
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        Log::Error(
            Log::Format("No window: no display could be reached (only SDL's '{0}' video driver).", driver));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Fit the window on the desktop, keeping its shape.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The 1.0 means the window is shrunk but not enlarged. For 1600x1200 on a usable 1600x1000
        // the ratios are 0.9 and 0.75, so the window becomes 1200x900. If the bounds cannot be
        // read, the requested size stands.
        const double fit = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(Log::Format("No window: it could not be opened ({0}).", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool software = false;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        Log::Warning(Log::Format("No accelerated drawing ({0}); drawing in software.", SDL_GetError()));
        // This renderer is not asked for vsync, so frame pacing cannot rely on SDL_RenderPresent
        // waiting.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (renderer == nullptr) {
        Log::Error(Log::Format("No window: nothing to draw with ({0}).", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it. From here the Window owns
    // both handles.
    std::unique_ptr<Window> result(new Window(window, renderer, software));
    // Gives Screen its size before the first frame, without waiting for a resize event.
    result->UpdateScreenSize();
    return result;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, bool software)
    : _window(window), _renderer(renderer), _software(software),
      _drawer(std::make_unique<SceneDrawer>(renderer)) {}

Window::~Window() {
    _drawer.reset(); // its textures belong to the renderer
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks for the renderer's output size, which on a high-DPI display can be larger than the window's
// own units. If the query fails, Screen keeps its previous size.
void Window::UpdateScreenSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) == 0) {
        Screen::SetSize(width, height);
    }
}

// Scales by the ratio of pixels to window units, then flips y. With an 800x600 window and
// 1600x1200 pixels, (100, 50) becomes (200, 1100). The lower bound of 1 keeps a zero window size
// from dividing by zero.
Vector2 Window::ToPixels(int x, int y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const float scaleX = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(windowWidth, 1));
    const float scaleY = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(windowHeight, 1));
    return Vector2(static_cast<float>(x) * scaleX,
                   static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY);
}

namespace {

// SDL numbers the middle button before the right one, while the engine has right as 1 and middle
// as 2. Other buttons give -1, which PumpEvents ignores.
int ButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// Keeps the two conditions apart and compares their conjunction before and after, so the order of
// events does not matter. On minimising, a lost focus followed by MINIMIZED reports false once; on
// return, RESTORED alone reports nothing and true comes only with FOCUS_GAINED.
std::optional<bool> WindowFocus::OnEvent(const SDL_Event& event) {
    const bool before = HasFocus();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _shown = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            _shown = true;
            break;
        default:
            return std::nullopt;
        }
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        _shown = false;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        _shown = true;
        break;
    default:
        return std::nullopt;
    }
    const bool after = HasFocus();
    return after != before ? std::optional<bool>(after) : std::nullopt;
}

// _closed is not cleared again, so once the window is closed each later call returns false as
// well. The rest of the queue is still handled in the call that sees the close.
bool Window::PumpEvents(MouseTouchSource& mouse) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The condition tests whether there is a change, not its value, so a loss of focus (false)
        // enters here too.
        if (std::optional<bool> focus = _focus.OnEvent(event)) {
            // A desktop player who switches away has the progress saved, as a phone player has.
            Application::SendFocus(*focus);
        }
        switch (event.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                _closed = true;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateScreenSize();
            }
            break;
        case SDL_MOUSEMOTION:
            mouse.SetMousePosition(ToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = ButtonIndex(event.button.button);
            if (index >= 0) {
                // Position and modifier go in before the button, so a poll that sees the press
                // also has the point and the Shift or Ctrl state that belong to it.
                mouse.SetMousePosition(ToPixels(event.button.x, event.button.y));
                mouse.SetModifier((SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL)) != 0);
                mouse.SetButton(index, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed values for a flipped wheel; the factor turns them back to the
            // usual direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mouse.AddScroll(Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            break;
        }
        default:
            break;
        }
    }
    return !_closed;
}

bool Window::IsShown() const {
    return _focus.IsShown() &&
           (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// With the vsync renderer the present call can wait for the display's refresh, so this may block.
void Window::Render() {
    _drawer->Draw();
    SDL_RenderPresent(_renderer);
}

} // namespace engine::draw
