// Building stages, billboards, the buildings data check and the saturating multiply.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConfigFile.h"
#include "game/Scripts/Core/Building.h"
#include "game/Scripts/Utils/SaturatingMath.h"
#include "tests/game/constructions/TownFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Tests Building on its own, with objects made in code instead of a scene. The frame loop is reset
// before and after each test because no harness does it here.
class BuildingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FrameLoop::Reset(); }
    void TearDown() override { engine::FrameLoop::Reset(); }

    // Builds a house whose stages are children named A, B, C and so on, in level order: Make(4)
    // gives A to D. Names stay single letters up to 26 stages, which Shown relies on.
    Building& Make(int stages) {
        engine::GameObject& object = engine::GameObject::Create("House");
        Building& building = object.AddComponent<Building>();
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < stages; ++i) {
            engine::GameObject& stage =
                engine::GameObject::Create(std::string(1, static_cast<char>('A' + i)));
            stage.transform().SetParent(&object.transform(), false);
            list.emplace_back(&stage);
        }
        building.SetStages(std::move(list));
        return building;
    }
    // Joins the names of the stages that are switched on. With one-letter names the length is the
    // number of visible stages, so "AC" would mean that two show at once.
    static std::string Shown(const Building& building) {
        std::string shown;
        for (const auto& stage : building.Stages()) {
            shown += stage->ActiveSelf() ? stage->Name() : "";
        }
        return shown;
    }
    engine::ScopedLogCapture log;
};

TEST_F(BuildingTest, ShowBuildingShowsOneStageAndAStageBeyondTheModelShowsTheLastWithAWarning) {
    Building& building = Make(4);
    struct Case {
        int32_t Level;
        const char* Shown;
        bool Warned;
    };
    // Levels count from 1, so level 4 is the fourth stage, D. Level 7 is held to the last stage
    // and level 0 to the first, both with a warning. The cases share one building, so each also
    // checks that the stage shown before is switched off.
    const Case cases[] = {{1, "A", false}, {4, "D", false}, {2, "B", false}, {7, "D", true}, {0, "A", true}};
    for (const Case& c : cases) {
        // The log keeps the warnings of earlier cases, so only a rise in the count belongs to this
        // one.
        const int warnings = log->Count(engine::LogLevel::Warning);
        building.ShowBuilding(c.Level);
        EXPECT_EQ(Shown(building), c.Shown) << c.Level;
        EXPECT_EQ(log->Count(engine::LogLevel::Warning) > warnings, c.Warned) << c.Level;
    }
    building.Hide();
    EXPECT_EQ(Shown(building), "");
}

// With an empty stage list none of the three calls may reach for a stage, and at least one must
// warn.
TEST_F(BuildingTest, ABuildingWithoutStagesShowsNothing) {
    Building& building = Make(0);
    building.Hide();
    building.ShowRandom();
    building.ShowBuilding(1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "has no stages"));
}

TEST_F(BuildingTest, ShowRandomShowsExactlyOneStage) {
    Building& building = Make(3);
    // Repeated draws also cover the change from one random stage to another, where the old stage
    // must go off.
    for (int i = 0; i < 10; ++i) {
        building.ShowRandom();
        EXPECT_EQ(Shown(building).size(), 1u);
    }
}

class BillboardTest : public testsupport::SceneTest {
protected:
    void SetUp() override { TownInstaller::Config() = TownConfig::Simple(); }
    TownFixture town{harness};
};

TEST_F(BillboardTest, ABillboardFacesAlongTheCameraLineAndKeepsItsTurnOnceTheCameraIsGone) {
    ASSERT_TRUE(town.Open());
    town.Frames(1);
    engine::Transform& sign = harness.Find("Plots/A/Sign")->transform();
    engine::GameObject& camera = *harness.Find("Main Camera");
    // This points from the camera to the sign, so the sign's forward side faces away from the
    // camera. With the camera at (0,0,0) and the sign at (0,0,10) it is (0,0,1).
    const engine::Vector3 along = engine::Normalize(sign.Position() - camera.transform().Position());
    EXPECT_NEAR(engine::Distance(sign.Forward(), along), 0.0f, 1e-4f);

    // Copied before the camera goes, so it can be compared after the sign has run without one.
    const engine::Quaternion kept = sign.Rotation();
    engine::Destroy(camera);
    town.Frames(1);
    town.Frames(1);
    EXPECT_EQ(sign.Rotation(), kept);
}

TEST(BuildingsDataTest, MissingRowsAreNamedWhenTheConfigurationLoads) {
    testsupport::TempDir dir;
    std::string rows;
    for (const char* area : {"Wood", "Metal", "Rock"}) {
        for (int level = 1; level <= 4; ++level) {
            // Leaves out one of the 12 rows. The same 11 rows go into both tables, so each table
            // misses Rock level 3.
            if (std::string(area) == "Rock" && level == 3) {
                continue;
            }
            // The comma goes before every row but the first, since JSON allows none after the
            // last.
            rows += std::string(rows.empty() ? "" : ",") + R"({"AreaUnlocked":")" + area +
                    R"(","BuildingLevel":)" + std::to_string(level) + "}";
        }
    }
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before it is loaded below.
    std::ofstream(dir.Path() / "b.json")
        << R"({"NewBuildings":{"Entries":[)" << rows << R"(]},"Repairing":{"Entries":[)" << rows << "]}}";
    engine::ScopedLogCapture log;
    auto data = ConfigFile::Load<BuildingsData>(dir.Path() / "b.json");
    EXPECT_EQ(data->MissingRows(),
              (std::vector<std::string>{"NewBuildings: Rock level 3", "Repairing: Rock level 3"}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error, "[BuildingsData] Missing row NewBuildings: Rock level 3"));

    const BuildingsData empty;
    // Two tables of three areas with four levels each make 24 rows.
    EXPECT_EQ(empty.MissingRows().size(), 24u);
}

TEST(BuildingsDataTest, TheAuthoredTownHasEveryRow) {
    engine::ScopedLogCapture log;
    auto data = ConfigFile::Load<BuildingsData>(testsupport::SourcePath("content/config/BuildingsData.json"));
    EXPECT_TRUE(data->MissingRows().empty());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST(SaturatingMultiplyTest, ProductsPastTheLimitsStayAtTheLimitOfTheirSign) {
    constexpr int64_t Max = SaturatingMath::Max;
    constexpr int64_t Min = SaturatingMath::Min;
    struct Case {
        int64_t A, B, Product;
    };
    // The last row of cases sits at the edge: 2^62 x 2 is one more than the largest int64, and
    // 3037000500 squared is 9223372037000250000, only just past it. Min x -1 also has no int64
    // result, so it stops at Max.
    const Case cases[] = {
        {2, 3, 6},           {-4, 5, -20},           {0, Max, 0},
        {Max, 1, Max},       {Max, 2, Max},          {Max, -2, Min},
        {Min, -1, Max},      {Min, 2, Min},          {-3, -3, 9},
        {1LL << 62, 2, Max}, {-(1LL << 62), 2, Min}, {3037000500LL, 3037000500LL, Max},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingMath::Multiply(c.A, c.B), c.Product) << c.A << " x " << c.B;
    }
}

} // namespace
