#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneComposition.h"

// A fresh engine with the game's two scenes built in code: each test gives the builders it needs.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        engine::di::SceneComposition::Install();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(1.0 / 64.0);
        }
    }
    // "City" holds one marker object, so a test can see that it opened.
    static void RegisterCity() {
        engine::SceneManager::RegisterBuilder("City",
                                              [](engine::Scene&) { engine::GameObject::Create("Town"); });
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().Name(); }
};
