// The town started from a valid save far larger than any real one: one dictionary of 40,000
// construction levels (about 0.8 MB, under the save's size limit). It opens with every value back and
// is saved unchanged. One of 100,000 (2 MB) is past the limit: kept aside unread, a new town starts.
// How long such starts take is measured in bench/json.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/level/SavedTown.h"

namespace leveltest {
namespace {

constexpr int Constructions = 40000;
constexpr int PastTheLimit = 100000;

} // namespace

TEST_F(LevelTest, ASaveOfFortyThousandLevelsOpensTheTownAndIsSavedUnchanged) {
    const std::string saved = SavedTown(Constructions);
    WriteSave(saved);
    OpenTown();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    EXPECT_EQ(Resolve<CoinsController>().Coins().Value(), 123456);
    const auto& plots = Resolve<ConstructionsManager>().Objects();
    ASSERT_FALSE(plots.empty());
    for (const auto& plot : plots) {
        EXPECT_EQ(plot->Level(), plot->ConstructionId() <= 6 ? 3 : 0) << plot->ConstructionId();
    }
    EXPECT_EQ(Level().ConstructionsProgress()->ConstructionsLevels.Count(), std::size_t{Constructions});
    LoseFocus();
    EXPECT_EQ(harness.SaveText(), saved);
}

TEST_F(LevelTest, ASaveOfAHundredThousandLevelsIsKeptAsideAndANewTownStarts) {
    const std::string saved = SavedTown(PastTheLimit);
    ASSERT_GT(saved.size(), Marrowick::Stonequay::SaveSystem::SaveLoadManager::MaxFileBytes);
    WriteSave(saved);
    OpenTown();
    EXPECT_NE(Resolve<CoinsController>().Coins().Value(), 123456);
    EXPECT_LT(Level().ConstructionsProgress()->ConstructionsLevels.Count(), std::size_t{100});
    std::ifstream aside(harness.SavePath().string() + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), saved);
}

} // namespace leveltest
