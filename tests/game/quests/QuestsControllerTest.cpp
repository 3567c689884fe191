/*
 * Drives the quest panel with progress signals and checks what it shows, pays, logs, plays and
 * stores. A signal changes the amount kept for its quest type; the panel compares that amount with
 * the targets of the quests in its two slots, pays the finished ones, refills the slots and moves
 * on to the next milestone or chapter. A chapter's quests are split evenly over three milestones,
 * rounding down, so 9 quests give 3 each and 7 give 2. Tables and saved state have to be changed
 * before the panel starts, since its first frame already places quests and may pay them.
 */
#include <string>
#include <vector>

#include "tests/game/quests/QuestPanelFixture.h"

namespace questtest {
namespace {

using QT = QuestType;

// Chapter 1 walks every kind of quest through its three milestones (coins, modernization, coins);
// chapter 2 has one quest per milestone and no milestone rows; chapter 3 has no quests.
class QuestJourneyTest : public QuestPanelTest {
protected:
    // The nine rows fall into milestones by their order: 1 to 3, 4 to 6 and 7 to 9. Moving a row
    // therefore changes which milestone offers it, and with it the expected panel texts. The base
    // SetUp comes first because the tables filled here are its own.
    void SetUp() override {
        QuestPanelTest::SetUp();
        quests->Quests = {
            Quest(1, "Build 2", 2, 10, QT::CompleteBuilding, 1),
            Quest(1, "Earn 100", 100, 20, QT::EarnMoney, 2),
            Quest(1, "Build 1", 1, 30, QT::CompleteBuilding, 3),
            Quest(1, "Build 3", 3, 10, QT::CompleteBuilding, 4),
            Quest(1, "Earn 20", 20, 10, QT::EarnMoney, 5),
            Quest(1, "Wood 6", 6, 10, QT::UpgradeFactoryWood, 6),
            Quest(1, "Rock 3", 3, 10, QT::UpgradeFactoryRock, 7),
            Quest(1, "Metal 2", 2, 10, QT::UpgradeFactoryMetal, 8),
            Quest(1, "All", 1, 10, QT::UpgradeAllFactories, 9),
        };
        // Adds chapter 2's three quests with indexes 20, 21 and 22, a target of 1 and a reward of
        // 10 each.
        for (const QuestEntry& row : Buildings(2, 3, 20)) {
            quests->Quests.push_back(row);
        }
        // A row holds chapter, milestone, coins and whether the reward is a modernization. The 500
        // in the second row is there to show that a modernization leaves the coins alone.
        milestones->Milestones = {{1, 1, 100, false}, {1, 2, 500, true}, {1, 3, 300, false}};
    }
};

TEST_F(QuestJourneyTest, ANewGameRunsThroughBothChapters) {
    Open();
    // Panel() puts the whole panel on one line: chapter and its bar, milestone with completed and
    // total quests, then the two slots with text, count and bar. An empty slot reads "-".
    EXPECT_EQ(Panel(), "Chapter 1/3 0.00 | M1 0 / 3 | Build 2 0 / 2 0.00 | Earn 100 0 / 100 0.00");

    Signal(QT::CompleteBuilding);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.00 | M1 0 / 3 | Build 2 1 / 2 0.50 | Earn 100 0 / 100 0.00");
    EXPECT_EQ(Coins(), 0);

    // Completing slot 1's quest pays it and puts the third quest into slot 1.
    Signal(QT::CompleteBuilding);
    // The 2 buildings are spent on the quest (2 - 2 = 0), so "Build 1" starts at 0 instead of
    // completing at once. Slot 2 keeps its quest, and the chapter bar shows 1 of 9, or 0.11.
    EXPECT_EQ(Panel(), "Chapter 1/3 0.11 | M1 1 / 3 | Build 1 0 / 1 0.00 | Earn 100 0 / 100 0.00");
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Quest completed: Build 2, reward: 10"});
    EXPECT_EQ(Events(), std::vector<std::string>{QuestEvent(1)});
    EXPECT_EQ(QuestSounds(), 1);
    EXPECT_EQ(Vibrations(), 1u);
    EXPECT_EQ(engine::services::Haptics::Requests()[0].Kind, engine::services::HapticKind::MediumImpact);
    EXPECT_TRUE(saved->CompletedQuests.Contains(1));

    // 90 + 25 completes the 100 and leaves 15 for the next earning quest.
    Signal(QT::EarnMoney, 90.0f);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.11 | M1 1 / 3 | Build 1 0 / 1 0.00 | Earn 100 90 / 100 0.90");
    Signal(QT::EarnMoney, 25.0f);
    // The milestone's third quest already sits in slot 1, so nothing is left for slot 2. Quests of
    // the next milestone do not move up early.
    EXPECT_EQ(Panel(), "Chapter 1/3 0.22 | M1 2 / 3 | Build 1 0 / 1 0.00 | -");
    EXPECT_EQ(ProgressOf(QT::EarnMoney), 15.0f);

    // The milestone's last quest: its reward, the milestone's coins, and milestone 2 opens.
    log->Clear();
    Signal(QT::CompleteBuilding);
    // 10 + 20 + 30 for the three quests and 100 for the milestone.
    EXPECT_EQ(Coins(), 160);
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"Quest completed: Build 1, reward: 30", "Milestone 1 reward: 100"}));
    // The 15 left over from earning count for the new quest as soon as it is placed: 15 / 20 is
    // 0.75.
    EXPECT_EQ(Panel(), "Chapter 1/3 0.33 | M2 0 / 3 | Build 3 0 / 3 0.00 | Earn 20 15 / 20 0.75");
    EXPECT_EQ(panel->CurrentMilestone(), 2);

    Signal(QT::EarnMoney, 5.0f);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.44 | M2 1 / 3 | Build 3 0 / 3 0.00 | Wood 6 0 / 6 0.00");
    // A factory-level signal sets the progress to the factory's level, whatever it carries.
    Factories().CurrentLevels->Set(FactoryType::Wood, 4);
    // Stored levels start at 0 and the quests count from 1, so a stored 4 becomes 5 and the bar
    // shows 5 / 6. The 100 carried by the signal has no effect.
    Signal(QT::UpgradeFactoryWood, 100.0f);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.44 | M2 1 / 3 | Build 3 0 / 3 0.00 | Wood 6 5 / 6 0.83");
    Factories().CurrentLevels->Set(FactoryType::Wood, 5);
    Signal(QT::UpgradeFactoryWood);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.56 | M2 2 / 3 | Build 3 0 / 3 0.00 | -");
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryWood), 6.0f); // the level, not 0
    // 160 plus 10 for "Earn 20" and 10 for "Wood 6".
    EXPECT_EQ(Coins(), 180);

    // A modernization milestone raises the building level cap and pays no coins.
    log->Clear();
    for (int i = 0; i < 3; ++i) {
        Signal(QT::CompleteBuilding);
    }
    EXPECT_EQ(Progression().MaxLevel(), 2);
    // 180 plus the quest's 10. The 500 in the milestone row is not paid.
    EXPECT_EQ(Coins(), 190);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Quest completed: Build 3, reward: 10",
                                                     "Milestone 2 reward: modernization"}));
    EXPECT_EQ(Panel(), "Chapter 1/3 0.67 | M3 0 / 3 | Rock 3 0 / 3 0.00 | Metal 2 0 / 2 0.00");

    Factories().CurrentLevels->Set(FactoryType::Rock, 6);
    Signal(QT::UpgradeFactoryRock);
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryRock), 7.0f);
    // Metal stays in slot 2 and the last quest of the milestone takes the place of Rock, so the
    // slots need not follow the order of the rows.
    EXPECT_EQ(Panel(), "Chapter 1/3 0.78 | M3 1 / 3 | All 0 / 1 0.00 | Metal 2 0 / 2 0.00");
    // All three at 100 or more sends this kind instead: the three level entries stay as they were.
    Signal(QT::UpgradeAllFactories);
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryWood), 6.0f);
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryRock), 7.0f);
    // No signal for Metal has come yet, and the helper answers -1 for it. The signal for all
    // factories must not create the entry.
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryMetal), -1.0f);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.89 | M3 2 / 3 | - | Metal 2 0 / 2 0.00");

    // The chapter's last quest: the milestone's coins, the chapter logged, chapter 2 at milestone 1.
    log->Clear();
    Factories().CurrentLevels->Set(FactoryType::Metal, 1);
    Signal(QT::UpgradeFactoryMetal);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Quest completed: Metal 2, reward: 10",
                                                     "Milestone 3 reward: 300", "Chapter 1 completed!"}));
    // 190, then 10 each for Rock, All and Metal, then the milestone's 300.
    EXPECT_EQ(Coins(), 520);
    EXPECT_EQ(Panel(), "Chapter 2/3 0.00 | M1 0 / 1 | C2.1 0 / 1 0.00 | -");
    EXPECT_EQ(panel->CurrentChapter(), 2);
    EXPECT_EQ(panel->CurrentMilestone(), 1);

    // Milestones without a row end silently; after the last chapter with quests nothing is offered.
    const int soundsBefore = QuestSounds();
    log->Clear();
    // Each signal ends a milestone here, because three quests over three milestones leave one in
    // each. Without milestone rows only the quests themselves are heard, hence three more sounds
    // and not six.
    for (int i = 0; i < 3; ++i) {
        Signal(QT::CompleteBuilding);
    }
    EXPECT_EQ(QuestSounds(), soundsBefore + 3);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{
                               "Quest completed: C2.1, reward: 10", "Quest completed: C2.2, reward: 10",
                               "Quest completed: C2.3, reward: 10", "Chapter 2 completed!"}));
    EXPECT_EQ(Coins(), 550);
    // The position moves past the last quest, to chapter 3 and milestone 4, while the title and
    // the milestone keep the texts of chapter 2. Read the position from the panel's properties
    // here, not from its texts.
    EXPECT_EQ(panel->CurrentChapter(), 3);
    EXPECT_EQ(panel->CurrentMilestone(), 4);
    EXPECT_EQ(Panel(), "Chapter 2/3 0.00 | M3 1 / 1 | - | -");
    EXPECT_EQ(FillOf("Quest1/Bar"), 0.0f);
    EXPECT_EQ(TextOf("Quest1/Count"), "");

    // Twelve quests and the three milestone rows, each heard and felt once.
    EXPECT_EQ(QuestSounds(), 15);
    EXPECT_EQ(Vibrations(), 15u);
    std::vector<std::string> expected;
    // Order of completion, not of the rows: 5 and 6 were done before 4, and 9 before 8. An event
    // is sent the moment its quest completes.
    for (int index : {1, 2, 3, 5, 6, 4, 7, 9, 8, 20, 21, 22}) {
        expected.push_back(QuestEvent(index));
    }
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(saved->CompletedQuests.Count(), 12u);
}

