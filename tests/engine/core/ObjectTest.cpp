/*
 * Checks how game objects and components are created, searched, cloned and destroyed, using small
 * component types declared next to the tests. A requirement or a one-per-object limit is stated on
 * the component type and takes effect inside AddComponent. Destroy merely files a request that a
 * frame carries out later, so the tests look at the scene before and after calling Frames. The
 * recording components append to the fixture's journal, which turns the order of hooks into a list
 * that can be compared.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Body : public Component {
public:
    int Mass = 1;
};

class Wheel : public Component {
public:
    using RequiredComponents = Requires<Body>;
    // AddComponent reads this marker and throws InvalidOperation for a second Wheel. Body has no
    // such marker, so it can repeat.
    static constexpr bool DisallowMultiple = true;
    int Radius = 3;
    Ref<Body> Target;
    // Counts Awake calls. It is an ordinary field, so Instantiate copies it and a clone starts
    // from its source's count.
    int Woke = 0;

protected:
    void Awake() override { ++Woke; }
};

} // namespace

TEST_F(EngineTest, AddComponentAddsRequiredAndRefusesSecondOfAKind) {
    auto& car = GameObject::Create("Car");
    EXPECT_EQ(car.transform().Position(), Vectors::Zero);
    auto& wheel = car.AddComponent<Wheel>();
    ASSERT_NE(car.GetComponent<Body>(), nullptr);
    EXPECT_EQ(car.GetComponents<Component>().size(), 3u); // transform, body, wheel
    EXPECT_EQ(wheel.Woke, 1) << "wakes inside AddComponent on an active object";
    EXPECT_THROW(car.AddComponent<Wheel>(), InvalidOperation);
    car.AddComponent<Body>(); // not marked: a second one is fine
    // One Body came with the first Wheel and one from the line above, so the refused second Wheel
    // left no extra Body behind.
    EXPECT_EQ(car.GetComponents<Body>().size(), 2u);
}

TEST_F(EngineTest, FindAndChildrenSearchSkipInactiveAndKeepCreationOrder) {
    auto& a = GameObject::Create("A").AddComponent<Body>();
    auto& hidden = GameObject::Create("Hidden");
    auto& hiddenBody = hidden.AddComponent<Body>();
    hidden.SetActive(false);
    auto& c = GameObject::Create("C").AddComponent<Body>();
    // The hidden object was created between these two, so the result shows both the skipping and
    // the creation order.
    EXPECT_EQ(FindObjectsOfType<Body>(), (std::vector<Body*>{&a, &c}));
    EXPECT_EQ(FindObjectOfType<Body>(), &a);

    // Reparenting does not switch the object on: it stays inactive below c, which the next
    // searches depend on.
    hidden.transform().SetParent(&c.transform());
    EXPECT_EQ(c.gameObject().GetComponentInChildren<Wheel>(), nullptr);
    auto& wheel = hidden.AddComponent<Wheel>();
    EXPECT_EQ(c.gameObject().GetComponentInChildren<Wheel>(), nullptr);
    EXPECT_EQ(c.gameObject().GetComponentInChildren<Wheel>(true), &wheel);
    // Hidden already had a Body when Wheel was added, so the requirement was met and no third Body
    // appears here.
    EXPECT_EQ(c.gameObject().GetComponentsInChildren<Body>(true), (std::vector<Body*>{&c, &hiddenBody}));
}

TEST_F(EngineTest, InstantiateCopiesTreeFieldsAndWakesTheCopy) {
    auto& source = GameObject::Create("Template");
    source.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& wheel = source.AddComponent<Wheel>();
    wheel.Radius = 7;
    auto& child = GameObject::Create("Child");
    child.transform().SetParent(&source.transform(), false);
    child.SetActive(false);
    child.AddComponent<Body>().Mass = 5;

    auto& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({0.0f, 10.0f, 0.0f});
    // Passing a component clones its whole object with its children and returns the matching
    // component of the copy.
    Wheel& copy = Instantiate(wheel, &holder.transform());
    GameObject& root = copy.gameObject();
    EXPECT_EQ(root.Name(), "Template(Clone)");
    EXPECT_EQ(root.transform().Parent(), &holder.transform());
    // The copy keeps its local position (1, 0, 0) under a holder at (0, 10, 0), which gives (1,
    // 10, 0) in the world.
    EXPECT_EQ(root.transform().Position(), (Vector3{1.0f, 10.0f, 0.0f}));
    EXPECT_EQ(copy.Radius, 7);
    EXPECT_EQ(copy.Woke, 2) << "the copied count, then its own wake";
    EXPECT_EQ(wheel.Woke, 1);
    EXPECT_NE(root.GetComponent<Body>(), source.GetComponent<Body>());
    ASSERT_EQ(root.transform().ChildCount(), 1);
    GameObject& childCopy = root.transform().GetChild(0).gameObject();
    // The "(Clone)" suffix goes on the root of the copy; children keep their names.
    EXPECT_EQ(childCopy.Name(), "Child");
    EXPECT_FALSE(childCopy.ActiveSelf());
    EXPECT_EQ(childCopy.GetComponent<Body>()->Mass, 5);

    // Destroying the copy during iteration of its parent's children is safe and deferred.
    Destroy(root);
    // The copy still counts as a child until a frame has carried out the request.
    EXPECT_EQ(holder.transform().ChildCount(), 1);
    Frames(1);
    EXPECT_EQ(holder.transform().ChildCount(), 0);
    EXPECT_EQ(source.transform().ChildCount(), 1);
}

namespace {
// Destroys itself and the next component from its own per-frame work.
class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    Component* Next = nullptr;

protected:
    // The base call comes first so that the update is in the journal before the destroy requests.
    // The requests overlap, because the object also holds both components, yet each component must
    // get a single OnDestroy.
    void Update() override {
        Recorder::Update();
        Destroy(*this);
        Destroy(Next);
        Destroy(gameObject()); // and the whole object, twice over
    }
};
} // namespace

TEST_F(EngineTest, DestroyFromOwnUpdateIsDeferredAndSkipsLaterCalls) {
    auto& object = GameObject::Create("Both");
    auto& first = object.AddComponent<SelfDestroyer>(&journal, "first");
    first.Next = &object.AddComponent<Recorder>(&journal, "next");
    // Next was added second, so its Update would follow in the same frame; its absence from the
    // journal shows that a component marked for destruction is skipped. The second frame proves
    // that nothing more is called afterwards.
    Frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"0 first:Awake", "0 next:Awake", "1 first:Start", "1 next:Start",
                                        "1 first:Update", "1 first:OnDestroy", "1 next:OnDestroy"}));
    EXPECT_TRUE(SceneManager::GetActiveScene().Objects().empty());
}

namespace {
// On-destroy code that tries to keep things on its dying object.
class Clinger : public Component {
public:
    GameObject* Adopt = nullptr;

protected:
    void OnDestroy() override {
        Adopt->transform().SetParent(&transform()); // refused: the parent is being destroyed
        gameObject().AddComponent<Body>();          // refused as well
    }
};
} // namespace

TEST_F(EngineTest, NothingCanBeAttachedToAnObjectBeingDestroyed) {
    ScopedLogCapture log;
    auto& dying = GameObject::Create("Dying");
    auto& clinger = dying.AddComponent<Clinger>();
    auto& orphan = GameObject::Create("Orphan");
    clinger.Adopt = &orphan;
    // Tells whether the orphan survived. The plain reference cannot, so alive() is asserted before
    // the orphan is used again.
    Ref<GameObject> orphanRef = &orphan;
    Destroy(dying);
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "being destroyed"));
    ASSERT_TRUE(orphanRef.alive());
    EXPECT_EQ(orphan.transform().Parent(), nullptr);
    // The one object left is the orphan, so the refused calls did not keep the dying object in the
    // scene.
    EXPECT_EQ(SceneManager::GetActiveScene().Objects().size(), 1u);
}
