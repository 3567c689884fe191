// Copies of templates go through the field visitors: references inside the copy point into the
// copy, nothing injected is carried over, persistent calls are re-wired.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/engine/scenefile/TestTypes.h"
#include "tests/support/TempDir.h"

namespace sf = engine::scenefile;
using engine::GameObject;
using fixture::Probe;

namespace {

// Loads a small scene from JSON, clones Item with engine::Instantiate or through a container, and
// checks what the clone owns, shares or leaves behind. SetUp writes the scene file, loads it and
// wakes the scene; the tests then change state on the template, copy it and compare the two sides.
// The frame loop, scene manager and scene-file installation are reached through static calls, so
// SetUp and TearDown clear them to keep one test from seeing the state of another.
class TemplateCopyTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        fixture::RegisterAll(registry);
        // TearDown uninstalls before gtest destroys the fixture, so the registry member is still
        // alive for as long as it is installed.
        sf::SceneFiles::Install(registry);
        std::filesystem::path file = dir.Path() / "Template.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << R"({"objects": [
          {"name": "Outside", "components": [{"type": "Popup"}]},
          {"name": "Item", "active": false, "components": [
            {"type": "Probe", "_count": 3, "_area": "Rock", "_config": "config/Settings",
             "_target": "Item/Label", "_peer": "Item/Label", "_panel": "Outside", "_sound": "Click",
             "_peers": ["Item", "Item/Label"], "_rows": [{"Reward": 8}]},
            {"type": "Popup"},
            {"type": "Clicker", "onClick": [{"target": "Item", "method": "Show"}, {"target": "Outside", "method": "Hide"}]}],
           "children": [{"name": "Label", "components": [{"type": "Probe", "_peer": "Item"}]}]}
        ]})";
        const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
        auto content =
            std::filesystem::path(source ? source : ".") / "tests" / "engine" / "scenefile" / "content";
        sf::SceneFile::Load(engine::SceneManager::GetActiveScene(), file, registry, content);
        engine::SceneManager::GetActiveScene().WakeAll();
        // The scene owns the objects, and a parent comes before its child: Outside is 0, Item is 1
        // and Label is 2. Adding an object to the JSON shifts these indexes.
        auto& objects = engine::SceneManager::GetActiveScene().Objects();
        outside = objects[0].get();
        item = objects[1].get();
        label = objects[2].get();
    }
    void TearDown() override {
        sf::SceneFiles::Uninstall();
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
    }

    sf::ComponentRegistry registry;
    testsupport::TempDir dir;
    GameObject* outside = nullptr;
    GameObject* item = nullptr;
    GameObject* label = nullptr;
};

TEST_F(TemplateCopyTest, ReferencesInsideTheCopyPointAtTheCopyAndOutsideOnesStay) {
    fixture::Service injected;
    item->GetComponent<Probe>()->Injected = &injected;
    // JSON has no way to write infinity, so this value would be lost if the copy went through JSON
    // text.
    item->GetComponent<Probe>()->Speed = std::numeric_limits<float>::infinity();
    GameObject& parent = GameObject::Create("Parent");
    GameObject& copy = engine::Instantiate(*item, &parent.transform());
    ASSERT_EQ(copy.transform().ChildCount(), 1);
    GameObject& copyLabel = copy.transform().GetChild(0).gameObject();
    auto& probe = *copy.GetComponent<Probe>();

    EXPECT_EQ(probe.Count, 3);
    EXPECT_EQ(probe.Speed, std::numeric_limits<float>::infinity()) << "set in code, copied as it is";
    EXPECT_EQ(probe.Area, fixture::Kind::Rock);
    EXPECT_EQ(probe.Config, item->GetComponent<Probe>()->Config) << "assets are shared, not copied";
    ASSERT_EQ(probe.Rows.size(), 1u);
    EXPECT_EQ(probe.Rows[0].Reward, 8);
    EXPECT_EQ(probe.Target.get(), &copyLabel);
    EXPECT_EQ(probe.Peer.get(), copyLabel.GetComponent<Probe>());
    EXPECT_EQ(probe.Panel.get(), outside->GetComponent<fixture::Popup>()) << "outside the template: kept";
    // The list names the root's own probe first and the child's second, so it covers a reference
    // to itself and one further down, in file order.
    ASSERT_EQ(probe.Peers.size(), 2u);
    EXPECT_EQ(probe.Peers[0].get(), &probe);
    EXPECT_EQ(probe.Peers[1].get(), copyLabel.GetComponent<Probe>());
    EXPECT_EQ(copyLabel.GetComponent<Probe>()->Peer.get(), &probe);
    EXPECT_EQ(probe.Sound.get(), &fixture::ClickClip());
    EXPECT_EQ(probe.Injected, nullptr) << "a copy is not pre-injected";

    // The template itself is unchanged.
    EXPECT_EQ(item->GetComponent<Probe>()->Target.get(), label);
    EXPECT_EQ(item->GetComponent<Probe>()->Injected, &injected);
}

TEST_F(TemplateCopyTest, PersistentCallsOfTheCopyCallTheCopyAndTheTemplateKeepsItsOwn) {
    GameObject& copy = engine::Instantiate(*item);
    // Item's click has two calls: Show on Item and Hide on Outside. Only the first target lies
    // inside the template, so the copy gets Shown 1 while the shared Outside gets Hidden 1.
    copy.GetComponent<fixture::Clicker>()->onClick.Invoke();
    auto& outsidePopup = *outside->GetComponent<fixture::Popup>();
    EXPECT_EQ(copy.GetComponent<fixture::Popup>()->Shown, 1);
    EXPECT_EQ(item->GetComponent<fixture::Popup>()->Shown, 0);
    EXPECT_EQ(outsidePopup.Hidden, 1);

    // Outside's count goes from 1 to 2 because both buttons hide the same popup, while each keeps
    // its own Shown at 1.
    item->GetComponent<fixture::Clicker>()->onClick.Invoke();
    EXPECT_EQ(item->GetComponent<fixture::Popup>()->Shown, 1);
    EXPECT_EQ(copy.GetComponent<fixture::Popup>()->Shown, 1);
    EXPECT_EQ(outsidePopup.Hidden, 2);
    EXPECT_EQ(copy.GetComponent<fixture::Clicker>()->onClick.Count(), 1u) << "one listener, not one per copy";

    // A copy of a copy is wired to itself too.
    GameObject& second = engine::Instantiate(copy);
    second.GetComponent<fixture::Clicker>()->onClick.Invoke();
    EXPECT_EQ(second.GetComponent<fixture::Popup>()->Shown, 1);
    EXPECT_EQ(copy.GetComponent<fixture::Popup>()->Shown, 1);
}

TEST_F(TemplateCopyTest, TheContainersCopyIsInjectedFreshBeforeItWakes) {
    // Two services tell the outcomes apart: &first would mean the pointer was copied, null that
    // nothing was injected, &second that the container filled it.
    fixture::Service first;
    fixture::Service second;
    item->GetComponent<Probe>()->Injected = &first;
    engine::di::Container container;
    container.Bind<fixture::Service>().FromInstance(second);
    Probe& copy = container.InstantiateComponent(*item->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.Injected, &second);
    // Passing one component still copies its whole object with children; otherwise there would be
    // no child 0 to point at.
    EXPECT_EQ(copy.Target.get(), &copy.transform().GetChild(0).gameObject());
}

} // namespace