// Each change of the coins records how many lines, sounds and vibrations there have been so far,
// which reveals the order of the steps inside one reward.
TEST_F(QuestJourneyTest, RewardsChangeCoinsBetweenTheLogAndTheFeedback) {
    Open();
    std::vector<std::string> seen;
    auto watch = container.Resolve<CoinsController>().Coins().Subscribe([&](int64_t coins) {
        seen.push_back(fmt::format("{0}: {1} lines, {2} sounds, {3} vibrations", coins, InfoLines().size(),
                                   QuestSounds(), Vibrations()));
    });
    // Drops anything recorded by subscribing itself, so that only the rewards below are compared.
    seen.clear();
    Signal(QT::CompleteBuilding, 2.0f);
    Signal(QT::EarnMoney, 100.0f);
    // This signal pays twice. At 60 coins the third quest's line is logged but its sound is still
    // to come (2 sounds); at 160 both that sound and the milestone's have played (4 sounds) and
    // the milestone's line is the fourth.
    Signal(QT::CompleteBuilding);
    // A quest: log, coins, sound, vibration. A milestone: sound, vibration, log, coins.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "10: 1 lines, 0 sounds, 0 vibrations", "30: 2 lines, 1 sounds, 1 vibrations",
                        "60: 3 lines, 2 sounds, 2 vibrations", "160: 4 lines, 4 sounds, 4 vibrations"}));
}

