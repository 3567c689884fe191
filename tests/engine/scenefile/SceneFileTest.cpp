// Reading scene files: every field kind, references, persistent calls, assets, aliases, dumps and
// the errors of broken files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/engine/scenefile/TestTypes.h"
#include "tests/support/TempDir.h"

namespace sf = engine::scenefile;
using engine::GameObject;
using fixture::Kind;
using fixture::Probe;

namespace {

std::filesystem::path FixtureContent() {
    // Asset paths such as "config/Settings" are looked up under this folder. Without the variable
    // the tests have to be run from the root of the source tree.
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "engine" / "scenefile" / "content";
}

// Loads text straight through the scene file reader, into a scene the fixture owns and never
// wakes. What a test sees is therefore the result of reading alone, with no Awake or Start mixed
// in.
class SceneFileTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        // Must come before a load, since the reader refuses component types the registry does not
        // know.
        fixture::RegisterAll(registry);
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
    }

    std::filesystem::path Write(const std::string& text, const std::string& name = "Test.json") {
        std::filesystem::path file = dir.Path() / name;
        // The stream is a temporary, so the file is written out and closed when this statement
        // ends, before a reader opens it. Writing the same name again replaces the earlier text.
        std::ofstream(file) << text;
        return file;
    }
    // Loads into a scene of its own.
    engine::Scene& Load(const std::string& text) {
        // Replaces the scene of an earlier call, so references into that one must not be used
        // after a second Load in the same test.
        scene = std::make_unique<engine::Scene>("Test", -1, 1000);
        sf::SceneFile::Load(*scene, Write(text), registry, FixtureContent());
        return *scene;
    }
    // Counts objects in file order, each parent before its children, so an only child directly
    // follows its parent.
    GameObject& Object(size_t index) { return *scene->Objects().at(index); }

    sf::ComponentRegistry registry;
    testsupport::TempDir dir;
    // Declared last and so destroyed first: the scene's components are gone before the registry
    // that made them.
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(SceneFileTest, ReadsEveryFieldKindAndResolvesPathsAfterAllObjectsExist) {
    // A names "B" and "B/C", which come after it in the file. They can be found only if references
    // are resolved in a second step, once all objects are built.
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe",
        "_flag": true, "_count": -7, "_big": 9000000000, "_speed": 2.5, "_precise": 0.125,
        "_title": "Mill", "_area": "Rock", "_size": [1, 2], "_offset": {"x": 1, "y": 2, "z": 3},
        "_tint": [0.5, 0.25, 1], "_target": "B/C", "_peer": {"ref": "B/C", "component": "Probe"},
        "_panel": "B", "_sound": "Click", "_peers": ["B/C", null, "A"], "_rows": [{"Area": 2, "Reward": 4}]}]},
      {"name": "B", "components": [{"type": "Popup"}], "children": [
        {"name": "C", "components": [{"type": "Probe", "_area": 1}]}]}
    ]})");
    auto& a = *Object(0).GetComponent<Probe>();
    auto& c = *Object(2).GetComponent<Probe>();
    EXPECT_TRUE(a.Flag);
    EXPECT_EQ(a.Count, -7);
    // This number does not fit into 32 bits, so it would be refused or cut short in a field of
    // that size.
    EXPECT_EQ(a.Big, 9000000000);
    EXPECT_EQ(a.Speed, 2.5f);
    EXPECT_EQ(a.Precise, 0.125);
    EXPECT_EQ(a.Title, "Mill");
    // An enumeration may be given by name, as here, or by number: below, Area 2 reads as Metal and
    // _area 1 as Wood.
    EXPECT_EQ(a.Area, Kind::Rock);
    EXPECT_EQ(a.Size, engine::Vector2(1, 2));
    // A vector may be an object with x, y and z as well as an array, the form _size uses.
    EXPECT_EQ(a.Offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(a.Tint, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f)) << "a colour without alpha is opaque";
    EXPECT_EQ(a.Target.get(), &Object(2));
    // This reference spells out its component. _panel and _peers give a bare path, and the type of
    // the field then decides which component is taken from the object.
    EXPECT_EQ(a.Peer.get(), &c);
    EXPECT_EQ(a.Panel.get(), Object(1).GetComponent<fixture::Popup>());
    EXPECT_EQ(a.Sound.get(), &fixture::ClickClip());
    ASSERT_EQ(a.Peers.size(), 3u);
    EXPECT_EQ(a.Peers[0].get(), &c);
    // A null entry keeps its place as an empty reference, so the entries after it do not move up.
    EXPECT_FALSE(a.Peers[1].alive());
    EXPECT_EQ(a.Peers[2].get(), &a);
    ASSERT_EQ(a.Rows.size(), 1u);
    EXPECT_EQ(a.Rows[0].Area, Kind::Metal);
    EXPECT_EQ(a.Rows[0].Reward, 4);
    EXPECT_EQ(c.Area, Kind::Wood);
    EXPECT_EQ(&Object(2).transform().Parent()->gameObject(), &Object(1));
    // The transform is let through whatever its state; every other component must still be asleep,
    // because waking is left to the caller.
    for (const auto& object : scene->Objects()) {
        for (const auto& component : object->Components()) {
            EXPECT_TRUE(component.get() == &object->transform() || !component->HasWoken())
                << "loading wakes nothing";
        }
    }
}

