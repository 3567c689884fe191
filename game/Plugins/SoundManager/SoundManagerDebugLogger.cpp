/*
 * Words the sound manager's diagnostics. Each method builds one message and passes it to
 * Log::Warning, and none keeps state, so whether and when to warn is up to SoundManager and
 * SoundPlayer, which test their logger pointer first.
 */
#include "game/Plugins/SoundManager/SoundManagerDebugLogger.h"

#include <string>

#include "engine/core/Log.h"

namespace Quietwell {

using engine::Log;

void SoundManager::SoundManagerDebugLogger::SoundEntries_NoneDefined() const {
    Log::Warning("No sound entries are defined for the SoundManager. Won't be able to play any sounds.");
}

void SoundManager::SoundManagerDebugLogger::SoundEntries_FaultyEntry_NoClip(GameSound soundType) const {
    Log::Warning(Log::Format("An entry for soundtype '{0}' missing its {1}. This entry will be ignored.",
                             ToString(soundType), "AudioClip"));
}

// Joins the names into one warning, so NewStar and Upgrade give "NewStar, Upgrade". The separator
// goes in only once names holds text, which avoids a leading comma. The caller does not pass an
// empty list.
void SoundManager::SoundManagerDebugLogger::SoundEntries_SomeNotDefined(
    const std::vector<GameSound>& soundTypes) const {
    std::string names;
    for (const GameSound soundType : soundTypes) {
        if (!names.empty()) {
            names += ", ";
        }
        names += ToString(soundType);
    }
    Log::Warning("SoundManager initialization didn't find any valid sound entries for the following sound "
                 "types (these sounds cannot play): " +
                 names);
}

// Called from OnCreated, after SetupLogging, when a play request triggered the initialisation.
void SoundManager::SoundManagerDebugLogger::Initialization_HadToExpedite() const {
    Log::Warning("Sound playback was requested before SoundManager was initialized. Initializing now.");
}

void SoundManager::SoundManagerDebugLogger::PlaybackFail_NoneSoundRequested() const {
    Log::Warning("Sound playback failed. Soundtype 'None' was requested to play. Specify a valid soundtype.");
}

void SoundManager::SoundManagerDebugLogger::PlaybackFail_NoEntryDefined(GameSound soundType) const {
    Log::Warning(Log::Format("Sound playback failed. Soundtype '{0}' has no sounds assigned to it.",
                             ToString(soundType)));
}

void SoundManager::SoundManagerDebugLogger::PlaybackFail_PoolExhausted() const {
    Log::Warning("Sound playback failed, because no AudioSource was available. Increase the initial pool of "
                 "AudioSources, or enable the on-demand creation of AudioSources.");
}

void SoundManager::SoundManagerDebugLogger::PoolHadToGrow() const {
    Log::Warning(
        "All AudioSources were busy. New AudioSource had to be instantiated for playback. If you see "
        "this often, it's advisable to increase the initial pool of AudioSources.");
}

// extraWaits counts from 1 within one playback. The player checks again after RETRYRELEASE_WAIT,
// 0.1 s, so cycle 3 means the output was still playing about 0.2 s after the first check.
void SoundManager::SoundManagerDebugLogger::SourceNeededExtraWait(int32_t extraWaits) const {
    Log::Warning(Log::Format("{0} wasn't ready for release at the expected time. Waiting cycle: {1}. \n"
                             "If you see this often, consider increasing the RELEASE_MARGIN constant.",
                             "AudioSource", extraWaits));
}

} // namespace Quietwell