// Compose and Restore are called apart from Frame to leave a gap in which the panel already
// receives signals but has not placed a quest.
TEST_F(QuestJourneyTest, SignalsBeforeTheStartOnlyCountAndNoneReachADestroyedPanel) {
    Compose();
    Restore();
    Signal(QT::CompleteBuilding);
    Signal(QT::CompleteBuilding);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{});

    // The first quest is complete when it is placed: paid at once, and the next two fill the slots.
    Frame();
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Events(), std::vector<std::string>{QuestEvent(1)});
    // "Build 2" completes while slot 1 is being filled, before slot 2 has anything, so "Earn 100"
    // lands in slot 1 and "Build 1" in slot 2. In a game played from the start they stand the
    // other way round.
    EXPECT_EQ(Panel(), "Chapter 1/3 0.11 | M1 1 / 3 | Earn 100 0 / 100 0.00 | Build 1 0 / 1 0.00");

    engine::Destroy(*root);
    Frame();
    // "Build 1" is on offer and needs one building, so a panel that still listened would pay 30
    // and bring the coins to 40.
    Signal(QT::CompleteBuilding);
    EXPECT_EQ(Coins(), 10);
}

// The quests on offer are all about buildings and none of the signals in the table is, so nothing
// completes and takes away from the amounts checked.
TEST_F(QuestPanelTest, ProgressIsCountedPerType) {
    quests->Quests = Buildings(1, 3, 1);
    Open();
    Factories().CurrentLevels->Set(FactoryType::Rock, 6);   // level 7
    Factories().CurrentLevels->Set(FactoryType::Metal, 19); // level 20
    struct Case {
        QuestType Type;
        float Value;
        float Expected;
    };
    // The rows run in order on one table, so later rows build on earlier ones: 10 and 2.5 make
    // 12.5, while Rock stays at 7 whatever is sent. Wood's level was not set, so it counts as
    // level 1.
    const Case cases[] = {
        {QT::EarnMoney, 10.0f, 10.0f},          {QT::EarnMoney, 2.5f, 12.5f},
        {QT::UnlockFactory, 2.0f, 2.0f},        {QT::UnlockFactory, 3.0f, 5.0f},
        {QT::IncreaseTrucksSpeed, 1.0f, 1.0f},  {QT::AddConstruction, 1.0f, 1.0f},
        {QT::UpgradeFactoryRock, 1.0f, 7.0f},   {QT::UpgradeFactoryRock, 5.0f, 7.0f},
        {QT::UpgradeFactoryWood, 100.0f, 1.0f}, {QT::UpgradeFactoryMetal, 0.0f, 20.0f},
        {QT::UpgradeAllFactories, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Signal(c.Type, c.Value);
        EXPECT_EQ(ProgressOf(c.Type), c.Expected) << ToString(c.Type) << " " << c.Value;
    }
    // A float holds about seven digits: above 2^28 an earning of 10 adds nothing.
    Signal(QT::EarnMoney, 268435456.0f - 12.5f);
    // From 2^28 on, neighbouring floats are 32 apart, so adding 10 rounds back to the same number.
    // The signal before it lands exactly on 2^28: its value rounds to 2^28 - 16, and adding 12.5
    // rounds up to 2^28.
    Signal(QT::EarnMoney, 10.0f);
    EXPECT_EQ(ProgressOf(QT::EarnMoney), 268435456.0f);
    // The panel shares the table it was given.
    EXPECT_EQ(panel->ProgressByType, saved->Progress);
}

TEST_F(QuestPanelTest, ATableTakenAwayIsStartedAgainWithAWarning) {
    quests->Quests = Buildings(1, 3, 1);
    Open();
    // Simulates losing the table while the panel is running. The next signal must make a new one,
    // warn once and still count, so the first quest completes and pays its 10.
    panel->ProgressByType = nullptr;
    Signal(QT::CompleteBuilding);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    ASSERT_NE(panel->ProgressByType, nullptr);
    EXPECT_EQ(Coins(), 10);
}

TEST_F(QuestPanelTest, QuestsThatAreDoneWhenPlacedArePaidOnceEach) {
    quests->Quests = {
        Quest(1, "Wood 5", 5, 100, QT::UpgradeFactoryWood, 1),
        Quest(1, "Wood 10", 10, 200, QT::UpgradeFactoryWood, 2),
        Quest(1, "Build", 1, 10, QT::CompleteBuilding, 3),
    };
    // Six more rows bring the chapter to nine quests, so all three rows above belong to milestone
    // 1.
    for (const QuestEntry& row : Buildings(1, 6, 10)) {
        quests->Quests.push_back(row);
    }
    // Level 12 is enough for both Wood quests. A level is not spent when a quest completes, so the
    // same 12 finishes "Wood 5" and then "Wood 10", and still reads 12 at the end.
    saved->Progress->Set(QT::UpgradeFactoryWood, 12.0f);
    Compose();
    Factories().CurrentLevels->Set(FactoryType::Wood, 11); // level 12
    Restore();
    Frame();
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Events(), (std::vector<std::string>{QuestEvent(1), QuestEvent(2)}));
    EXPECT_EQ(QuestSounds(), 2);
    EXPECT_EQ(Panel(), "Chapter 1/3 0.22 | M1 2 / 3 | Build 0 / 1 0.00 | -");
    EXPECT_EQ(ProgressOf(QT::UpgradeFactoryWood), 12.0f);
}

