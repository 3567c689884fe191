#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

// Drives the scheduler frame by frame inside a scene of its own; every test gets a new scene
// handle, and unloading it at the end ends whatever the test left waiting.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        _scene = NewScene();
    }
    void TearDown() override {
        for (int64_t scene : _scenes) {
            Scheduler().OnSceneUnloading(scene);
        }
        EXPECT_EQ(Scheduler().WaitingCount(), 0u);
        engine::FrameSystems::SetCurrentSceneHandle(0);
        engine::Time::Reset();
    }

    static engine::async::AsyncScheduler& Scheduler() { return engine::async::AsyncScheduler::Instance(); }
    // One frame: the clock advances, then the async pass runs.
    static void Frame(double delta = 0.1) {
        engine::Time::BeginFrame(delta);
        Scheduler().OnAsyncPass();
    }
    static void Frames(int count, double delta = 0.1) {
        for (int i = 0; i < count; ++i) {
            Frame(delta);
        }
    }
    int64_t Scene() const { return _scene; }
    // Opens a scene of its own (handles are never reused) and makes it the current one.
    int64_t NewScene() {
        static int64_t lastScene = 1000;
        _scenes.push_back(++lastScene);
        engine::FrameSystems::SetCurrentSceneHandle(_scenes.back());
        return _scenes.back();
    }

    engine::ScopedLogCapture _log;

private:
    int64_t _scene = 0;
    std::vector<int64_t> _scenes;
};
