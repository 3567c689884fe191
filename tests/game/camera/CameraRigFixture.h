#pragma once

#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SignalBus.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/ICameraMover.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "game/Scripts/Utils/TouchCameraController.h"
#include "tests/support/SceneHarness.h"

namespace camera_test {

using engine::Vector2;
using engine::Vector3;

// A power of two, so pixel speeds come out exact: 1 px in a frame is 32 px/s.
constexpr double Step = 1.0 / 32.0;
constexpr float Pitch = 60.0f;
const Vector3 Home{10.0f, 20.0f, 5.0f};

// Fingers 0 and 1 on a horizontal line, `spread` pixels apart around the midpoint x.
inline engine::ScriptedTouchSource::FrameScript& Pair(engine::ScriptedTouchSource::FrameScript& frame,
                                                      float midpoint, float spread = 200.0f) {
    return frame.Down(0, {midpoint - spread / 2.0f, 1000.0f}).Down(1, {midpoint + spread / 2.0f, 1000.0f});
}

// Stands in for the level installer's camera part: the signal bus with MoveSignal, and the
// scene's controller behind its interfaces.
class CameraTestInstaller : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override {
        container.InstallSignalBus();
        container.DeclareSignal<MoveSignal>();
        container.BindInterfacesAndSelfTo<TouchCameraController>().FromInstance(*_cameraController);
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("_cameraController", _cameraController);
    }

private:
    engine::Ref<TouchCameraController> _cameraController;
};

// The camera fixture scene (a ground plane, and a camera rig carrying the controller with the main
// camera as a child pitched down at the ground) run by the scene harness. Touches come from its
// script, one frame per poll; every MoveSignal records where the rig stood when it went out.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Registry().Register<CameraTestInstaller>("CameraTestInstaller"); }

    // Opens the scene and puts the rig at `position` with the camera at `pitch`, before the first
    // frame; the controller takes its camera then.
    TouchCameraController& Open(Vector3 position = Home, float pitch = Pitch, bool withCamera = true) {
        if (!harness.OpenFile(testsupport::SourcePath("tests/game/camera/CameraRig.json"))) {
            throw std::runtime_error("the camera scene did not open:\n" + harness.LogText());
        }
        rig = harness.Find("CameraRig")->GetComponent<TouchCameraController>();
        rig->transform().SetPosition(position);
        engine::GameObject* cameraObject = harness.Find("CameraRig/Camera");
        cameraObject->transform().SetLocalRotation(engine::Euler(pitch, 0.0f, 0.0f));
        camera = cameraObject->GetComponent<engine::Camera>();
        if (!withCamera) {
            cameraObject->SetActive(false);
        }
        SceneContainer().Resolve<engine::di::SignalBus>().Subscribe<MoveSignal>(
            [this] { signals.push_back(rig->transform().Position()); });
        return *rig;
    }

    engine::di::Container& SceneContainer() {
        return *harness.Find("Context")->GetComponent<engine::di::SceneContext>()->GetContainer();
    }
    engine::ScriptedTouchSource& Touches() { return harness.Touches(); }
    void Frames(int count) { harness.Frames(count); }
    // Plays the whole script, then `idle` frames with no touch (long enough for a glide or a turn).
    void Play(int idle = 24) { Frames(static_cast<int>(Touches().FramesLeft()) + idle); }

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

    testsupport::SceneHarness harness{testsupport::SceneHarness::DefaultSeed, Step};
    TouchCameraController* rig = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Vector3> signals;
};

} // namespace camera_test
