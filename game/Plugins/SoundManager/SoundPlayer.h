#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/Plugins/SoundManager/SoundManager.h"

namespace Quietwell {

// One pooled voice: an audio source on its own object and the bookkeeping of the sound it plays.
// A waiting routine releases the playback once the clip has ended; the player is then back in the
// pool before the requester's callback hears of it. Every playback carries a number of its own, so
// a routine of an earlier playback never moves or releases the player once a newer one has it.
class SoundManager::SoundPlayer {
public:
    SoundPlayer(engine::AudioSource& soundOutput, IRoutineControl& routines,
                const SoundManagerDebugLogger* log);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Raised when a playback has been released; the manager takes the player back.
    engine::Event<SoundPlayer&> PlaybackComplete;

    engine::Ref<engine::AudioSource> Play(const SoundEntity& soundEntity, float volumeMultiplier,
                                          float pitchMultiplier, PlayMode playMode,
                                          engine::Ref<engine::GameObject> target,
                                          engine::Vector3 targetPosition, PlayFinishedCallback callback = {});
    bool IsPlaying() const { return _isWaiting; }
    // Ends the current playback at once and leaves the player at restorePosition.
    void StopImmediate(engine::Vector3 restorePosition);

private:
    float Play_Internal(const SoundEntity& sound, float volumeMultiplier, float pitchMultiplier);
    engine::Routine PlaybackWaiter(float releaseAfterSeconds, uint64_t playback);
    engine::Routine PlaybackWaiter_Positioned(float releaseAfterSeconds, engine::Vector3 soundPosition,
                                              uint64_t playback);
    engine::Routine PlaybackWaiter_Tracking(float releaseAfterSeconds, engine::Ref<engine::GameObject> target,
                                            uint64_t playback);
    void DoStopped();
    void ReturnToOrigin();

    const SoundManagerDebugLogger* _log;
    engine::Ref<engine::AudioSource> _soundOutput;
    engine::Ref<engine::Transform> _audioTransform;
    IRoutineControl* _routines;
    GameSound _currentSound = GameSound::None;
    PlayFinishedCallback _currentCallback;
    engine::RoutineHandle _currentRoutine;
    bool _isWaiting = false;

    // The number of the current (or last) playback; the release wait a tracking routine starts;
    // where a positioned or tracking playback found the player (it goes back there on release);
    // whether the output has to be stopped at the release (a pitch of 0 never ends by itself).
    uint64_t _playback = 0;
    engine::RoutineHandle _releaseRoutine;
    std::optional<engine::Vector3> _origin;
    bool _stopAtRelease = false;
};

} // namespace Quietwell
