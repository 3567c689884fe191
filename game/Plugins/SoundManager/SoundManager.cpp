/*
 * Turns a request for a sound kind into one playback. The public overloads fill in defaults and
 * meet in Play_Internal, which has SoundPlayPreChecks confirm that the kind has variants and that
 * an idle player exists, pops that player and hands it a random variant. The player announces its
 * end through PlaybackComplete, and OnPlaybackFinished pushes it back. Initialisation sets up
 * logger, sound map and pool in that order, because the later steps use the logger; it happens
 * once, from OnCreated or from the first request, whichever comes first.
 */
#include "game/Plugins/SoundManager/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Plugins/SoundManager/SoundManagerDebugLogger.h"
#include "game/Plugins/SoundManager/SoundPlayer.h"

namespace Quietwell {

void SoundManager::SoundEntity::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("soundType", soundType);
    visitor.Field("soundClip", soundClip);
    visitor.Field("volumeLow", volumeLow);
    visitor.Field("volumeHigh", volumeHigh);
    visitor.Field("pitchLow", pitchLow);
    visitor.Field("pitchHigh", pitchHigh);
}

void SoundManager::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_initialPoolSize", _initialPoolSize);
    visitor.Field("_mixerGroup", _mixerGroup);
    visitor.Field("_canGrowPool", _canGrowPool);
    visitor.Field("_loggingType", _loggingType);
    visitor.Field("_checkUnassignedSounds", _checkUnassignedSounds);
    visitor.Field("_soundList", _soundList);
}

namespace {
// Lists the enumerators of GameSound by hand: a kind left out here can still play, but
// LogUnassignedSoundTypes would not report it when it has no entry.
constexpr GameSound AllSoundTypes[] = {
    GameSound::None,           GameSound::UiSound,    GameSound::NewStar, GameSound::ConstructionCompleted,
    GameSound::QuestCompleted, GameSound::TruckAdded, GameSound::Upgrade,
};
} // namespace

// Defined here, where SoundPlayer and SoundManagerDebugLogger are complete: the header only
// forward-declares them, and the unique_ptr members need the full types to delete what they own.
// _players is declared after _log and so is destroyed first, while the logger its players point to
// still exists.
SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

engine::Ref<engine::AudioSource> SoundManager::PlaySound(GameSound soundType,
                                                         PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, 1.0f, 1.0f, PlayMode::Simple, nullptr, _zeroVector,
                         std::move(playFinishedCallback));
}

engine::Ref<engine::AudioSource> SoundManager::PlaySound(GameSound soundType, float volumeMultiplier,
                                                         float pitchMultiplier,
                                                         PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, volumeMultiplier, pitchMultiplier, PlayMode::Simple, nullptr, _zeroVector,
                         std::move(playFinishedCallback));
}

engine::Ref<engine::AudioSource>
SoundManager::PlaySoundPositioned(GameSound soundType, engine::Vector3 soundPosition,
                                  PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, 1.0f, 1.0f, PlayMode::Positioned, nullptr, soundPosition,
                         std::move(playFinishedCallback));
}

engine::Ref<engine::AudioSource>
SoundManager::PlaySoundPositioned(GameSound soundType, engine::Ref<engine::GameObject> target,
                                  PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, 1.0f, 1.0f, PlayMode::Tracking, std::move(target), _zeroVector,
                         std::move(playFinishedCallback));
}

engine::Ref<engine::AudioSource>
SoundManager::PlaySoundPositioned(GameSound soundType, float volumeMultiplier, float pitchMultiplier,
                                  engine::Vector3 soundPosition, PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, volumeMultiplier, pitchMultiplier, PlayMode::Positioned, nullptr,
                         soundPosition, std::move(playFinishedCallback));
}

