// The town started from a valid save far larger than any real one: one dictionary of 100,000
// construction levels (about 2 MB). It opens with every value back and is saved unchanged; how long
// such a start takes is measured in bench/json.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/level/SavedTown.h"

namespace leveltest {
namespace {

constexpr int Constructions = 100000;

} // namespace

TEST_F(LevelTest, ASaveOfAHundredThousandLevelsOpensTheTownAndIsSavedUnchanged) {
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

} // namespace leveltest