TEST_F(SceneFileTest, OlderNamesAreReadThroughAliasesAndTheCurrentNameWins) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "Population": 12, "_rows": [{"Population": 3}]}]},
      {"name": "B", "components": [{"type": "Probe", "Population": 12, "Reward": 20}]}
    ]})");
    // "Population" is an older name of Reward. It works for a component's own field and also, in
    // the next check, for a field inside a row.
    EXPECT_EQ(Object(0).GetComponent<Probe>()->Reward, 12);
    EXPECT_EQ(Object(0).GetComponent<Probe>()->Rows.at(0).Reward, 3);
    // B gives both names, 12 under the older one and 20 under the current one, and the older value
    // must not replace 20.
    EXPECT_EQ(Object(1).GetComponent<Probe>()->Reward, 20);
}

TEST_F(SceneFileTest, ConfigAssetsLoadThroughTheRegistryOncePerFileAndMayNameOtherAssets) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "_config": "config/Settings", "_data": "config/Table"}]},
      {"name": "B", "components": [{"type": "Probe", "_config": "config/Settings"}]}
    ]})");
    auto& a = *Object(0).GetComponent<Probe>();
    // The pointer is followed right below, so a null one has to end the test here.
    ASSERT_NE(a.Config, nullptr);
    EXPECT_EQ(a.Config->Speed, 3);
    EXPECT_EQ(a.Config->Label, "fast");
    // Comparing pointers rather than contents shows that the file was not read into a second
    // object. A change made through one reader is therefore seen by the others.
    EXPECT_EQ(Object(1).GetComponent<Probe>()->Config, a.Config) << "one instance shared by its readers";
    ASSERT_NE(a.Data, nullptr);
    ASSERT_EQ(a.Data->Rows.size(), 2u);
    EXPECT_EQ(a.Data->Rows[0].Area, Kind::Wood);
    EXPECT_EQ(a.Data->Rows[1].Area, Kind::Rock);
    EXPECT_EQ(a.Data->Rows[1].Reward, 9) << "\"Population\" read into Reward";
    // The table names the settings asset itself. It gets the instance that _config already holds,
    // so assets named by other assets and by components share one store.
    EXPECT_EQ(a.Data->Defaults, a.Config);
}

TEST_F(SceneFileTest, PersistentCallsRunRegisteredMethodsOfTheirTargets) {
    Load(R"({"objects": [
      {"name": "UI", "children": [
        {"name": "Popup", "components": [{"type": "Popup"}]},
        {"name": "Close", "components": [{"type": "Clicker", "onClick": [
          {"target": "UI/Popup", "component": "Popup", "method": "Hide"},
          {"target": "UI/Popup", "method": "Show"},
          {"target": "UI/Popup", "method": "Hide"}]}]}]}
    ]})");
    auto& popup = *Object(1).GetComponent<fixture::Popup>();
    // The button holds three calls: Hide with its component named, then Show and Hide without one,
    // where the method name finds the popup. One click runs them all, and the repeated Hide counts
    // twice.
    Object(2).GetComponent<fixture::Clicker>()->onClick.Invoke();
    EXPECT_EQ(popup.Hidden, 2);
    EXPECT_EQ(popup.Shown, 1);
}