engine::Ref<engine::AudioSource>
SoundManager::PlaySoundPositioned(GameSound soundType, float volumeMultiplier, float pitchMultiplier,
                                  engine::Ref<engine::GameObject> target,
                                  PlayFinishedCallback playFinishedCallback) {
    return Play_Internal(soundType, volumeMultiplier, pitchMultiplier, PlayMode::Tracking, std::move(target),
                         _zeroVector, std::move(playFinishedCallback));
}

void SoundManager::OnCreated() {
    SingletonBehaviour<SoundManager>::OnCreated();
    // When a play request came first, SoundPlayPreChecks has already run this method, and the test
    // keeps a later call from filling the map and the pool a second time.
    if (_initialized) {
        return;
    }
    SetupLogging();
    if (_expediting && _log) {
        _log->Initialization_HadToExpedite();
    }
    PopulateSoundMap();
    GrowPool(_initialPoolSize);
    _initialized = true;
}

// The qualified call picks the component's own routine runner; unqualified, it would call this
// override again without end.
engine::RoutineHandle SoundManager::StartRoutine(engine::Routine routine) {
    return engine::Component::StartRoutine(std::move(routine));
}

void SoundManager::StopRoutine(const engine::RoutineHandle& handle) {
    engine::Component::StopRoutine(handle);
}

engine::Ref<engine::AudioSource> SoundManager::Play_Internal(GameSound soundType, float volumeMultiplier,
                                                             float pitchMultiplier, PlayMode playMode,
                                                             engine::Ref<engine::GameObject> target,
                                                             engine::Vector3 targetPosition,
                                                             PlayFinishedCallback playFinishedCallback) {
    const auto [canPlay, availableSounds] = SoundPlayPreChecks(soundType);
    if (!canPlay) {
        return {};
    }
    // The checks guarantee an idle player here. Taking it out of the pool before it plays keeps
    // another request from getting the same one.
    SoundPlayer* player = _soundPlayerPool->back();
    _soundPlayerPool->pop_back();
    const SoundEntity& variant = GetRandomSound(*availableSounds);
    return player->Play(variant, volumeMultiplier, pitchMultiplier, playMode, std::move(target),
                        targetPosition, std::move(playFinishedCallback));
}

void SoundManager::SetupLogging() {
    switch (_loggingType) {
    case LoggingType::None:
        _log.reset();
        break;
    case LoggingType::LogAlways:
        _log = std::make_unique<SoundManagerDebugLogger>();
        break;
    case LoggingType::LogOnlyInEditor:
        if (engine::Application::IsEditor()) {
            _log = std::make_unique<SoundManagerDebugLogger>();
        } else {
            _log.reset();
        }
        break;
    // Reached when the stored number matches no enumerator, such as 7. The problem goes straight
    // to engine::Log, since there is no logger in this case, and initialisation goes on without
    // one.
    default:
        _log.reset();
        engine::Log::Exception(engine::InvalidOperation(
            engine::Log::Format("Unknown logging type '{0}' encountered. Cannot set up logging behavior.",
                                static_cast<int32_t>(_loggingType))));
        break;
    }
}

void SoundManager::PopulateSoundMap() {
    if (_soundList.empty()) {
        if (_log) {
            _log->SoundEntries_NoneDefined();
        }
        return;
    }
    for (const SoundEntity& entry : _soundList) {
        if (entry.soundType == GameSound::None) {
            continue;
        }
        if (!entry.soundClip.alive()) {
            if (_log) {
                _log->SoundEntries_FaultyEntry_NoClip(entry.soundType);
            }
            continue;
        }
        // The map gets a copy, and a kind gains a key only with its first usable entry, so a key
        // found later has at least one variant. Three NewStar entries of which one lacks a clip
        // leave two variants to draw from.
        _soundMap[entry.soundType].push_back(entry);
    }
    if (_checkUnassignedSounds && _log) {
        LogUnassignedSoundTypes();
    }
}

