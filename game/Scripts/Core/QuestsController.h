#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/SignalBus.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestEntry.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"

// The quest panel: the current chapter's quests in three milestones of equal size, offered two at
// a time. Progress arrives as QuestProgress signals and is kept per quest type; a slot's quest
// completes as soon as its type's progress reaches the target, and the surplus carries over.
class QuestsController : public engine::Component {
public:
    using ProgressMap = Marrowick::Stonequay::SaveSystem::QuestsProgress::ProgressMap;

    QuestsController();

    void Construct(engine::di::SignalBus& signalBus, QuestsData& questsData, MilestonesData& milestonesData,
                   CoinsController& coinsController, FactoryController& factoryController,
                   ProgressionController& progressionController,
                   Marrowick::Stonequay::Core::LevelManager& levelManager,
                   Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
                   Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService);

    void OnProgress(const QuestProgress& questProgress);

    // Set by the level start before the panel starts, read back by the level save.
    int32_t CurrentChapter() const { return _currentChapter; }
    void SetCurrentChapter(int32_t chapter) { _currentChapter = chapter; }
    int32_t CurrentMilestone() const { return _currentMilestone; }
    void SetCurrentMilestone(int32_t milestone) { _currentMilestone = milestone; }

    // Progress per quest type. The level start swaps in the saved record's table, which the panel
    // then changes directly.
    std::shared_ptr<ProgressMap> ProgressByType;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using QuestRef = std::shared_ptr<QuestEntry>;

    void LoadChapter(int32_t chapter);
    // Opens a chapter at the given milestone: 1 for a new chapter, the saved one after a restore.
    void OpenChapter(int32_t chapter, int32_t milestone);
    void LoadMilestone();
    void RefreshVisibleQuests();
    void TryCompleteAssignedQuest(QuestRef& quest, bool isQuest1);
    void CompleteMilestone();
    void GiveQuestReward(const QuestEntry& quest);
    void GiveMilestoneReward();
    void GiveChapterReward();

    void UpdateChapterProgressBar();
    void UpdateChapterUI();
    void UpdateMilestoneUI();
    void UpdateMilestoneProgressUI();
    void UpdateQuestBars();
    void UpdateQuestBar(const QuestRef& quest, engine::ui::Image* bar, engine::ui::Text* count,
                        engine::GameObject* root);

    ProgressMap& Progress();
    float ProgressOf(QuestType type) const;
    bool IsRemaining(const QuestRef& quest) const;
    bool IsCompletedBefore(const QuestEntry& quest) const;
    Marrowick::Stonequay::SaveSystem::QuestsProgress* SavedProgress() const;
    static void ShowRoot(engine::GameObject* root, bool shown);

    // Authored.
    engine::Ref<engine::ui::Image> _firstQuestBar;
    engine::Ref<engine::ui::Image> _secondQuestBar;
    engine::Ref<engine::ui::Image> _chaptersProgress;
    engine::Ref<engine::ui::Text> _chaptersText;
    engine::Ref<engine::GameObject> _quest1Root;
    engine::Ref<engine::GameObject> _quest2Root;
    engine::Ref<engine::ui::Text> _quest1text;
    engine::Ref<engine::ui::Text> _quest2text;
    engine::Ref<engine::ui::Text> _quest1ProgressText;
    engine::Ref<engine::ui::Text> _quest2ProgressText;
    engine::Ref<engine::ui::Text> _milestone1Progress;
    engine::Ref<engine::ui::Text> _milestone2Progress;
    engine::Ref<engine::ui::Text> _milestone3Progress;

    // Injected.
    QuestsData* _questsData = nullptr;
    MilestonesData* _milestonesData = nullptr;
    CoinsController* _coinsController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    FactoryController* _factoryController = nullptr;
    ProgressionController* _progressionController = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
    Marrowick::Stonequay::Core::ILocationNumberController* _locationNumberController = nullptr;
    Marrowick::Stonequay::Analytics::IAnalyticsService* _analyticsService = nullptr;

    // Copies of the current chapter's rows; entries are told apart by identity, never by content.
    std::vector<QuestRef> _activeChapterQuests;
    // The current milestone's quests not completed yet, in chapter order.
    std::vector<QuestRef> _currentMilestoneQuests;
    QuestRef _quest1;
    QuestRef _quest2;
    int32_t _totalChapterQuests = 0;
    int32_t _completedChapterQuests = 0;
    int32_t _currentMilestoneQuestTotal = 0;
    int32_t _currentChapter = 1;
    int32_t _currentMilestone = 1;
    bool _subscribed = false;
};
