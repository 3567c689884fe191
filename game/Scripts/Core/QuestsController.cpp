/*
 * Turns progress signals into completed quests, rewards and an updated panel. OpenChapter copies
 * the chapter's rows, LoadMilestone narrows them to the unfinished quests of one milestone, and
 * RefreshVisibleQuests fills the two slots from those. OnProgress updates the table shared with
 * the save and tries both slots. One completion can run on through CompleteMilestone into the next
 * milestone or chapter inside the same call, so code after such a call must read the slots and
 * lists afresh. Construct has to run before Awake, or the signals are never subscribed.
 */
#include "game/Scripts/Core/QuestsController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "game/Plugins/SoundManager/GameSound.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Utils/SaturatingMath.h"
#include "game/Scripts/Utils/VibrationManager.h"

namespace {

// Cannot change alone: the three label fields, the switch in UpdateMilestoneProgressUI and the
// text of the milestone warning are written for 3, and UpdateMilestoneUI indexes a three-element
// array up to this number.
constexpr int32_t MilestonesPerChapter = 3;

// The factory whose level a quest type follows; None for the types whose amounts add up.
FactoryType FactoryOf(QuestType type) {
    switch (type) {
    case QuestType::UpgradeFactoryWood:
        return FactoryType::Wood;
    case QuestType::UpgradeFactoryRock:
        return FactoryType::Rock;
    case QuestType::UpgradeFactoryMetal:
        return FactoryType::Metal;
    default:
        return FactoryType::None;
    }
}

// Labels are written only when their text changes, so counting progress in steady play formats
// into the stack and allocates nothing.
void WriteText(engine::ui::Text* label, std::string_view text) {
    if (label != nullptr && label->GetText() != text) {
        label->SetText(std::string(text));
    }
}

template <class... Args>
void WriteFormatted(engine::ui::Text* label, fmt::format_string<Args...> format, Args&&... args) {
    char buffer[64];
    // The returned size is the length of the full text, which can exceed the buffer, so it is
    // capped before the view is made. The buffer gets no terminating zero; the view's length alone
    // marks the end.
    const auto result = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<Args>(args)...);
    WriteText(label, std::string_view(buffer, std::min(result.size, sizeof buffer)));
}

void PlayQuestSound() {
    Quietwell::SoundManager::Instance()->PlaySound(Quietwell::GameSound::QuestCompleted);
}

void Vibrate() {
    VibrationManager::Instance()->Vibrate(engine::services::HapticKind::MediumImpact);
}

} // namespace

// A table exists from the start, so signals can be counted at once. Swapping in the saved table
// replaces this one together with whatever it had counted.
QuestsController::QuestsController() : ProgressByType(std::make_shared<ProgressMap>()) {}

void QuestsController::Construct(
    engine::di::SignalBus& signalBus, QuestsData& questsData, MilestonesData& milestonesData,
    CoinsController& coinsController, FactoryController& factoryController,
    ProgressionController& progressionController, Marrowick::Stonequay::Core::LevelManager& levelManager,
    Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
    Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService) {
    // The objects are borrowed, not owned, and must outlive the panel; the signal bus is still
    // used in OnDestroy.
    _questsData = &questsData;
    _milestonesData = &milestonesData;
    _coinsController = &coinsController;
    _signalBus = &signalBus;
    _factoryController = &factoryController;
    _progressionController = &progressionController;
    _levelManager = &levelManager;
    _locationNumberController = &locationNumberController;
    _analyticsService = &analyticsService;
}

void QuestsController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    // The names are plain strings, so renaming a member does not rename its field here.
    visitor.Field("_firstQuestBar", _firstQuestBar);
    visitor.Field("_secondQuestBar", _secondQuestBar);
    visitor.Field("_chaptersProgress", _chaptersProgress);
    visitor.Field("_chaptersText", _chaptersText);
    visitor.Field("_quest1Root", _quest1Root);
    visitor.Field("_quest2Root", _quest2Root);
    visitor.Field("_quest1text", _quest1text);
    visitor.Field("_quest2text", _quest2text);
    visitor.Field("_quest1ProgressText", _quest1ProgressText);
    visitor.Field("_quest2ProgressText", _quest2ProgressText);
    visitor.Field("_milestone1Progress", _milestone1Progress);
    visitor.Field("_milestone2Progress", _milestone2Progress);
    visitor.Field("_milestone3Progress", _milestone3Progress);
}

