// The stonequay executable: parses the command line, opens the first scene and runs the frame loop.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

// Headless runs without --frames stop after this many frames (10 s at the default step), so an
// unattended run always ends.
constexpr int64_t DefaultHeadlessFrames = 600;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

struct Options {
    bool Headless = false;
    std::optional<int64_t> Frames;
    std::optional<uint32_t> Seed;
    std::string DataDir;
    double FixedStep = 1.0 / 60.0;
    bool Editor = false;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Stonequay: an idle city-building game"};
    cli.add_flag("--headless", options.Headless, "no window, null backends, fixed time step");
    cli.add_option("--frames", options.Frames, "stop after N frames and print a one-line summary")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.Seed, "seed of the random source, so a run can be repeated");
    cli.add_option("--data-dir", options.DataDir, "folder for the save file and preferences");
    cli.add_option("--fixed-step", options.FixedStep, "length of one headless frame in seconds")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--editor", options.Editor, "development mode (the editor test is true)");
    CLI11_PARSE(cli, argc, argv);

    if (!options.DataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.DataDir);
    }
    engine::Application::SetIsEditor(options.Editor);
    uint32_t seed = options.Seed ? *options.Seed : std::random_device{}();
    engine::Random::InitState(seed);

    if (!options.Headless && HasDisplay()) {
        engine::Log::Warning("The window front-end is not built yet; running headless.");
    }
    int64_t frames = options.Frames ? *options.Frames : DefaultHeadlessFrames;

    if (engine::SceneManager::SceneCountInBuildSettings() > 0) {
        engine::SceneManager::LoadScene(0);
        engine::SceneManager::ApplyPendingLoad();
    }
    engine::FixedStepClock clock(options.FixedStep);
    int64_t ran = 0;
    while (ran < frames && !engine::Application::QuitRequested()) {
        engine::FrameLoop::RunFrame(clock.NextDelta());
        ++ran;
    }
    // Leaving is a focus loss first, as when a phone app is closed: the game saves then.
    engine::Application::SendFocus(false);
    std::string scene = engine::SceneManager::GetActiveScene().Name();
    if (engine::PlayerPrefs::IsDirty()) {
        engine::PlayerPrefs::Save();
    }
    engine::FrameLoop::Reset();

    std::printf("stonequay: %lld frames, %.3f s simulated, seed %u, scene '%s', headless\n",
                static_cast<long long>(ran), static_cast<double>(ran) * clock.Step(), seed, scene.c_str());
    return 0;
}
