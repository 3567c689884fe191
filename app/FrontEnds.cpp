#include "app/FrontEnds.h"

#include <chrono>
#include <memory>
#include <thread>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/draw/DrawSystem.h"
#include "engine/draw/OffscreenTarget.h"
#include "engine/draw/Window.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace {

// The window is never redrawn faster than this, so a display without vertical sync does not spin.
constexpr double MinFrameSeconds = 1.0 / 60.0;

// Sound for the window: the device, or SDL's dummy device where there is none (sounds then keep
// their timing), or else the null backend. Never fatal.
void OpenSound() {
    auto backend = engine::SdlAudioBackend::Open(engine::AudioSystem::Voices());
    // The second try is made only if SDL_AUDIODRIVER is unset, so a driver chosen by the user is
    // not replaced. If no backend opens, SetBackend is not called and the one in place stays.
    if (backend == nullptr && SDL_getenv("SDL_AUDIODRIVER") == nullptr) {
        engine::Log::Info("Trying SDL's dummy sound device instead.");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = engine::SdlAudioBackend::Open(engine::AudioSystem::Voices());
    }
    if (backend != nullptr) {
        engine::AudioSystem::SetBackend(std::move(backend));
    }
}

} // namespace

RunResult RunHeadless(int64_t frames, double fixedStep) {
    engine::FixedStepClock clock(fixedStep);
    RunResult result;
    while (result.Frames < frames && !engine::Application::QuitRequested()) {
        engine::FrameLoop::RunFrame(clock.NextDelta());
        ++result.Frames;
    }
    result.Simulated = static_cast<double>(result.Frames) * clock.Step();
    engine::Application::SendFocus(false);
    return result;
}

std::optional<RunResult> RunWindow(std::optional<int64_t> frames, int32_t width, int32_t height) {
    std::unique_ptr<engine::draw::Window> window = engine::draw::Window::Open("Stonequay", width, height);
    if (window == nullptr) {
        return std::nullopt;
    }
    engine::MouseTouchSource mouse;
    engine::Input::SetSource(&mouse);
    engine::ui::EventSystem::Instance();
    OpenSound();
    RunResult result;
    {
        // A minimised or hidden window shows nothing: the frames run on, undrawn.
        engine::draw::DrawSystem drawing([&window] {
            if (window->IsShown()) {
                window->Render();
            }
        });
        engine::RealTimeClock clock;
        auto next = std::chrono::steady_clock::now();
        while ((!frames || result.Frames < *frames) && !engine::Application::QuitRequested()) {
            if (!window->PumpEvents(mouse)) {
                break;
            }
            engine::FrameLoop::RunFrame(clock.NextDelta());
            result.Simulated += engine::Time::UnscaledDeltaTime();
            ++result.Frames;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(MinFrameSeconds));
            const auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;
            }
        }
        // Closing the window is a focus loss first, as when a phone app is closed: the game saves then.
        engine::Application::SendFocus(false);
    }
    engine::Input::SetSource(nullptr);
    engine::AudioSystem::Reset();
    return result;
}

RunResult RunScreenshot(const std::filesystem::path& file, int64_t frames, double fixedStep) {
    RunResult result;
    std::string error;
    std::unique_ptr<engine::draw::OffscreenTarget> target =
        engine::draw::OffscreenTarget::Create(engine::Screen::Width(), engine::Screen::Height(), error);
    if (target == nullptr) {
        engine::Log::Error(engine::Log::Format("No screenshot: the picture could not be made ({0}).", error));
        result.ExitCode = 1;
        return result;
    }
    bool drawn = false;
    {
        engine::draw::DrawSystem drawing([&] {
            if (engine::Time::FrameCount() == frames) {
                target->Render();
                drawn = true;
            }
        });
        // This replaces the whole result, so the exit code for a failed save has to be set after
        // it.
        result = RunHeadless(frames, fixedStep);
    }
    if (!drawn) {
        target->Render(); // frame 0, or the game quit early: the scene as it stands
    }
    if (!target->SavePng(file, error)) {
        engine::Log::Error(
            engine::Log::Format("No screenshot: '{0}' could not be written ({1}).", file.string(), error));
        result.ExitCode = 1;
    }
    return result;
}
