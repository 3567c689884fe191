// The stonequay executable: parses the command line, opens the first scene and runs the frame loop.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/di/SceneComposition.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"

#include "app/FlagChecks.h"
#include "app/FrontEnds.h"
#include "game/GameComponents.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"

namespace {

// Headless runs without --frames stop after this many frames (10 s at the default step), so an
// unattended run always ends.
constexpr int64_t DefaultHeadlessFrames = 600;
// A longer frame would step the town past anything it can show in between.
constexpr double MaxFixedStep = 1.0;

constexpr const char* ExitCodesHelp = R"(Exit codes:
  0  the run ended and its last save (if any) was written
  1  the screenshot could not be made or written
  2  the scene asked for is neither in the build list nor a scene file, or --size is not WxH
  3  a scene or configuration file could not be opened (the log names the file and the JSON path)
  4  the last save of the run failed (the log says why); its progress is not on disk
  a wrong flag value is told with the flag's name and ends the run before it starts
)";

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
    std::string Screenshot;
    std::string Scene;
    std::string Size;
};

// "<width>x<height>" in pixels, both at least 1; false when the text is not of that form.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    int w = 0;
    int h = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 1 || h < 1) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Opens the scene asked for on the command line (a build-list name or a scene file), else the first of
// the build list. False, with the reason printed, when there is no such scene.
bool OpenFirstScene(const std::string& wanted) {
    using engine::SceneManager;
    std::string name = wanted;
    const std::filesystem::path path(wanted);
    if (!wanted.empty() && (path.extension() == ".json" || std::filesystem::is_regular_file(path))) {
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "stonequay: no scene file '%s'\n", wanted.c_str());
            return false;
        }
        name = path.stem().string();
        SceneManager::RegisterBuilder(
            name, [path](engine::Scene& scene) { engine::scenefile::SceneFiles::TryLoad(scene, path); });
    }
    const auto& list = SceneManager::BuildList();
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) {
        if (path.extension() != ".json") {
            std::fprintf(stderr, "stonequay: no scene '%s' in the build list\n", wanted.c_str());
            return false;
        }
        // Opened by its file: after the game's own scenes, so their indices stay.
        std::vector<std::string> extended = list;
        extended.push_back(name);
        SceneManager::SetBuildList(std::move(extended));
    }
    if (name.empty()) {
        SceneManager::LoadScene(0);
    } else {
        SceneManager::LoadScene(name);
    }
    SceneManager::ApplyPendingLoad();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Stonequay: an idle city-building game"};
    cli.footer(ExitCodesHelp);
    cli.add_flag("--headless", options.Headless,
                 "no window, null backends, fixed time step (default: off; on when there is no display)");
    cli.add_option("--frames", options.Frames,
                   "stop after N frames and print a one-line summary (default: 600 headless, none in a "
                   "window)")
        ->check(flagchecks::WholeNumber(std::numeric_limits<int64_t>::max()));
    cli.add_option("--seed", options.Seed,
                   "seed of the random source, so a run can be repeated (default: a new random seed)")
        ->check(flagchecks::WholeNumber(std::numeric_limits<uint32_t>::max()));
    cli.add_option("--data-dir", options.DataDir,
                   "folder for the save file and preferences (default: $XDG_DATA_HOME/stonequay, else "
                   "~/.local/share/stonequay)");
    cli.add_option("--fixed-step", options.FixedStep,
                   "length of one headless frame in seconds, at most 1 (default: 1/60)")
        ->check(flagchecks::Seconds(MaxFixedStep));
    cli.add_flag("--editor", options.Editor, "development mode (the editor test is true; default: off)");
    cli.add_option("--scene", options.Scene,
                   "open this scene first: Loading, City, or a scene file (.json) (default: Loading)");
    cli.add_option("--screenshot", options.Screenshot,
                   "draw frame N (--frames, default 1) off-screen into this PNG (default: none)");
    cli.add_option(
        "--size", options.Size,
        "screen size WxH in pixels: the window's (default 540x960) or the screenshot's (default 1080x1920)");
    CLI11_PARSE(cli, argc, argv);

    int32_t windowWidth = engine::Screen::DefaultWidth / 2;
    int32_t windowHeight = engine::Screen::DefaultHeight / 2;
    if (!options.Size.empty()) {
        if (!ParseSize(options.Size, windowWidth, windowHeight)) {
            std::fprintf(stderr, "stonequay: --size wants WxH in pixels, such as 540x960\n");
            return 2;
        }
        engine::Screen::SetSize(windowWidth, windowHeight);
    }

    if (!options.DataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.DataDir);
    }
    engine::Application::SetIsEditor(options.Editor);
    uint32_t seed = options.Seed ? *options.Seed : std::random_device{}();
    engine::Random::InitState(seed);

    // Scenes open through the container, from their files under content/.
    engine::di::SceneComposition::Install();
    static engine::scenefile::ComponentRegistry components;
    engine::scenefile::RegisterEngineComponents(components);
    RegisterGameComponents(components);
    engine::scenefile::SceneFiles::Install(components);
    // The build list: the loading screen (index 0) opens the town (index 1).
    engine::scenefile::SceneFiles::RegisterBuilder("Loading");
    engine::scenefile::SceneFiles::RegisterBuilder("City");
    engine::SceneManager::SetBuildList({"Loading", "City"});
    if (!OpenFirstScene(options.Scene)) {
        return 2;
    }
    // A broken scene file opens no half-made town: say so and stop.
    if (engine::scenefile::SceneFiles::FailedLoads() > 0) {
        std::fprintf(stderr, "stonequay: the scene could not be opened (the error above names the file)\n");
        return 3;
    }

    RunResult result;
    std::string mode;
    if (!options.Screenshot.empty()) {
        mode = "screenshot " + options.Screenshot;
        result = RunScreenshot(options.Screenshot, options.Frames ? *options.Frames : 1, options.FixedStep);
    } else {
        std::optional<RunResult> windowed;
        if (!options.Headless && HasDisplay()) {
            windowed = RunWindow(options.Frames, windowWidth, windowHeight);
            if (!windowed) {
                engine::Log::Warning("No window could be opened; running headless.");
            }
        } else if (!options.Headless) {
            std::printf("stonequay: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the game runs "
                        "headless: no window, no sound\n");
        }
        if (windowed) {
            mode = "window";
            result = *windowed;
        } else {
            mode = "headless";
            result = RunHeadless(options.Frames ? *options.Frames : DefaultHeadlessFrames, options.FixedStep);
        }
    }
    std::string scene = engine::SceneManager::GetActiveScene().Name();
    if (engine::PlayerPrefs::IsDirty()) {
        engine::PlayerPrefs::Save();
    }
    engine::FrameLoop::Reset();

    std::printf("stonequay: %lld frames, %.3f s simulated, seed %u, scene '%s', %s\n",
                static_cast<long long>(result.Frames), result.Simulated, seed, scene.c_str(), mode.c_str());
    if (result.ExitCode == 0 && engine::scenefile::SceneFiles::FailedLoads() > 0) {
        std::fprintf(stderr, "stonequay: a scene could not be opened during the run (see the log)\n");
        return 3;
    }
    if (const std::string& failure = Marrowick::Stonequay::SaveSystem::SaveLoadManager::LastWriteFailure();
        result.ExitCode == 0 && !failure.empty()) {
        std::fprintf(stderr, "stonequay: the last save failed (%s); the progress of this run is not saved\n",
                     failure.c_str());
        return 4;
    }
    return result.ExitCode;
}