void QuestsController::Awake() {
    if (_signalBus != nullptr) {
        _signalBus->Subscribe<QuestProgress>(*this, &QuestsController::OnProgress);
        // Lets OnDestroy undo exactly what Awake did, also when Awake found no signal bus.
        _subscribed = true;
    }
}

void QuestsController::OnDestroy() {
    if (_subscribed) {
        _signalBus->Unsubscribe<QuestProgress>(*this, &QuestsController::OnProgress);
        _subscribed = false;
    }
}

void QuestsController::Start() {
    // The one check for missing quest data: OpenChapter uses the pointer unchecked. Without Start
    // both slots stay empty, so later signals only add to the table.
    if (_questsData == nullptr) {
        engine::Log::Error("[QuestsController] Not injected; the quest panel stays empty.");
        return;
    }
    // A chapter below 1 can only come from a damaged save.
    if (_currentChapter < 1) {
        engine::Log::Warning(engine::Log::Format(
            "[QuestsController] Saved chapter {0} is below 1; opening chapter 1.", _currentChapter));
        _currentChapter = 1;
    }
    OpenChapter(_currentChapter, _currentMilestone);
}

void QuestsController::LoadChapter(int32_t chapter) {
    // Coming from CompleteMilestone, _currentMilestone is 4 here; opening at 1 brings it back into
    // range.
    OpenChapter(chapter, 1);
}

void QuestsController::OpenChapter(int32_t chapter, int32_t milestone) {
    std::vector<QuestRef> quests;
    for (const QuestEntry& row : _questsData->Quests) {
        if (row.Chapter == chapter) {
            // Each opening makes new copies, so a pointer kept from an earlier opening matches
            // nothing in the new lists.
            quests.push_back(std::make_shared<QuestEntry>(row));
        }
    }
    _activeChapterQuests = std::move(quests);
    _totalChapterQuests = static_cast<int32_t>(_activeChapterQuests.size());
    _completedChapterQuests = 0;

    // This is also where play ends after the last chapter with rows. The return comes before
    // _currentMilestone is touched, so it keeps its value.
    if (_activeChapterQuests.empty()) {
        UpdateChapterProgressBar();
        ShowRoot(_quest1Root.getOrNull(), false);
        ShowRoot(_quest2Root.getOrNull(), false);
        return;
    }
    // A saved milestone outside the chapter's three comes from a save made against other data.
    const int32_t clamped = std::min(std::max(milestone, 1), MilestonesPerChapter);
    if (clamped != milestone) {
        engine::Log::Warning(engine::Log::Format(
            "[QuestsController] Saved milestone {0} of chapter {1} lies outside 1..3; opening milestone {2}.",
            milestone, chapter, clamped));
    }
    _currentMilestone = clamped;
    // The milestones before the one opened are done, whatever the completed set says.
    _completedChapterQuests = (clamped - 1) * (_totalChapterQuests / MilestonesPerChapter);
    // With 9 quests opened at milestone 3 the count is now 2 * 3 = 6 and the bar stands at 6/9.
    // The count must be set before LoadMilestone, which adds the quests of the opened milestone
    // that are already done.
    UpdateChapterProgressBar();
    LoadMilestone();
    // Writes _currentChapter rather than the parameter, because LoadMilestone may already have
    // moved on to a later chapter.
    UpdateChapterUI();
}

// Cuts the milestone's slice out of the chapter. With 9 quests and milestone 2, size is 3, start
// is 3 and the slice is entries 3, 4 and 5. Needs _currentMilestone within 1 to 3, which
// OpenChapter's clamp and the test in CompleteMilestone both see to.
void QuestsController::LoadMilestone() {
    const int32_t total = static_cast<int32_t>(_activeChapterQuests.size());
    const int32_t size = total / MilestonesPerChapter;
    const int32_t start = (_currentMilestone - 1) * size;
    const int32_t count = std::min(size, total - start);

    // A quest in the saved completed set (done before the game was restored) is neither offered nor
    // paid again.
    std::vector<QuestRef> remaining;
    for (int32_t i = start; i < start + count; ++i) {
        const QuestRef& quest = _activeChapterQuests[static_cast<size_t>(i)];
        if (!IsCompletedBefore(*quest)) {
            remaining.push_back(quest);
        }
    }
    _currentMilestoneQuests = std::move(remaining);
    // Counts the whole slice, finished quests included, so a milestone of 3 restored with one done
    // starts its label at "1 / 3".
    _currentMilestoneQuestTotal = count;
    const int32_t completedBefore = count - static_cast<int32_t>(_currentMilestoneQuests.size());
    if (completedBefore > 0) {
        _completedChapterQuests += completedBefore;
        UpdateChapterProgressBar();
    }

    // The slots must not carry quests of the previous milestone into the refill below.
    _quest1.reset();
    _quest2.reset();
    if (count > 0 && _currentMilestoneQuests.empty()) {
        // Every quest of it was done already: the milestone is complete. (An empty milestone, of
        // a chapter with fewer than three quests, never completes.)
        CompleteMilestone();
        // CompleteMilestone has given the reward and already loaded and drawn what follows, so
        // nothing is left to draw here.
        return;
    }
    RefreshVisibleQuests();
    UpdateMilestoneUI();
    UpdateMilestoneProgressUI();
    UpdateQuestBars();
}

