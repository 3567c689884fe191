/*
 * Runs many components that make random changes to the scene from their own hooks and routines, to
 * bring out mistakes in object lifetimes. Each Chaos calls Act, which rolls the shared dice and
 * spawns, clones, destroys, reparents or switches objects, or starts and stops routines. The test
 * repeats this for eight seeds and loads a new scene several times in each run. The dice and the
 * call counter belong to the test and must outlive the components, since OnDestroy uses them too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Does random damage to the scene from inside every hook: the sanitizer build shows any use of
// freed objects, components or routine frames.
class Chaos : public Component {
public:
    Chaos(RandomGenerator* dice, int* calls) : Dice(dice), Calls(calls) {}
    RandomGenerator* Dice;
    int* Calls;

    Routine Wander(int steps) {
        for (int i = 0; i < steps; ++i) {
            co_yield nullptr;
            Act();
            // With five steps the nested routine runs at i = 0 and i = 3, so both nested and plain
            // suspensions are open when things get destroyed.
            if (i % 3 == 0) {
                co_await Nested();
            }
        }
    }
    Routine Nested() {
        co_await WaitForSeconds(0.05f);
        Act();
    }

protected:
    void Awake() override { Act(); }
    void Start() override { Act(); }
    void Update() override { Act(); }
    void LateUpdate() override { Act(); }
    void OnDestroy() override { Act(); }

private:
    // May return the caller's own object, so a component can destroy, switch off or move the
    // object it sits on.
    GameObject& RandomObject() {
        const auto& objects = gameObject().GetScene().Objects();
        return *objects[static_cast<size_t>(Dice->Next(static_cast<int32_t>(objects.size())))];
    }

    void Act() {
        ++*Calls;
        // Rolls 0 to 11: the cases cover 0 to 8, and 9 to 11 do nothing.
        switch (Dice->Next(12)) {
        case 0:
            // Keeps spawning from growing without limit.
            if (gameObject().GetScene().Objects().size() < 60) {
                GameObject::Create("Spawn").AddComponent<Chaos>(Dice, Calls);
            }
            break;
        case 1:
            Destroy(RandomObject());
            break;
        case 2:
            Destroy(*this);
            break;
        case 3:
            RandomObject().SetActive(Dice->Next(2) == 0);
            break;
        case 4: {
            // Two separate statements fix the order of the rolls, so a seed picks the same child
            // and parent again.
            GameObject& child = RandomObject();
            GameObject& parent = RandomObject();
            // Moving an object below one of its own descendants would close a loop in the
            // hierarchy.
            if (!parent.transform().IsChildOf(child.transform())) {
                child.transform().SetParent(&parent.transform(), Dice->Next(2) == 0);
            }
            break;
        }
        case 5:
            if (IsActiveAndEnabled()) {
                // The upper bound is left out, so this starts a walk of 1 to 5 steps.
                StartRoutine(Wander(Dice->Next(1, 6)));
            }
            break;
        case 6:
            // Act also runs inside Wander and Nested, so this can stop the very routine that is
            // calling it.
            StopAllRoutines();
            break;
        case 7: {
            GameObject& source = RandomObject();
            // The sizes are checked before the copy, so cloning a tree of several objects can
            // still carry the scene past 60.
            if (source.transform().ChildCount() < 3 && gameObject().GetScene().Objects().size() < 60) {
                Instantiate(source, Dice->Next(2) == 0 ? &transform() : nullptr);
            }
            break;
        }
        case 8:
            (void)DestroyCancellationToken();
            break;
        default:
            break;
        }
    }
};

} // namespace

TEST_F(EngineTest, RandomDamageFromEveryHookStaysMemorySafe) {
    for (int32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        FrameLoop::Reset();
        RandomGenerator dice(seed);
        int calls = 0;
        for (int i = 0; i < 10; ++i) {
            GameObject::Create("Root").AddComponent<Chaos>(&dice, &calls);
        }
        SceneManager::SetBuildList({"Next"});
        SceneManager::RegisterBuilder("Next", [&](Scene& scene) {
            for (int i = 0; i < 10; ++i) {
                scene.CreateGameObject("Built").AddComponent<Chaos>(&dice, &calls);
            }
        });
        size_t most = 0;
        for (int frame = 0; frame < 60; ++frame) {
            // True at frames 10, 30 and 50.
            if (frame % 20 == 10) {
                SceneManager::LoadScene(0); // unloads mid-chaos; the new scene's wake pass misbehaves too
            }
            Frames(1);
            most = std::max(most, SceneManager::GetActiveScene().Objects().size());
        }
        EXPECT_GT(calls, 0);
        FrameLoop::Reset(); // while the dice still exist: on-destroy code rolls them too
        // A run begins with ten objects, so a higher peak shows that spawning or cloning really
        // took place.
        EXPECT_GT(most, 10u);
    }
}