// Uses _log without a test, as the caller has checked it. With usable entries for UiSound and
// NewStar alone, missing holds the other four kinds in AllSoundTypes order.
void SoundManager::LogUnassignedSoundTypes() {
    std::vector<GameSound> missing;
    for (const GameSound soundType : AllSoundTypes) {
        if (soundType != GameSound::None && !_soundMap.contains(soundType)) {
            missing.push_back(soundType);
        }
    }
    if (!missing.empty()) {
        _log->SoundEntries_SomeNotDefined(missing);
    }
}

void SoundManager::GrowPool(int32_t num) {
    if (!_soundPlayerPool) {
        // The 0 keeps a negative setting from becoming a huge size_t in reserve. With the default
        // 10 and growth allowed, room for 20 is reserved but the loop makes 10 players. A size of
        // 0 still creates the empty pool, which SoundPlayPreChecks dereferences.
        const int32_t size = std::max({_initialPoolSize, num, 0});
        CreatePool(_canGrowPool ? size * 2 : size);
    }
    for (int32_t i = 0; i < num; ++i) {
        CreateSoundPlayer();
    }
}

void SoundManager::CreatePool(int32_t capacity) {
    _soundPlayerPool.emplace();
    _soundPlayerPool->reserve(static_cast<size_t>(capacity));
    _players.reserve(static_cast<size_t>(capacity));
}

void SoundManager::CreateSoundPlayer() {
    ++_soundPlayerNameIndex;
    engine::GameObject& object = engine::GameObject::Create(
        SOUNDPLAYER_NAMEBASE + std::to_string(_soundPlayerNameIndex), gameObject().GetScene());
    object.transform().SetParent(&transform(), true);
    engine::AudioSource& output = object.AddComponent<engine::AudioSource>();
    output.SetOutputAudioMixerGroup(_mixerGroup);
    auto player = std::make_unique<SoundPlayer>(output, static_cast<IRoutineControl&>(*this), _log.get());
    player->PlaybackComplete.Add([this](SoundPlayer& finished) { OnPlaybackFinished(finished); });
    // The pool holds plain pointers while _players owns the objects, so a busy player stays alive
    // outside the pool. The pointer must be taken before the move empties player.
    _soundPlayerPool->push_back(player.get());
    _players.push_back(std::move(player));
}

std::pair<bool, const std::vector<SoundManager::SoundEntity>*>
SoundManager::SoundPlayPreChecks(GameSound soundType) {
    // Initialises on demand, since the lookups below need the map and the pool. _expediting lets
    // OnCreated warn about it once the logger exists.
    if (!_initialized) {
        _expediting = true;
        OnCreated();
        _expediting = false;
    }
    if (soundType == GameSound::None) {
        if (_log) {
            _log->PlaybackFail_NoneSoundRequested();
        }
        return {false, nullptr};
    }
    const auto found = _soundMap.find(soundType);
    if (found == _soundMap.end()) {
        if (_log) {
            _log->PlaybackFail_NoEntryDefined(soundType);
        }
        return {false, nullptr};
    }
    if (!_soundPlayerPool->empty()) {
        return {true, &found->second};
    }
    if (_canGrowPool) {
        if (_log) {
            _log->PoolHadToGrow();
        }
        // The new player lands in the idle pool, so the caller pops it as it would any other.
        GrowPool(1);
        return {true, &found->second};
    }
    if (_log) {
        _log->PlaybackFail_PoolExhausted();
    }
    return {false, nullptr};
}

// Needs a non-empty list, which the map guarantees, and relies on the integer Range leaving out
// its upper bound: three variants give index 0, 1 or 2.
const SoundManager::SoundEntity& SoundManager::GetRandomSound(const std::vector<SoundEntity>& sounds) const {
    return sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(sounds.size())))];
}

// Pushing to the back means the player that finished last is the next one taken.
void SoundManager::OnPlaybackFinished(SoundPlayer& player) {
    _soundPlayerPool->push_back(&player);
}

} // namespace Quietwell