// Keeps a quest in its slot as long as it is unfinished and fills only the free slots, in chapter
// order. With quests 1 and 2 shown and 1 completed, quest 3 takes the first slot and 2 stays where
// it was.
void QuestsController::RefreshVisibleQuests() {
    if (_quest1 && !IsRemaining(_quest1)) {
        _quest1.reset();
    }
    if (_quest2 && !IsRemaining(_quest2)) {
        _quest2.reset();
    }
    // A completion inside the walk may refill the slots or open the next milestone or chapter;
    // the walk goes on over its snapshot with the slots as they then are.
    const std::vector<QuestRef> snapshot = _currentMilestoneQuests;
    for (const QuestRef& quest : snapshot) {
        if (!IsRemaining(quest)) {
            continue;
        }
        // The comparison with the other slot keeps one quest from being shown twice.
        if (!_quest1 && _quest2 != quest) {
            _quest1 = quest;
            // Tried at once, since progress counted earlier may already reach the target and no
            // further signal need come.
            TryCompleteAssignedQuest(_quest1, true);
        } else if (!_quest2 && _quest1 != quest) {
            _quest2 = quest;
            TryCompleteAssignedQuest(_quest2, false);
        }
    }
    // The roots and texts are set after the walk, from the slots as they ended up. A nested
    // completion may have drawn them already; repeating it is cheap, as texts and roots change
    // only when they differ.
    ShowRoot(_quest1Root.getOrNull(), _quest1 != nullptr);
    ShowRoot(_quest2Root.getOrNull(), _quest2 != nullptr);
    if (_quest1) {
        WriteText(_quest1text.getOrNull(), _quest1->Quest);
    }
    if (_quest2) {
        WriteText(_quest2text.getOrNull(), _quest2->Quest);
    }
    UpdateQuestBars();
}

void QuestsController::OnProgress(const QuestProgress& questProgress) {
    float& progress = Progress()[questProgress.Type];
    const FactoryType factory = FactoryOf(questProgress.Type);
    if (factory != FactoryType::None && _factoryController != nullptr) {
        // For a factory quest the signal is only a prompt and its Value is ignored: a signal of 1
        // while the factory is at level 4 stores 4. Repeated signals therefore cannot inflate the
        // level.
        progress = static_cast<float>(_factoryController->GetCurrentLevel(factory));
    } else {
        progress += questProgress.Value;
    }
    // Order matters when both slots hold the same type. With 12 counted and targets 10 and 5, the
    // first quest takes 10 and leaves 2, so the second stays open. The first call may also refill
    // either slot, and the second call then tries whatever is there.
    TryCompleteAssignedQuest(_quest1, true);
    TryCompleteAssignedQuest(_quest2, false);
    UpdateQuestBars();
    UpdateMilestoneProgressUI();
}