TEST_F(SceneFileTest, PropertiesAreSetThroughTheirSetterOnlyWhenTheFileGivesThem) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Dial", "level": 2.5}]},
                         {"name": "B", "components": [{"type": "Dial"}]}]})");
    auto& given = *Object(0).GetComponent<fixture::Dial>();
    auto& left = *Object(1).GetComponent<fixture::Dial>();
    EXPECT_EQ(given.Level(), 2.5f);
    // The fixture counts calls of the setter. One call shows that the value went through it, and
    // only once, instead of straight into the member.
    EXPECT_EQ(given.Sets, 1);
    EXPECT_EQ(left.Level(), 1.0f);
    // An absent property must not be set to its default either: the level is right in both cases,
    // and only this count tells them apart.
    EXPECT_EQ(left.Sets, 0);
    // 2.5 has an exact binary form, so the float survives the way into JSON unchanged and can be
    // compared exactly.
    EXPECT_EQ(registry.Dump(given)["level"], 2.5);
}

TEST_F(SceneFileTest, DumpWritesTheFieldsWithPathsNamesAndCalls) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "_area": "Metal", "_peer": "B", "_target": "B", "_sound": "Click",
        "_config": "config/Settings", "_count": 4}]},
      {"name": "B", "components": [{"type": "Probe"}, {"type": "Popup"},
        {"type": "Clicker", "onClick": [{"target": "B", "method": "Show"}]}]}
    ]})");
    // Dumping is the reverse of reading: links between objects become paths again, so the result
    // has the same form as the text of a scene file.
    engine::json::Tree dump = registry.Dump(*Object(0).GetComponent<Probe>());
    EXPECT_EQ(dump["type"], "Probe");
    EXPECT_EQ(dump["_count"], 4);
    // Written by name even where a file could use the number.
    EXPECT_EQ(dump["_area"], "Metal");
    EXPECT_EQ(dump["_target"], "B");
    // The file gave the bare path "B", but a component reference is written in the long form,
    // which stays clear when an object has several components.
    EXPECT_EQ(dump["_peer"], (engine::json::Tree{{"ref", "B"}, {"component", "Probe"}}));
    // An unset reference is written as null and not left out, so the dump still shows that the
    // field exists.
    EXPECT_EQ(dump["_panel"], nullptr);
    EXPECT_EQ(dump["_sound"], "Click");
    // The asset is written as the path it was loaded from, not as its contents; the sound above is
    // written as its registered name.
    EXPECT_EQ(dump["_config"], "config/Settings");
    engine::json::Tree calls = registry.Dump(*Object(1).GetComponent<fixture::Clicker>());
    // The component that the file left out is filled in with the one found by the method name.
    EXPECT_EQ(calls["onClick"].dump(), R"([{"target":"B","component":"Popup","method":"Show"}])");
}

TEST_F(SceneFileTest, UnknownFieldsAreWarningsNamingFileAndPath) {
    // Has to be in place before the load, since the warnings are logged while the file is read.
    engine::ScopedLogCapture log;
    Load(R"({"objects": [{"name": "A", "colour": 1,
        "components": [{"type": "Probe", "_speeed": 1, "Reward": 2, "Population": 1}]}]})");
    // The place is given as a JSON pointer, in which array entries are numbered from 0.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Test.json: /objects/0/colour: unknown field"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "Test.json: /objects/0/components/0/_speeed: unknown field"));
    // Counting over the whole log also catches what the two checks above cannot: a warning given
    // twice, or one for "Population", which stands beside "Reward" in the same component.
    size_t warnings = 0;
    for (const auto& entry : log->Entries()) {
        warnings += entry.Message.find("unknown field") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2u) << "each once; an older name beside the current one is not unknown";
}

