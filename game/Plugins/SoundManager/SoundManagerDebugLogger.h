#pragma once

#include <cstdint>
#include <vector>

#include "game/Plugins/SoundManager/SoundManager.h"

namespace Quietwell {

// One warning per diagnostic; it exists only when the manager's logging setting asks for it.
class SoundManager::SoundManagerDebugLogger {
public:
    void SoundEntries_NoneDefined() const;
    void SoundEntries_FaultyEntry_NoClip(GameSound soundType) const;
    void SoundEntries_SomeNotDefined(const std::vector<GameSound>& soundTypes) const;
    void Initialization_HadToExpedite() const;
    void PlaybackFail_NoneSoundRequested() const;
    void PlaybackFail_NoEntryDefined(GameSound soundType) const;
    void PlaybackFail_PoolExhausted() const;
    void PoolHadToGrow() const;
    void SourceNeededExtraWait(int32_t extraWaits) const;
};

} // namespace Quietwell