void QuestsController::TryCompleteAssignedQuest(QuestRef& quest, bool isQuest1) {
    if (!quest) {
        return;
    }
    // The slot changes below; hold the quest itself.
    const QuestRef completed = quest;
    const float progress = ProgressOf(completed->Type);
    // A type without an entry counts as 0, so a quest with a target of 0 or below completes the
    // moment it gets a slot.
    if (progress < static_cast<float>(completed->Value)) {
        return;
    }
    const FactoryType factory = FactoryOf(completed->Type);
    if (factory != FactoryType::None && _factoryController != nullptr) {
        // A level is not used up. With the factory at level 5, completing a quest for level 3
        // leaves 5 in the table, and a later quest for level 4 completes as soon as it is
        // assigned.
        Progress().Set(completed->Type, static_cast<float>(_factoryController->GetCurrentLevel(factory)));
    } else {
        // The surplus counts toward the next quest of the type.
        Progress().Set(completed->Type, progress - static_cast<float>(completed->Value));
    }
    if (auto* saved = SavedProgress()) {
        // IsCompletedBefore looks up the same Index when a milestone is loaded, so two rows
        // sharing an Index would count as done together.
        saved->CompletedQuests.Add(completed->Index);
    }
    // Once out of the list the quest fails IsRemaining, which keeps RefreshVisibleQuests from
    // offering it again.
    std::erase(_currentMilestoneQuests, completed);
    // Emptied before anything is paid, so a signal fired from a reward cannot complete it twice.
    (isQuest1 ? _quest1 : _quest2).reset();

    GiveQuestReward(*completed);
    if (_analyticsService != nullptr && _locationNumberController != nullptr) {
        _analyticsService->SendQuestCompleted(_locationNumberController->LocationNumber(), completed->Index);
    }
    ++_completedChapterQuests;
    UpdateChapterProgressBar();
    // Drawn while _currentMilestone still names this milestone, so its own label gets the final
    // count before the next one opens.
    UpdateMilestoneProgressUI();

    if (!_currentMilestoneQuests.empty()) {
        RefreshVisibleQuests();
        return;
    }
    CompleteMilestone();
}

// Moves on by one step and may be entered again from LoadMilestone when the next milestone was
// already done in the save. The chain stops at a milestone with quests left, at an empty milestone
// or at a chapter without rows.
void QuestsController::CompleteMilestone() {
    // Has to come before the increment, because the reward row is looked up by _currentMilestone.
    GiveMilestoneReward();
    ++_currentMilestone;
    if (_currentMilestone <= MilestonesPerChapter) {
        LoadMilestone();
    } else {
        // Likewise comes before the chapter number moves on, since it logs _currentChapter.
        GiveChapterReward();
        ++_currentChapter;
        LoadChapter(_currentChapter);
    }
}

void QuestsController::GiveQuestReward(const QuestEntry& quest) {
    engine::Log::Info(engine::Log::Format("Quest completed: {0}, reward: {1}", quest.Quest, quest.Reward));
    if (_coinsController != nullptr) {
        auto& coins = _coinsController->Coins();
        // The sum is capped at the limit of the type instead of wrapping round.
        coins = SaturatingMath::Add(coins.Value(), quest.Reward);
    }
    PlayQuestSound();
    Vibrate();
}

void QuestsController::GiveMilestoneReward() {
    if (_milestonesData == nullptr) {
        return;
    }
    const auto& rows = _milestonesData->Milestones;
    const auto row = std::find_if(rows.begin(), rows.end(), [this](const MilestoneEntry& entry) {
        return entry.Chapter == _currentChapter && entry.Milestone == _currentMilestone;
    });
    // A milestone without a row passes silently: no sound, no vibration and no reward, yet play
    // still moves on. If several rows match, the first one counts.
    if (row == rows.end()) {
        return;
    }
    PlayQuestSound();
    Vibrate();
    if (row->IsModernization) {
        engine::Log::Info(engine::Log::Format("Milestone {0} reward: modernization", row->Milestone));
        if (_progressionController != nullptr) {
            // Modernization raises the building level cap by one, say from 1 to 2, and the row's
            // Reward is not paid out.
            _progressionController->SetMaxLevel(_progressionController->MaxLevel() + 1);
        }
    } else {
        engine::Log::Info(engine::Log::Format("Milestone {0} reward: {1}", row->Milestone, row->Reward));
        if (_coinsController != nullptr) {
            auto& coins = _coinsController->Coins();
            coins = SaturatingMath::Add(coins.Value(), row->Reward);
        }
    }
}

// Pays nothing; finishing a chapter leaves only a log entry.
void QuestsController::GiveChapterReward() {
    engine::Log::Info(engine::Log::Format("Chapter {0} completed!", _currentChapter));
}

void QuestsController::UpdateChapterProgressBar() {
    auto* bar = _chaptersProgress.getOrNull();
    if (bar == nullptr) {
        return;
    }
    // Stays 0 for a chapter without quests, which avoids dividing by zero. Otherwise 3 of 9 quests
    // give a third of the bar, and the clamp keeps the result within 0 to 1.
    float fill = 0.0f;
    if (_totalChapterQuests > 0) {
        fill = std::min(
            std::max(static_cast<float>(_completedChapterQuests) / static_cast<float>(_totalChapterQuests),
                     0.0f),
            1.0f);
    }
    bar->SetFillAmount(fill);
}

void QuestsController::UpdateChapterUI() {
    WriteFormatted(_chaptersText.getOrNull(), "Chapter {0}/3", _currentChapter);
}

