#pragma once

// A whole scene run headless, as the game runs it, for scenario tests.
//
// The harness resets the engine, points the data folder at a fresh temporary folder, captures the
// log, seeds the random source and installs the real scene-file registry (engine and game
// components), the container's composition hooks and the scene-file hooks. A test then opens a
// scene, runs frames at a fixed step and acts as a player would:
//
//     class TownTest : public testsupport::SceneTest {};
//
//     TEST_F(TownTest, BuildingAHouseIsSaved) {
//         harness.Registry().Register<Probe>("Probe"); // test-only types, before opening
//         ASSERT_TRUE(harness.OpenFile(testsupport::SourcePath("tests/fixtures/scenes/Demo.json")));
//         harness.Frames(2);                // the first frame starts the components
//         ASSERT_TRUE(harness.Click("Canvas/Panel/Build")); // a UI button, at its screen position
//         ASSERT_TRUE(harness.Click("RedHouse"));           // a world object, through the camera
//         harness.Seconds(5.0);
//         EXPECT_TRUE(harness.Log().Contains("built"));
//         EXPECT_NE(harness.SaveText().value_or("").find("house"), std::string::npos);
//         EXPECT_EQ(harness.AnalyticsLines().size(), 1u);
//     }
//
// Objects are named by a path of object names from a root ("Canvas/Panel/Build") or by a bare
// name, which finds the first object of that name depth-first in the active scene. Clicks go
// through the touch source and the event system like a finger: down in one frame, up in the next.
// Touches() gives the scripted source for gestures of one's own; queued frames are consumed by
// Frames(). Everything the harness changed is put back when it is destroyed, so tests do not see
// each other's scenes, clock, preferences, haptics or save state.
//
// One harness at a time: the engine's state is process-wide.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "tests/support/TempDir.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace testsupport {

// A path under the source tree (STONEQUAY_SOURCE_DIR, which CTest sets; else the working folder).
std::filesystem::path SourcePath(const std::filesystem::path& relative);

class SceneHarness {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;
    static constexpr uint32_t DefaultSeed = 1;

    explicit SceneHarness(uint32_t seed = DefaultSeed, double step = DefaultStep);
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    // The registry scenes are read with: engine and game components already; add test-only types
    // before opening a scene.
    engine::scenefile::ComponentRegistry& Registry() { return _registry; }
    // Where named scenes are read from (<root>/scenes/<Name>.json); "content" until set.
    void SetContentRoot(const std::filesystem::path& root);

    // Opens a scene file in place of the open scene; false when the file could not be read (the
    // reason is in the log and the scene opens empty).
    bool OpenFile(const std::filesystem::path& file);
    // Opens a scene by name: one with a builder already registered with the scene manager, else
    // <content root>/scenes/<name>.json. False when the scene could not be opened.
    bool OpenScene(const std::string& name);
    // Opens a scene made by a builder (the container and the other hooks still apply).
    bool OpenBuilder(const std::string& name, engine::SceneBuilder builder);
    engine::Scene& ActiveScene() const;

    // Runs frames at the fixed step.
    void Frames(int count = 1);
    // Runs as many frames as cover this much unscaled time (at least one).
    void Seconds(double seconds);
    double Step() const { return _step; }

    // The object at a path of names from a root, or the first object of a bare name; nullptr.
    engine::GameObject* Find(std::string_view nameOrPath) const;
    // Where a player sees the object: the centre of a UI element, or of a world object's bounds
    // (its position when it has no shape) through the main camera. Nothing when it is not on screen.
    std::optional<engine::Vector2> ScreenPositionOf(const engine::GameObject& object) const;

    // Touches down at the object's screen position for one frame and lifts it in the next (two
    // frames run). False, with a test failure, when there is no such object or it is off screen.
    bool Click(std::string_view nameOrPath);
    // The same at a screen point (pixels, origin bottom-left).
    void Tap(engine::Vector2 screenPoint);
    // The scripted touch source the frames read; script gestures here, then run Frames().
    engine::ScriptedTouchSource& Touches() { return _touches; }

    // The temporary data folder (Application::PersistentDataPath while the harness lives).
    const std::filesystem::path& DataDir() const { return _dataDir.Path(); }
    const engine::CapturingLogSink& Log() const { return *_log.operator->(); }
    engine::CapturingLogSink& Log() { return _log.Sink(); }
    // Each log entry as "<level>: <message>" ("info", "warning", "error", "exception").
    std::vector<std::string> LogLines() const;
    std::string LogText() const;
    // The analytics events written so far (buffered ones are flushed first), one JSON object each.
    std::vector<std::string> AnalyticsLines() const;
    // The save file's text, or nothing while there is none.
    std::optional<std::string> SaveText() const;
    std::filesystem::path SavePath() const;
    std::filesystem::path AnalyticsPath() const;

    // Puts every process-wide piece of engine and game state back to how a fresh process has it
    // (the harness does this when it is made and destroyed).
    static void ResetEngine();

private:
    bool Open(const std::string& name);

    TempDir _dataDir; // first made, last removed: files are written into it until the end
    std::filesystem::path _previousDataDir;
    engine::ScopedLogCapture _log;
    double _step;
    engine::scenefile::ComponentRegistry _registry;
    engine::ScriptedTouchSource _touches;
    bool _loadFailed = false;
};

// A GoogleTest fixture with a harness per test.
class SceneTest : public ::testing::Test {
protected:
    SceneHarness harness;
};

} // namespace testsupport