// 7 / 3 rounds down to 2 quests per milestone, so the chapter ends after six. The chapter bar
// still divides by seven, which gives 5 / 7 or 0.71 after five quests.
TEST_F(QuestPanelTest, ASevenQuestChapterOffersSixAndMovesOn) {
    quests->Quests = Buildings(1, 7, 1);
    for (const QuestEntry& row : Buildings(2, 3, 10)) {
        quests->Quests.push_back(row);
    }
    Open();
    EXPECT_EQ(Panel(), "Chapter 1/3 0.00 | M1 0 / 2 | C1.1 0 / 1 0.00 | C1.2 0 / 1 0.00");
    // Both slots want one building, yet a signal finishes only one quest: the first to complete
    // spends the building and leaves 0 for the other.
    for (int i = 0; i < 5; ++i) {
        Signal(QT::CompleteBuilding);
    }
    EXPECT_EQ(Panel(), "Chapter 1/3 0.71 | M3 1 / 2 | - | C1.6 0 / 1 0.00");
    Signal(QT::CompleteBuilding);
    EXPECT_EQ(Panel(), "Chapter 2/3 0.00 | M1 0 / 1 | C2.1 0 / 1 0.00 | -");
    EXPECT_FALSE(saved->CompletedQuests.Contains(7)); // never offered
    EXPECT_TRUE(log->Contains("Chapter 1 completed!"));
}