// One faulty input together with what the error must say. Path has to match exactly, while Detail
// need only occur somewhere in the message.
struct BrokenCase {
    const char* Name;
    std::string Text;
    std::string Path; // the error's JSON pointer
    const char* Detail;
};

// A chain of objects each the only child of the one before.
std::string NestedObjects(int depth) {
    std::string text = R"({"objects": [)";
    // Each round opens an object and leaves it open. From the second round on it first opens a
    // children array in the object before.
    for (int i = 0; i < depth; ++i) {
        text +=
            (i == 0 ? "" : R"(, "children": [)") + std::string(R"({"name": "L)") + std::to_string(i) + "\"";
    }
    // Closes from the inside out. The innermost objects each end together with the children array
    // around them, and the outermost ends with its brace alone: depth 3 gives }]}]} before the
    // final closing of the list.
    for (int i = 0; i < depth; ++i) {
        text += i + 1 < depth ? "}]" : "}";
    }
    return text + "]}";
}

// "/objects/0/children/0/...": the pointer of the object at this depth of a NestedObjects chain.
std::string NestedObjectPath(int depth) {
    std::string path = "/objects/0";
    // Starts at 1 because the first object is already in the path: depth 3 adds two steps and
    // gives /objects/0/children/0/children/0.
    for (int i = 1; i < depth; ++i) {
        path += "/children/0";
    }
    return path;
}

TEST_F(SceneFileTest, BrokenFilesAreErrorsNamingFileAndJsonPathAndAddNothing) {
    const std::string table = FixtureContent().string() + "/config/";
    // Where a member is missing, the path names the object that lacks it; where a value is wrong,
    // it names the value, down to the entry of a list. 3000000000 is above 2147483647, the largest
    // 32-bit integer. Each nested object adds two JSON levels, itself and its children array, so
    // 65 objects make 131 levels and meet the object limit of 64 first, while 5000 make 10001 and
    // run into the reader's limit of 256.
    const BrokenCase cases[] = {
        {"bad JSON", R"({"objects": [ })", "", "not valid JSON"},
        {"no objects", R"({"things": []})", "", "missing \"objects\""},
        {"object without name", R"({"objects": [{"name": "A"}, {"active": true}]})", "/objects/1",
         "missing \"name\""},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {"wrong field type",
         R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
            {"name": "D", "components": [{"type": "Probe", "_speed": "fast"}]}]})",
         "/objects/3/components/0/_speed", "expected a number, found a string"},
        {"fraction for an integer",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_count": 1.5}]}]})",
         "/objects/0/components/0/_count", "expected a whole number, found 1.5"},
        {"integer out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_count": 3000000000}]}]})",
         "/objects/0/components/0/_count", "3000000000 is out of range for a 32-bit integer"},
        {"unknown enumeration name",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_rows": [{}, {"Area": "Stone"}]}]}]})",
         "/objects/0/components/0/_rows/1/Area", "\"Stone\" is not a value of the enumeration"},
        {"short vector", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position", "expected an array of 3 numbers"},
        {"missing reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "_target": "A/C"}]}]}]})",
         "/objects/0/children/0/components/0/_target", "no object at \"A/C\""},
        {"reference to a missing component",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_panel": "A"}]}]})",
         "/objects/0/components/0/_panel", "\"A\" has no Popup"},
        {"reference to a component of another type",
         R"({"objects": [{"name": "A", "components": [{"type": "Popup"}, {"type": "Probe", "_peer": {"ref": "A", "component": "Popup"}}]}]})",
         "/objects/0/components/1/_peer", "\"Popup\" on \"A\" is not a Probe"},
        {"unknown method",
         R"({"objects": [{"name": "A", "components": [{"type": "Popup"}, {"type": "Clicker", "onClick": [{"target": "A", "method": "Shw"}]}]}]})",
         "/objects/0/components/1/onClick/0/method", "no component on \"A\" has a method \"Shw\""},
        {"unknown named object",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_sound": "Bang"}]}]})",
         "/objects/0/components/0/_sound", "no fixture::Clip named \"Bang\""},
        {"missing asset file",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_config": "config/Nowhere"}]}]})",
         "/objects/0/components/0/_config", "no asset file"},
        {"asset path leaving the content folder",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_config": "../secret"}]}]})",
         "/objects/0/components/0/_config", "is not an asset path inside the content folder"},
        {"objects nested past the limit", NestedObjects(sf::SceneFile::MaxObjectDepth + 1),
         NestedObjectPath(sf::SceneFile::MaxObjectDepth + 1), "objects are nested deeper than 64 levels"},
        // Thousands of levels: the reader refuses the document before anything walks it.
        {"thousands of levels", NestedObjects(5000), "", "nested deeper than 256 levels"},
    };
    for (const BrokenCase& test : cases) {
        SCOPED_TRACE(test.Name);
        std::filesystem::path file = Write(test.Text);
        // A new scene for each case, so that the check for emptiness speaks of this file alone.
        engine::Scene target("Test", -1, 1001);
        try {
            sf::SceneFile::Load(target, file, registry, FixtureContent());
            // Reached only when the load returns normally. It records the failure without ending
            // the loop, so the other cases still run.
            ADD_FAILURE() << "no error";
        } catch (const sf::SceneFileError& error) {
            EXPECT_EQ(error.File(), file.string());
            // Compared whole, because a pointer that is merely close would send the reader to the
            // wrong place in the file.
            EXPECT_EQ(error.Path(), test.Path);
            EXPECT_NE(error.Detail().find(test.Detail), std::string::npos) << error.what();
            // The text of the exception begins its report with file and path, so a log line made
            // from it is enough to find the fault.
            EXPECT_NE(std::string(error.what()).find(file.string() + ": " + test.Path), std::string::npos);
        }
        // This matters most for faults found late. A missing reference shows only after all
        // objects have been built, and even then none of them may stay in the scene.
        EXPECT_TRUE(target.Objects().empty()) << "a broken file adds nothing";
    }
}

