/*
 * Pins down the order of steps within one frame. A registered system and a component write the
 * name of each step to one shared journal, so their calls can be compared as a single sequence.
 * The second frame shows what is left once the component is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameSystem.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class StepSystem : public FrameSystem {
public:
    std::vector<std::string>* Seen = nullptr;
    void OnInput() override { Seen->push_back("input"); }
    void OnPointerEvents() override { Seen->push_back("pointer"); }
    void OnAsyncPass() override { Seen->push_back("async"); }
    void OnTweens() override { Seen->push_back("tweens"); }
    void OnDraw() override { Seen->push_back("draw"); }
};

class StepComponent : public Component {
public:
    std::vector<std::string>* Seen = nullptr;
    // Yields before its first entry because Seen is assigned after AddComponent and may still be
    // null when Awake starts the routine.
    Routine Tick() {
        while (true) {
            co_yield nullptr;
            Seen->push_back("routine");
        }
    }

protected:
    void Awake() override { StartRoutine(Tick()); }
    void Start() override { Seen->push_back("start"); }
    void Update() override { Seen->push_back("update"); }
    void LateUpdate() override { Seen->push_back("late"); }
    void OnDestroy() override { Seen->push_back("destroy"); }
};

} // namespace

TEST_F(EngineTest, FrameRunsItsStepsInOrder) {
    StepSystem system;
    system.Seen = &journal;
    FrameSystems::Register(&system);
    auto& component = GameObject::Create("C").AddComponent<StepComponent>();
    component.Seen = &journal;
    Frames(1);
    // From here the component gets no update, routine or late update, and its on-destroy comes
    // after the draw step of the next frame.
    Destroy(component);
    Frames(1);
    // The system is a local registered by address, so it must leave the list before it goes out of
    // scope.
    FrameSystems::Unregister(&system);
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "pointer", "start", "async", "update", "routine",
                                                 "tweens", "late", "draw", "input", "pointer", "async",
                                                 "tweens", "draw", "destroy"}));
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::UnscaledTimeSinceStart(), 2 * Step);
}