// 2 / 3 rounds down to no quests per milestone. Both slots stay empty, so no quest can complete
// and end the milestone, and its 100 coins are not paid; the signals are still counted.
TEST_F(QuestPanelTest, AMilestoneWithoutQuestsNeverCompletes) {
    quests->Quests = Buildings(1, 2, 1);
    milestones->Milestones = {{1, 1, 100, false}};
    Open();
    for (int i = 0; i < 5; ++i) {
        Signal(QT::CompleteBuilding);
    }
    EXPECT_EQ(Panel(), "Chapter 1/3 0.00 | M1 0 / 0 | - | -");
    EXPECT_EQ(panel->CurrentMilestone(), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(ProgressOf(QT::CompleteBuilding), 5.0f);
}

TEST_F(QuestPanelTest, BarsShowProgressClampedToTheTarget) {
    quests->Quests = {
        Quest(1, "Earn 4", 4, 10, QT::EarnMoney, 1),
        Quest(1, "Zero", 0, 10, QT::CompleteBuilding, 2),
        Quest(1, "Other", 1, 10, QT::AddConstruction, 3),
    };
    // Makes nine quests, so that the three above share milestone 1. With three alone each would
    // get a milestone of its own and slot 2 would be empty.
    for (const QuestEntry& row : Buildings(1, 6, 10)) {
        quests->Quests.push_back(row);
    }
    // Only a negative amount keeps a target of 0 from completing; its bar stays empty, never 0/0.
    saved->Progress->Set(QT::CompleteBuilding, -1.0f);
    Open();
    EXPECT_EQ(Panel(), "Chapter 1/3 0.00 | M1 0 / 3 | Earn 4 0 / 4 0.00 | Zero 0 / 0 0.00");
    Signal(QT::EarnMoney, 2.7f);
    // The bar uses the exact amount, 2.7 / 4, while the count below drops the fraction and shows
    // 2.
    EXPECT_FLOAT_EQ(FillOf("Quest1/Bar"), 0.675f);
    EXPECT_EQ(TextOf("Quest1/Count"), "2 / 4");
    EXPECT_EQ(FillOf("Quest2/Bar"), 0.0f);
    EXPECT_EQ(TextOf("Quest2/Count"), "0 / 0");
}

// A save in the middle of chapter 2's second milestone, whose first quest is done.
class QuestRestoreTest : public QuestPanelTest {
protected:
    void SetUp() override {
        QuestPanelTest::SetUp();
        quests->Quests = Buildings(1, 3, 1);
        for (const QuestEntry& row : Buildings(2, 9, 20)) {
            quests->Quests.push_back(row);
        }
        // Position 7 is the fifth quest of chapter 2, after three rows of chapter 1 and four of
        // chapter 2. It keeps index 24, which the saved state and the expected events refer to.
        quests->Quests[7] = Quest(2, "Earn 40", 40, 50, QT::EarnMoney, 24);
        milestones->Milestones = {{2, 2, 1000, false}};
        saved->CurrentChapter = 2;
        saved->CurrentMilestone = 2;
        // All of chapter 1, milestone 1 of chapter 2 (20 to 22) and the first quest of milestone 2
        // (23). Quests 24 and 25 are left to do.
        for (int index : {1, 2, 3, 20, 21, 22, 23}) {
            saved->CompletedQuests.Add(index);
        }
        // Half a building, to show that a fraction survives the restore and is added to later.
        saved->Progress->Set(QT::CompleteBuilding, 0.5f);
    }
};

TEST_F(QuestRestoreTest, ResumesTheSavedMilestoneWithoutRepeatingCompletedQuests) {
    Open();
    // Four of nine quests are done, so the bar shows 0.44. The half building fills half of C2.6's
    // bar, while its count drops the fraction.
    EXPECT_EQ(Panel(), "Chapter 2/3 0.44 | M2 1 / 3 | Earn 40 0 / 40 0.00 | C2.6 0 / 1 0.50");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{});
    EXPECT_EQ(QuestSounds(), 0);

    Signal(QT::EarnMoney, 40.0f);
    Signal(QT::CompleteBuilding, 0.5f);
    // 50 for "Earn 40", 10 for C2.6, which the second half building completes, and 1000 for the
    // milestone.
    EXPECT_EQ(Coins(), 1060);
    EXPECT_EQ(Events(), (std::vector<std::string>{QuestEvent(24), QuestEvent(25)}));
    EXPECT_EQ(Panel(), "Chapter 2/3 0.67 | M3 0 / 3 | C2.7 0 / 1 0.00 | C2.8 0 / 1 0.00");
}

