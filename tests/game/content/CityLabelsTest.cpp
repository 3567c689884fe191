// The town's labels hold their longest texts on one line: measured with the font the game draws
// with, at the reference resolution (where a canvas unit is a pixel).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/draw/TextCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/ConfigFile.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "tests/game/content/CityTown.h"

namespace towntest {
namespace {

class CityLabelsTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(engine::draw::TextCache::DefaultFontPath) || TTF_Init() != 0) {
            GTEST_SKIP() << "no font to measure with";
        }
        ASSERT_TRUE(town.Open()) << harness.LogText();
        harness.Frames(1);
    }
    void TearDown() override {
        for (TTF_Font* font : _fonts) {
            TTF_CloseFont(font);
        }
        if (TTF_WasInit() != 0) {
            TTF_Quit();
        }
    }
    // Whether `text` fits on one line of the label at `path`, as the label's font size draws it.
    ::testing::AssertionResult Fits(const std::string& path, const std::string& text) {
        engine::GameObject* object = harness.Find(path);
        if (object == nullptr) {
            return ::testing::AssertionFailure() << "no " << path;
        }
        const auto* label = object->GetComponent<engine::ui::Text>();
        TTF_Font* font = TTF_OpenFont(engine::draw::TextCache::DefaultFontPath, label->FontSize());
        if (font == nullptr) {
            return ::testing::AssertionFailure() << "the font did not open";
        }
        _fonts.push_back(font);
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(font, text.c_str(), &width, &height);
        const float room = object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Width;
        if (static_cast<float>(width) > room) {
            return ::testing::AssertionFailure()
                   << "\"" << text << "\" is " << width << " wide in " << room << " at " << path;
        }
        return ::testing::AssertionSuccess();
    }

    CityTown town{harness};
    std::vector<TTF_Font*> _fonts;
};

// Every quest's title and its count at the end ("1000000 / 1000000" for the largest target).
TEST_F(CityLabelsTest, EveryQuestAndItsCountFitTheirLines) {
    const auto quests =
        ConfigFile::Load<QuestsData>(testsupport::SourcePath("content/config/QuestsData.json"));
    ASSERT_NE(quests, nullptr);
    ASSERT_FALSE(quests->Quests.empty());
    for (const QuestEntry& quest : quests->Quests) {
        const std::string count = std::to_string(quest.Value) + " / " + std::to_string(quest.Value);
        for (const std::string slot : {"HUD/Quests/Quest1", "HUD/Quests/Quest2"}) {
            EXPECT_TRUE(Fits(slot + "/Text", quest.Quest));
            EXPECT_TRUE(Fits(slot + "/Count", count));
        }
    }
}

// Each factory's name on its panel, open and folded.
TEST_F(CityLabelsTest, TheFactoryNamesFitTheirPanels) {
    for (const std::string area : {"Wood", "Rock", "Metal"}) {
        const std::string panel = "WorldCanvas/FactoryPanels/" + area + "Panel/Root";
        for (const std::string label : {"/Active/Title", "/Inactive/ShowButton/Label"}) {
            const engine::GameObject* object = harness.Find(panel + label);
            ASSERT_NE(object, nullptr) << panel + label;
            EXPECT_TRUE(Fits(panel + label, object->GetComponent<engine::ui::Text>()->GetText()));
        }
    }
}

} // namespace
} // namespace towntest
