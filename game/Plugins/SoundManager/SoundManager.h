#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/json/EnumNames.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Plugins/SoundManager/GameSound.h"
#include "game/Plugins/SoundManager/IRoutineControl.h"
#include "game/Plugins/SoundManager/SingletonBehaviour.h"

namespace Quietwell {

class SoundManagerInspector;

// The game's short sound effects: each kind maps to authored variants, a request picks one at random
// and plays it on a pooled player (one audio source on a child object each). Players come back to
// the pool when their sound has ended; the pool grows by one when all are busy, if allowed.
// Diagnostics are warnings, written only when the logging setting creates a logger.
class SoundManager : public SingletonBehaviour<SoundManager>, public IRoutineControl {
public:
    class SoundEntity {
    public:
        GameSound soundType = GameSound::None;
        engine::Ref<engine::AudioClip> soundClip;
        float volumeLow = 1.0f;
        float volumeHigh = 1.0f;
        float pitchLow = 1.0f;
        float pitchHigh = 1.0f;

        void VisitFields(engine::scenefile::FieldVisitor& visitor);
    };

    enum class LoggingType : int32_t {
        None = 0,
        LogOnlyInEditor = 1,
        LogAlways = 2,
    };

    using PlayFinishedCallback = std::function<void(GameSound)>;

    static constexpr float RELEASE_MARGIN = 0.05f;
    static constexpr float RETRYRELEASE_WAIT = 0.1f;
    static constexpr const char* SOUNDPLAYER_NAMEBASE = "SoundPlayer";

    SoundManager();
    ~SoundManager() override;

    // The output of the player that plays the sound, or an empty Ref when nothing plays.
    engine::Ref<engine::AudioSource> PlaySound(GameSound soundType,
                                               PlayFinishedCallback playFinishedCallback = {});
    engine::Ref<engine::AudioSource> PlaySound(GameSound soundType, float volumeMultiplier,
                                               float pitchMultiplier,
                                               PlayFinishedCallback playFinishedCallback = {});
    // At a fixed world position for the sound's length.
    engine::Ref<engine::AudioSource> PlaySoundPositioned(GameSound soundType, engine::Vector3 soundPosition,
                                                         PlayFinishedCallback playFinishedCallback = {});
    // Following the target object for the sound's length.
    engine::Ref<engine::AudioSource> PlaySoundPositioned(GameSound soundType,
                                                         engine::Ref<engine::GameObject> target,
                                                         PlayFinishedCallback playFinishedCallback = {});
    engine::Ref<engine::AudioSource> PlaySoundPositioned(GameSound soundType, float volumeMultiplier,
                                                         float pitchMultiplier, engine::Vector3 soundPosition,
                                                         PlayFinishedCallback playFinishedCallback = {});
    engine::Ref<engine::AudioSource> PlaySoundPositioned(GameSound soundType, float volumeMultiplier,
                                                         float pitchMultiplier,
                                                         engine::Ref<engine::GameObject> target,
                                                         PlayFinishedCallback playFinishedCallback = {});

    // Settings stored with the scene; they take effect when the manager initialises.
    int32_t InitialPoolSize() const { return _initialPoolSize; }
    void SetInitialPoolSize(int32_t size) { _initialPoolSize = size; }
    const engine::Ref<engine::AudioMixerGroup>& MixerGroup() const { return _mixerGroup; }
    void SetMixerGroup(engine::Ref<engine::AudioMixerGroup> group) { _mixerGroup = std::move(group); }
    bool CanGrowPool() const { return _canGrowPool; }
    void SetCanGrowPool(bool canGrow) { _canGrowPool = canGrow; }
    LoggingType GetLoggingType() const { return _loggingType; }
    void SetLoggingType(LoggingType type) { _loggingType = type; }
    bool CheckUnassignedSounds() const { return _checkUnassignedSounds; }
    void SetCheckUnassignedSounds(bool check) { _checkUnassignedSounds = check; }
    const std::vector<SoundEntity>& SoundList() const { return _soundList; }
    void SetSoundList(std::vector<SoundEntity> soundList) { _soundList = std::move(soundList); }
    // The settings as a scene file stores them.
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void OnCreated() override;

private:
    friend class SoundManagerInspector;

    enum class PlayMode : int32_t {
        Simple = 0,
        Positioned = 1,
        Tracking = 2,
    };

    class SoundManagerDebugLogger;
    class SoundPlayer;

    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void StopRoutine(const engine::RoutineHandle& handle) override;

    engine::Ref<engine::AudioSource> Play_Internal(GameSound soundType, float volumeMultiplier,
                                                   float pitchMultiplier, PlayMode playMode,
                                                   engine::Ref<engine::GameObject> target,
                                                   engine::Vector3 targetPosition,
                                                   PlayFinishedCallback playFinishedCallback);
    void SetupLogging();
    void PopulateSoundMap();
    void LogUnassignedSoundTypes();
    void GrowPool(int32_t num);
    void CreatePool(int32_t capacity);
    void CreateSoundPlayer();
    std::pair<bool, const std::vector<SoundEntity>*> SoundPlayPreChecks(GameSound soundType);
    const SoundEntity& GetRandomSound(const std::vector<SoundEntity>& sounds) const;
    void OnPlaybackFinished(SoundPlayer& player);

    int32_t _initialPoolSize = 10;
    engine::Ref<engine::AudioMixerGroup> _mixerGroup;
    bool _canGrowPool = true;
    LoggingType _loggingType = LoggingType::LogOnlyInEditor;
    bool _checkUnassignedSounds = true;
    std::vector<SoundEntity> _soundList;

    std::unordered_map<GameSound, std::vector<SoundEntity>> _soundMap;
    // The idle players, last pushed on top; made at the first growth.
    std::optional<std::vector<SoundPlayer*>> _soundPlayerPool;
    bool _initialized = false;
    engine::Vector3 _zeroVector{0.0f, 0.0f, 0.0f};
    int32_t _soundPlayerNameIndex = 0;
    std::unique_ptr<SoundManagerDebugLogger> _log;

    // Every player made so far (they live until the scene ends), and whether the running
    // initialisation was asked for by a play request.
    std::vector<std::unique_ptr<SoundPlayer>> _players;
    bool _expediting = false;
};

inline constexpr engine::json::EnumEntry<SoundManager::LoggingType> LoggingTypeNames[] = {
    {"None", SoundManager::LoggingType::None},
    {"LogOnlyInEditor", SoundManager::LoggingType::LogOnlyInEditor},
    {"LogAlways", SoundManager::LoggingType::LogAlways},
};
inline std::span<const engine::json::EnumEntry<SoundManager::LoggingType>>
JsonEnumNames(SoundManager::LoggingType) {
    return LoggingTypeNames;
}

} // namespace Quietwell
