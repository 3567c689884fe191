/*
 * Replays the quests chapter by chapter, in table order, and collects a line of text for each one
 * the town cannot satisfy. Each chapter is cut into three equal milestones; running totals of what
 * the quests have demanded carry over from one chapter to the next and are compared with what the
 * plots, the shop and the areas can supply. The building level cap starts at 1 and rises only
 * after the quests of a modernization milestone, so the order of the loops matters. Faults never
 * stop the walk, so one run reports them all.
 */
#include "tests/game/content/BalanceWalk.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

namespace towntest {
namespace {

// Cap raises beyond this level add no room: 24 plots hold at most 24 x 4 = 96 buildings built or
// raised.
constexpr int32_t TopBuildingLevel = 4;
// UnlockFactory progress: 2 for the rock area, 3 for the metal area.
constexpr float UnlockProgress = 5.0f;

// Gives 0 for a null or empty ladder, so any positive level target then counts as past its end.
// Otherwise it trusts the last row to be the highest.
int32_t LastLevel(const FactoryUpgradeData* ladder) {
    return ladder == nullptr || ladder->Upgrade.empty() ? 0 : ladder->Upgrade.back().Level;
}

// Counts rows, not their values: three capacity rows mean three possible purchases.
int32_t Offered(const UpgradesData& upgrades, UpgradeType type) {
    return static_cast<int32_t>(std::count_if(upgrades.Upgrades.begin(), upgrades.Upgrades.end(),
                                              [type](const UpgradeEntry& row) { return row.Type == type; }));
}

} // namespace

std::vector<std::string> WalkQuests(const LevelTables& level) {
    std::vector<std::string> faults;
    const auto& ladders = *level.Ladders;
    // Has an entry for each factory case of the switch below, because at() throws on a type that
    // is absent. The same holds for the map of bought upgrades.
    const std::map<QuestType, int32_t> topLevel = {
        {QuestType::UpgradeFactoryWood, LastLevel(ladders.WoodConfig().get())},
        {QuestType::UpgradeFactoryRock, LastLevel(ladders.RockConfig().get())},
        {QuestType::UpgradeFactoryMetal, LastLevel(ladders.MetalConfig().get())},
    };
    const std::map<QuestType, UpgradeType> bought = {
        {QuestType::IncreaseTrucksCapacity, UpgradeType::TrucksCapacity},
        {QuestType::IncreaseTrucksSpeed, UpgradeType::TrucksSpeed},
        {QuestType::AddConstruction, UpgradeType::MoreConstructions},
    };
    // Totals by quest type, kept over the whole walk: two quests for 2 capacity upgrades each need
    // 4 in the shop by the second one.
    std::map<QuestType, float> used;
    // Shared by all chapters, so an index repeated in a later chapter is caught too.
    std::set<int32_t> indexes;
    int32_t cap = 1;
    for (int32_t chapter = 1; chapter <= level.Chapters; ++chapter) {
        std::vector<const QuestEntry*> quests;
        for (const QuestEntry& row : level.Quests->Quests) {
            if (row.Chapter == chapter) {
                quests.push_back(&row);
            }
        }
        // An uneven count is reported but still walked. The division below rounds down, so with 7
        // quests the groups hold 2 and the seventh is not examined; with none, the groups are
        // empty and nothing is read.
        if (quests.empty() || quests.size() % 3 != 0) {
            faults.push_back(
                fmt::format("chapter {0}: {1} quests, not a multiple of 3", chapter, quests.size()));
        }
        const size_t size = quests.size() / 3;
        for (int32_t milestone = 1; milestone <= 3; ++milestone) {
            for (size_t k = 0; k < size; ++k) {
                // Milestone 2 of a nine-quest chapter has size 3 and reads positions 3, 4 and 5.
                const QuestEntry& quest = *quests[(milestone - 1) * size + k];
                const std::string name = fmt::format("quest {0} \"{1}\"", quest.Index, quest.Quest);
                if (!indexes.insert(quest.Index).second) {
                    faults.push_back(name + ": its index is used twice");
                }
                if (quest.Value <= 0) {
                    faults.push_back(name + ": a target of 0 or less");
                }
                const float value = static_cast<float>(quest.Value);
                switch (quest.Type) {
                case QuestType::CompleteBuilding:
                    used[quest.Type] += value;
                    // Building and raising draw on the same total: with 24 plots, cap 1 allows 24
                    // and cap 2 allows 48.
                    if (used[quest.Type] >
                        static_cast<float>(level.Plots * std::min(cap, TopBuildingLevel))) {
                        faults.push_back(
                            fmt::format("{0}: {1} buildings built or raised by then, the town holds "
                                        "{2} at building level cap {3}",
                                        name, used[quest.Type], level.Plots * std::min(cap, 4), cap));
                    }
                    break;
                case QuestType::UpgradeFactoryWood:
                case QuestType::UpgradeFactoryRock:
                case QuestType::UpgradeFactoryMetal:
                    // A level target stands on its own and is not added to earlier ones: quests
                    // for level 10 and then 25 need a ladder of 25, not 35.
                    if (quest.Value > topLevel.at(quest.Type)) {
                        faults.push_back(fmt::format("{0}: level {1}, the ladder ends at {2}", name,
                                                     quest.Value, topLevel.at(quest.Type)));
                    }
                    break;
                case QuestType::IncreaseTrucksCapacity:
                case QuestType::IncreaseTrucksSpeed:
                case QuestType::AddConstruction: {
                    used[quest.Type] += value;
                    const int32_t offered = Offered(*level.Upgrades, bought.at(quest.Type));
                    if (used[quest.Type] > static_cast<float>(offered)) {
                        faults.push_back(fmt::format("{0}: {1} purchases by then, the shop sells {2}", name,
                                                     used[quest.Type], offered));
                    }
                    break;
                }
                case QuestType::UnlockFactory:
                    used[quest.Type] += value;
                    if (used[quest.Type] > UnlockProgress) {
                        faults.push_back(name + ": more unlocking than the rock and metal areas give");
                    }
                    break;
                // No limit applies to money, so such a quest can only fail the index and target
                // checks above.
                case QuestType::EarnMoney:
                    break;
                case QuestType::UpgradeAllFactories:
                    // Counted only for a purchase while all three stand at 100 or more: past the ladders.
                    faults.push_back(name + ": no purchase is made with all three factories at level 100");
                    break;
                default:
                    faults.push_back(name + ": no event counts for its type");
                    break;
                }
            }
            const auto& rows = level.Milestones->Milestones;
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const MilestoneEntry& entry) {
                return entry.Chapter == chapter && entry.Milestone == milestone;
            });
            // The reward is looked up after the milestone's quests, so a raised cap helps the next
            // milestone onward and not the quests that earned it. Without a row the cap stays as
            // it was.
            if (row == rows.end()) {
                faults.push_back(fmt::format("chapter {0} milestone {1}: no reward row", chapter, milestone));
            } else if (row->IsModernization) {
                ++cap;
            }
        }
    }
    // The main loop visits chapters 1 to level.Chapters only; quests numbered outside that range
    // would otherwise go unnoticed.
    for (const QuestEntry& row : level.Quests->Quests) {
        if (row.Chapter < 1 || row.Chapter > level.Chapters) {
            faults.push_back(fmt::format("quest {0}: chapter {1} is never opened", row.Index, row.Chapter));
        }
    }
    return faults;
}

} // namespace towntest
