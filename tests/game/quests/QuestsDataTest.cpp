/*
 * Writes small quest files into a temporary folder and loads them, to check that two quests cannot
 * share an index. TryLoad answers with null and one logged error, while Load throws.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/Scripts/Configs/ConfigFile.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "tests/support/TempDir.h"

namespace {

TEST(QuestsData, IndexesMustBeUnique) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "QuestsData.json";
    // Rows 0 and 2 clash although their chapters differ, so an index must be unique across the
    // whole file. The message has to name both rows.
    std::ofstream(file) << R"({"Quests": [
        {"Chapter": 1, "Quest": "a", "Value": 1, "Reward": 1, "Type": "EarnMoney", "Index": 5},
        {"Chapter": 1, "Quest": "b", "Value": 1, "Reward": 1, "Type": "EarnMoney", "Index": 6},
        {"Chapter": 2, "Quest": "c", "Value": 1, "Reward": 1, "Type": "EarnMoney", "Index": 5}]})";
    engine::ScopedLogCapture log;
    EXPECT_EQ(ConfigFile::TryLoad<QuestsData>(file), nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    const std::string& message = log->Entries()[0].Message;
    EXPECT_NE(
        message.find("QuestsData.json at $.Quests[2].Index: quest Index 5 is already used by $.Quests[0]"),
        std::string::npos)
        << message;

    // Two rows without an Index both read as 0.
    std::ofstream(file) << R"({"Quests": [{"Chapter": 1, "Quest": "a"}, {"Chapter": 1, "Quest": "b"}]})";
    EXPECT_THROW(ConfigFile::Load<QuestsData>(file), ConfigFileError);

    // Different indexes are enough for the file to load; these rows leave out the chapter and the
    // other values.
    std::ofstream(file) << R"({"Quests": [{"Quest": "a", "Index": 1}, {"Quest": "b", "Index": 2}]})";
    auto data = ConfigFile::Load<QuestsData>(file);
    ASSERT_EQ(data->Quests.size(), 2u);
    EXPECT_EQ(data->Quests[1].Index, 2);
}

} // namespace
