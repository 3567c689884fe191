#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

// Every test starts and ends with a fresh engine: no scene, clock at 0, no routines.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double Step = 0.1;
    // Outlives the scene, which is torn down in TearDown.
    std::vector<std::string> journal;
    void SetUp() override { engine::FrameLoop::Reset(); }
    void TearDown() override { engine::FrameLoop::Reset(); }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(Step);
        }
    }
};

// Writes each lifecycle call as "<frame> <name>:<hook>" into a shared journal.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string tag)
        : _journal(journal), _tag(std::move(tag)) {}

    void Note(const std::string& what) {
        _journal->push_back(std::to_string(engine::Time::FrameCount()) + " " + _tag + ":" + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    std::vector<std::string>* _journal;
    std::string _tag;
};