TEST_F(QuestRestoreTest, SavedProgressCompletesAQuestAsItIsPlaced) {
    saved->Progress->Set(QT::EarnMoney, 50.0f);
    Open();
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Events(), std::vector<std::string>{QuestEvent(24)});
    // Saved earnings are spent like new ones: 50 - 40 leaves 10.
    EXPECT_EQ(ProgressOf(QT::EarnMoney), 10.0f);
    EXPECT_EQ(Panel(), "Chapter 2/3 0.56 | M2 2 / 3 | C2.6 0 / 1 0.50 | -");
}

// Covers a save whose quests are all done but whose milestone has not moved on. The milestone's
// 1000 is paid at the start, without events for quests finished earlier.
TEST_F(QuestRestoreTest, AMilestoneWhoseQuestsWereAllDoneEndsAtOnce) {
    saved->CompletedQuests.Add(24);
    saved->CompletedQuests.Add(25);
    Open();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Events(), std::vector<std::string>{});
    // Both slots show 0.50 because they read the same amount, the one kept for their shared type.
    EXPECT_EQ(Panel(), "Chapter 2/3 0.67 | M3 0 / 3 | C2.7 0 / 1 0.50 | C2.8 0 / 1 0.50");
}

// The first pair is the position in the save, the second the one the panel must open at. Warnings
// counts the corrected values, so a bad chapter together with a bad milestone gives 2.
struct SavedPosition {
    int32_t Chapter;
    int32_t Milestone;
    int32_t OpenedChapter;
    int32_t OpenedMilestone;
    int Warnings;
    const char* Panel;
};

