#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/draw/Window.h"
#include "engine/input/MouseTouchSource.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::draw::WindowFocus;

namespace {

// A window event is told apart twice: by the outer type and by the id inside event.window.
// Everything else is zeroed, so the window id stays 0.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(WindowFocus, LosingAndRegainingTheKeyboardFocusIsReported) {
    WindowFocus focus;
    // A new WindowFocus counts as focused, so a gain that arrives first is no change and gives
    // nullopt.
    EXPECT_TRUE(focus.HasFocus());
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), std::nullopt);
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), std::optional<bool>(false));
    EXPECT_FALSE(focus.HasFocus());
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), std::nullopt);
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), std::optional<bool>(true));
    EXPECT_TRUE(focus.HasFocus());
}

TEST(WindowFocus, MinimisingIsOneLossAndTheFocusComesBackWhenBothReturn) {
    WindowFocus focus;
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), std::optional<bool>(false));
    EXPECT_FALSE(focus.IsShown()) << "nothing is drawn while minimised";
    // The focus loss that comes with minimising changes nothing more.
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), std::nullopt);
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED)), std::nullopt);
    EXPECT_TRUE(focus.IsShown()) << "restored without the focus: drawn again";
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), std::optional<bool>(true));
    // Minimised while it keeps the focus: back once restored.
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), std::optional<bool>(false));
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED)), std::optional<bool>(true));
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_HIDDEN)), std::optional<bool>(false));
    EXPECT_FALSE(focus.IsShown());
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_SHOWN)), std::optional<bool>(true));
    EXPECT_TRUE(focus.IsShown());
}

TEST(WindowFocus, TheSystemSendingTheAppToTheBackgroundIsALoss) {
    WindowFocus focus;
    EXPECT_EQ(focus.OnEvent(AppEvent(SDL_APP_DIDENTERBACKGROUND)), std::optional<bool>(false));
    EXPECT_EQ(focus.OnEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND)), std::optional<bool>(true));
}

TEST(WindowFocus, OtherEventsChangeNothing) {
    WindowFocus focus;
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), std::nullopt);
    EXPECT_EQ(focus.OnEvent(WindowEvent(SDL_WINDOWEVENT_MOVED)), std::nullopt);
    EXPECT_EQ(focus.OnEvent(AppEvent(SDL_MOUSEMOTION)), std::nullopt);
    EXPECT_TRUE(focus.HasFocus());
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by this macro, Clang through __has_feature. The feature
// query has an #if of its own because a preprocessor without __has_feature cannot parse the call,
// even behind a defined() test.
#define STONEQUAY_FOCUS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STONEQUAY_FOCUS_LSAN 1
#endif
#endif

// Allocations made while it exists are not reported as leaks (those of SDL's video start).
struct LeakCheckPause {
#ifdef STONEQUAY_FOCUS_LSAN
    // The two calls must balance; tying them to a scope keeps them paired on an early return too.
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#else
    LeakCheckPause() {}
    ~LeakCheckPause() {}
#endif
};

// Keeps each value in order of arrival, so a repeated or missing call shows up as well as a wrong
// one.
class FocusRecorder : public Component {
public:
    std::vector<bool> Heard;

protected:
    void OnApplicationFocus(bool hasFocus) override { Heard.push_back(hasFocus); }
};

class WindowFocusEvents : public EngineTest {};

// SDL's dummy video driver, asked for by name, opens a window that shows nothing: enough to test
// that the window's events reach the game without a display.
TEST_F(WindowFocusEvents, TheWindowPassesFocusChangesToTheGame) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        LeakCheckPause pause;
        auto window = engine::draw::Window::Open("focus", 64, 48);
        ASSERT_NE(window, nullptr);
        auto& recorder = GameObject::Create("Recorder").AddComponent<FocusRecorder>();
        std::vector<bool> raised;
        EventHandle handle = Application::FocusChanged.Add([&](bool hasFocus) { raised.push_back(hasFocus); });
        MouseTouchSource mouse;
        // Whatever the driver itself sent on opening.
        window->PumpEvents(mouse);
        recorder.Heard.clear();
        raised.clear();

        for (SDL_WindowEventID id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                                     SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}) {
            SDL_Event event = WindowEvent(id);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        EXPECT_TRUE(window->PumpEvents(mouse));
        EXPECT_EQ(recorder.Heard, (std::vector<bool>{false, true, false}));
        EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(window->HasFocus());
        EXPECT_FALSE(window->IsShown()) << "minimised: the front-end draws nothing";
        SDL_Event restored = WindowEvent(SDL_WINDOWEVENT_RESTORED);
        ASSERT_EQ(SDL_PushEvent(&restored), 1) << SDL_GetError();
        EXPECT_TRUE(window->PumpEvents(mouse));
        EXPECT_TRUE(window->IsShown());
        Application::FocusChanged.Remove(handle);
    }
    if (saved) {
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

} // namespace