TEST_F(SceneFileTest, ObjectsMayNestUpToTheDepthLimit) {
    const int limit = sf::SceneFile::MaxObjectDepth;
    // Exactly the limit must load. Together with the case of one level more above, this pins the
    // limit from both sides.
    Load(NestedObjects(limit));
    ASSERT_EQ(scene->Objects().size(), static_cast<size_t>(limit));
    // In a chain the list order equals the depth, so with a limit of 64 the object at index 63
    // must hang under the one at index 62.
    EXPECT_EQ(Object(limit - 1).transform().Parent(), &Object(limit - 2).transform());
}

TEST_F(SceneFileTest, FaultsInsideAnAssetFileNameThatFile) {
    // Name is the faulty file here.
    const BrokenCase cases[] = {
        {"BadSettings.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_config": "config/BadSettings"}]}]})",
         "/Speed", ""},
        {"BadTable.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_data": "config/BadTable"}]}]})",
         "/Rows/1/Area", "\"Stone\" is not a value of the enumeration"},
        {"Loop.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_config": "config/Loop"}]}]})",
         "/Defaults", "\"config/Loop\" refers back to itself"},
    };
    // The scene text is well formed in each case and the fault lies in the asset it names. The
    // error must therefore carry the asset's file and a path counted from that asset's own root,
    // such as /Rows/1/Area, with nothing of the scene's /objects/0. Loop names itself in its
    // Defaults, which would load without end if the reader did not notice it.
    for (const BrokenCase& test : cases) {
        SCOPED_TRACE(test.Name);
        engine::Scene target("Test", -1, 1002);
        try {
            sf::SceneFile::Load(target, Write(test.Text), registry, FixtureContent());
            ADD_FAILURE() << "no error";
        } catch (const sf::SceneFileError& error) {
            // Only the end is compared, since the folder in front depends on where the content
            // lies on this machine.
            EXPECT_TRUE(error.File().ends_with(test.Name)) << error.what();
            EXPECT_EQ(error.Path(), test.Path);
            EXPECT_NE(error.Detail().find(test.Detail), std::string::npos) << error.what();
        }
    }
}

} // namespace