class QuestRestoreClampTest : public QuestPanelTest, public ::testing::WithParamInterface<SavedPosition> {};

TEST_P(QuestRestoreClampTest, OpensANearbyMilestone) {
    const SavedPosition& c = GetParam();
    // Only chapter 1 has quests, which makes chapter 2 the position after the end of the game.
    quests->Quests = Buildings(1, 9, 1);
    saved->CurrentChapter = c.Chapter;
    saved->CurrentMilestone = c.Milestone;
    Open();
    EXPECT_EQ(panel->CurrentChapter(), c.OpenedChapter);
    EXPECT_EQ(panel->CurrentMilestone(), c.OpenedMilestone);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), c.Warnings);
    EXPECT_EQ(Panel(), c.Panel);
}

// Values below 1 open at 1 and a milestone of 7 opens at 3. Chapter 2 with milestone 4 is what
// finishing the game leaves behind, so it must be kept as it is and without a warning.
INSTANTIATE_TEST_SUITE_P(
    Saves, QuestRestoreClampTest,
    ::testing::Values(
        SavedPosition{1, 2, 1, 2, 0, "Chapter 1/3 0.33 | M2 0 / 3 | C1.4 0 / 1 0.00 | C1.5 0 / 1 0.00"},
        SavedPosition{0, 1, 1, 1, 1, "Chapter 1/3 0.00 | M1 0 / 3 | C1.1 0 / 1 0.00 | C1.2 0 / 1 0.00"},
        SavedPosition{1, 0, 1, 1, 1, "Chapter 1/3 0.00 | M1 0 / 3 | C1.1 0 / 1 0.00 | C1.2 0 / 1 0.00"},
        SavedPosition{1, 7, 1, 3, 1, "Chapter 1/3 0.67 | M3 0 / 3 | C1.7 0 / 1 0.00 | C1.8 0 / 1 0.00"},
        SavedPosition{-4, -1, 1, 1, 2, "Chapter 1/3 0.00 | M1 0 / 3 | C1.1 0 / 1 0.00 | C1.2 0 / 1 0.00"},
        // After the last chapter: nothing to clamp, nothing offered, an empty chapter bar.
        SavedPosition{2, 4, 2, 4, 0, "Chapter 0.00 | M1 - | M2 - | M3 - | - | -"}));

} // namespace
} // namespace questtest