void QuestsController::UpdateMilestoneUI() {
    // The order is what ties a label to its milestone: milestone n is at index n - 1.
    const engine::Ref<engine::ui::Text>* labels[] = {&_milestone1Progress, &_milestone2Progress,
                                                     &_milestone3Progress};
    for (int32_t n = 1; n <= MilestonesPerChapter; ++n) {
        if (auto* label = labels[n - 1]->getOrNull()) {
            const bool shown = _currentMilestone == n;
            if (label->gameObject().ActiveSelf() != shown) {
                label->gameObject().SetActive(shown);
            }
        }
    }
}

void QuestsController::UpdateMilestoneProgressUI() {
    engine::ui::Text* label = nullptr;
    switch (_currentMilestone) {
    case 1:
        label = _milestone1Progress.getOrNull();
        break;
    case 2:
        label = _milestone2Progress.getOrNull();
        break;
    case 3:
        label = _milestone3Progress.getOrNull();
        break;
    default:
        // Reached with 4 after the last chapter, when no milestone is current.
        return;
    }
    // Finished quests are those no longer in the remaining list: a slice of 3 with 1 left gives "2
    // / 3".
    const int32_t done = _currentMilestoneQuestTotal - static_cast<int32_t>(_currentMilestoneQuests.size());
    WriteFormatted(label, "{0} / {1}", done, _currentMilestoneQuestTotal);
}

void QuestsController::UpdateQuestBars() {
    UpdateQuestBar(_quest1, _firstQuestBar.getOrNull(), _quest1ProgressText.getOrNull(),
                   _quest1Root.getOrNull());
    UpdateQuestBar(_quest2, _secondQuestBar.getOrNull(), _quest2ProgressText.getOrNull(),
                   _quest2Root.getOrNull());
}

void QuestsController::UpdateQuestBar(const QuestRef& quest, engine::ui::Image* bar, engine::ui::Text* count,
                                      engine::GameObject* root) {
    // An empty slot is also wiped, not just hidden, so its old fill and count do not reappear with
    // the next quest.
    if (!quest) {
        ShowRoot(root, false);
        if (bar != nullptr) {
            bar->SetFillAmount(0.0f);
        }
        WriteText(count, "");
        return;
    }
    const float target = static_cast<float>(quest->Value);
    // Bounds from data: a target of 0 or below shows an empty bar rather than 0/0.
    const float progress = target > 0.0f ? std::min(std::max(ProgressOf(quest->Type), 0.0f), target) : 0.0f;
    if (bar != nullptr) {
        bar->SetFillAmount(target > 0.0f ? progress / target : 0.0f);
    }
    // Rounded down so the count does not show the target early: 7.9 of 10 reads "7 / 10" while the
    // bar stands at 0.79. Progress beyond the target is already cut off, so surplus is not shown.
    WriteFormatted(count, "{0} / {1}", static_cast<int32_t>(std::floor(progress)), quest->Value);
}

QuestsController::ProgressMap& QuestsController::Progress() {
    // ProgressByType is public and can be set to null from outside, so writers come through here
    // and get a new table when needed.
    if (!ProgressByType) {
        engine::Log::Warning("[QuestsController] The progress table was taken away; counting from 0 again.");
        ProgressByType = std::make_shared<ProgressMap>();
    }
    return *ProgressByType;
}

float QuestsController::ProgressOf(QuestType type) const {
    // Reading creates nothing: a missing table or entry simply counts as 0.
    const float* progress = ProgressByType ? ProgressByType->Find(type) : nullptr;
    return progress != nullptr ? *progress : 0.0f;
}

bool QuestsController::IsRemaining(const QuestRef& quest) const {
    return std::find(_currentMilestoneQuests.begin(), _currentMilestoneQuests.end(), quest) !=
           _currentMilestoneQuests.end();
}

bool QuestsController::IsCompletedBefore(const QuestEntry& quest) const {
    const auto* saved = SavedProgress();
    return saved != nullptr && saved->CompletedQuests.Contains(quest.Index);
}

// Null without a level manager or a saved record; callers then treat no quest as done before and
// record nothing. Ask again at each use instead of keeping the pointer, which does not own the
// record.
Marrowick::Stonequay::SaveSystem::QuestsProgress* QuestsController::SavedProgress() const {
    return _levelManager != nullptr ? _levelManager->QuestsProgress().get() : nullptr;
}

void QuestsController::ShowRoot(engine::GameObject* root, bool shown) {
    if (root != nullptr && root->ActiveSelf() != shown) {
        root->SetActive(shown);
    }
}
