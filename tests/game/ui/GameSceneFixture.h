#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/support/RecordsOnlyLevelManager.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempDir.h"

// Scenes written as scene-file text in a content folder of the test's own, opened through the
// scene harness (the game's registry and container, 1/60 s frames, a fresh engine per test).
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_content.Path() / "scenes");
        harness.SetContentRoot(_content.Path());
    }

    // Writes <content>/scenes/<name>.json and opens that scene from its file when it is loaded.
    void AddScene(const std::string& name, const std::string& json) {
        std::ofstream(_content.Path() / "scenes" / (name + ".json")) << json;
        engine::scenefile::SceneFiles::RegisterBuilder(name);
    }
    // Opens the scene (composed, woken and initialised); the next frame starts it.
    void Open(const std::string& name) { ASSERT_TRUE(harness.OpenScene(name)) << harness.LogText(); }
    void Frames(int count) { harness.Frames(count); }
    void Seconds(double seconds) { harness.Seconds(seconds); }
    engine::ScriptedTouchSource& Touches() { return harness.Touches(); }
    // Down in one frame, up in the next.
    void Tap(engine::Vector2 at) { harness.Tap(at); }

    // The component of that type on the object of that path or (first) name.
    template <class T> T& Get(const std::string& nameOrPath) const {
        if (engine::GameObject* object = harness.Find(nameOrPath)) {
            if (T* found = object->GetComponent<T>()) {
                return *found;
            }
        }
        throw std::runtime_error("no such component on " + nameOrPath);
    }

    testsupport::SceneHarness harness;
    engine::scenefile::ComponentRegistry& _registry = harness.Registry();

private:
    testsupport::TempDir _content;
};
