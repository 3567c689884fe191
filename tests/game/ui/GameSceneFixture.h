#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneComposition.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/support/TempDir.h"

// Scenes written as scene-file text, opened through the container as the game opens them, with the
// game's registry; a fixed step of 1/64 s and a fresh engine, data folder and camera block per test.
class GameSceneTest : public ::testing::Test {
protected:
    static constexpr double Step = 1.0 / 64.0;

    void SetUp() override {
        Fresh();
        engine::di::SceneComposition::Install();
        engine::scenefile::RegisterEngineComponents(_registry);
        RegisterGameComponents(_registry);
        std::filesystem::create_directories(_content.Path() / "scenes");
        engine::scenefile::SceneFiles::SetContentRoot(_content.Path());
        engine::scenefile::SceneFiles::Install(_registry);
        engine::Application::SetPersistentDataPath(_data.Path());
    }
    void TearDown() override {
        Fresh();
        engine::scenefile::SceneFiles::Uninstall();
        engine::scenefile::SceneFiles::SetContentRoot("content");
    }

    // Writes content/scenes/<name>.json and opens that scene from its file when it is loaded.
    void AddScene(const std::string& name, const std::string& json) {
        std::ofstream(_content.Path() / "scenes" / (name + ".json")) << json;
        engine::scenefile::SceneFiles::RegisterBuilder(name);
    }
    // Opens the scene (composed, woken and initialised); the next frame starts it.
    static void Open(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        engine::SceneManager::ApplyPendingLoad();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(Step);
        }
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds / Step + 0.5)); }

    // The component of that type on the first object of the open scene with that name.
    template <class T> static T& Get(const std::string& objectName) {
        for (const auto& object : engine::SceneManager::GetActiveScene().Objects()) {
            if (object->Name() == objectName) {
                if (T* found = object->GetComponent<T>()) {
                    return *found;
                }
            }
        }
        throw std::runtime_error("no " + objectName + " in the scene");
    }

    engine::scenefile::ComponentRegistry _registry;

private:
    static void Fresh() {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Instance().Reset();
        engine::Screen::Reset();
        engine::PlayerPrefs::Reset();
        InputBlocker::UnblockCamera();
    }

    testsupport::TempDir _content;
    testsupport::TempDir _data;
};
