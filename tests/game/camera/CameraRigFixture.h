#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "game/Scripts/Utils/TouchCameraController.h"

namespace camera_test {

using engine::Vector2;
using engine::Vector3;

// A power of two, so pixel speeds come out exact: 1 px in a frame is 32 px/s.
constexpr double Step = 1.0 / 32.0;
constexpr float Pitch = 60.0f;
const Vector3 Home{10.0f, 20.0f, 5.0f};

// A small town view: a ground plane, and a camera rig carrying the controller with the main
// camera as a child pitched down at the ground. Touches come from a script, one frame per poll;
// every MoveSignal records where the rig stood when it went out.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::Input::Reset();
        engine::Input::SetSource(&touches);
        InputBlocker::UnblockCamera();
        bus.DeclareSignal<MoveSignal>();
        bus.Subscribe<MoveSignal>([this] { signals.push_back(rig->transform().Position()); });
    }
    void TearDown() override {
        InputBlocker::UnblockCamera();
        engine::Input::Reset();
        engine::FrameLoop::Reset();
    }

    TouchCameraController& Build(Vector3 position = Home, float pitch = Pitch, bool withCamera = true) {
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        auto& plane = ground.AddComponent<engine::MeshShape>();
        plane.SetShape(engine::ShapeKind::Plane);
        plane.SetSize({100.0f, 0.0f, 100.0f});

        engine::GameObject& rigObject = engine::GameObject::Create("CameraRig");
        rigObject.SetActive(false); // wakes once injected, as in a loaded scene
        rigObject.transform().SetPosition(position);
        rig = &rigObject.AddComponent<TouchCameraController>();
        rig->Construct(bus);
        if (withCamera) {
            engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
            cameraObject.transform().SetParent(&rigObject.transform(), false);
            cameraObject.transform().SetLocalRotation(engine::Euler(pitch, 0.0f, 0.0f));
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->SetMainTag(true);
            camera->SetFieldOfView(12.0f);
        }
        rigObject.SetActive(true);
        return *rig;
    }

    static void Frames(int count, double step = Step) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(step);
        }
    }
    // Plays the whole script, then `idle` frames with no touch (long enough for a glide or a turn).
    void Play(int idle = 24) { Frames(static_cast<int>(touches.FramesLeft()) + idle); }

    Vector3 RigPosition() const { return rig->transform().Position(); }
    // Heading of the rig seen from above, degrees; 0 looks along +z, +90 along +x.
    float Yaw() const {
        const Vector3 forward = rig->transform().Forward();
        return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
    }
    // Where the centre of the view meets the ground.
    Vector3 GroundAtCentre() const {
        const Vector3 from = camera->transform().Position();
        const Vector3 forward = camera->transform().Forward();
        return from + forward * (from.y / -forward.y);
    }

    engine::ScriptedTouchSource touches;
    engine::di::SignalBus bus;
    TouchCameraController* rig = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Vector3> signals;
};

} // namespace camera_test
