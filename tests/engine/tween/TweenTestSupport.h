#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

// A stand-in target with a liveness check, as a scene object behind a weak reference would be.
struct Box {
    float Value = 0.0f;
    glm::vec3 Position{0.0f};
    int Writes = 0;
};

struct BoxRef {
    std::weak_ptr<Box> Target;
    bool alive() const { return !Target.expired(); }
    Box* Get() const { return Target.lock().get(); }
};

inline engine::tween::TweenHandle TweenValue(const std::shared_ptr<Box>& box, float end, float duration) {
    BoxRef ref{box};
    return engine::tween::ToProperty(
        box.get(), [ref] { return ref.alive(); }, [ref] { return ref.Get()->Value; },
        [ref](float v) {
            ref.Get()->Value = v;
            ++ref.Get()->Writes;
        },
        end, duration);
}

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::tween::TweenManager::Instance().Reset();
    }
    void TearDown() override {
        engine::tween::TweenManager::Instance().Reset();
        engine::Time::Reset();
        engine::FrameSystems::SetCurrentSceneHandle(0);
    }
    // One frame of the loop as far as tweens see it: the clock moves, then the tween step runs.
    static void Frame(double unscaledDelta) {
        engine::Time::BeginFrame(unscaledDelta);
        engine::tween::TweenManager::Instance().OnTweens();
    }
    static void Frames(int count, double unscaledDelta) {
        for (int i = 0; i < count; ++i) {
            Frame(unscaledDelta);
        }
    }
};

} // namespace tweentest
