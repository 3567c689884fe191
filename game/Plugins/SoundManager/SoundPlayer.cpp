/*
 * Plays one sound at a time on one audio source and reports when that source is free again. Play
 * sets the output up and starts a routine for the chosen mode; each mode relies on PlaybackWaiter,
 * which waits out the clip and then calls DoStopped to restore the position, hand the player back
 * and run the callback. StopImmediate reaches DoStopped early. _isWaiting marks a playback in
 * progress, and _playback numbers them so that a routine left from an older one ends itself.
 */
#include "game/Plugins/SoundManager/SoundPlayer.h"

#include <cmath>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Plugins/SoundManager/SoundManagerDebugLogger.h"

namespace Quietwell {

SoundManager::SoundPlayer::SoundPlayer(engine::AudioSource& soundOutput, IRoutineControl& routines,
                                       const SoundManagerDebugLogger* log)
    : _log(log), _soundOutput(soundOutput), _audioTransform(soundOutput.transform()), _routines(&routines) {}

// The returned output serves later playbacks too, so a caller that keeps it may find it playing
// another sound.
engine::Ref<engine::AudioSource>
SoundManager::SoundPlayer::Play(const SoundEntity& soundEntity, float volumeMultiplier, float pitchMultiplier,
                                PlayMode playMode, engine::Ref<engine::GameObject> target,
                                engine::Vector3 targetPosition, PlayFinishedCallback callback) {
    const uint64_t playback = ++_playback;
    _origin.reset();
    _currentSound = soundEntity.soundType;
    _currentCallback = std::move(callback);
    const float releaseAfterSeconds = Play_Internal(soundEntity, volumeMultiplier, pitchMultiplier);
    switch (playMode) {
    case PlayMode::Tracking:
        _currentRoutine = _routines->StartRoutine(
            PlaybackWaiter_Tracking(releaseAfterSeconds, std::move(target), playback));
        break;
    case PlayMode::Positioned:
        _currentRoutine =
            _routines->StartRoutine(PlaybackWaiter_Positioned(releaseAfterSeconds, targetPosition, playback));
        break;
    case PlayMode::Simple:
        _currentRoutine = _routines->StartRoutine(PlaybackWaiter(releaseAfterSeconds, playback));
        break;
    default:
        throw engine::InvalidOperation(engine::Log::Format("Cannot process unknown {0} '{1}'.", "PlayMode",
                                                           static_cast<int32_t>(playMode)));
    }
    return _soundOutput;
}

float SoundManager::SoundPlayer::Play_Internal(const SoundEntity& sound, float volumeMultiplier,
                                               float pitchMultiplier) {
    const float pitch = engine::Random::Range(sound.pitchLow, sound.pitchHigh);
    const float volume = engine::Random::Range(sound.volumeLow, sound.volumeHigh);
    engine::AudioSource& output = *_soundOutput;
    output.SetVolume(volume * volumeMultiplier);
    const float pitchProduct = pitch * pitchMultiplier;
    output.SetPitch(pitchProduct);
    output.SetClip(sound.soundClip);
    const engine::AudioClip* clip = sound.soundClip.getOrNull();
    const float length = clip != nullptr ? clip->Length() : 0.0f;
    output.Play();
    // A 3 s clip at pitch 1.5 gives 2 s, and fabs covers a negative pitch. A 2 s clip at pitch 0
    // divides to infinity and is released after 2 s.
    const float releaseAfterSeconds = std::fabs(length / pitchProduct);
    // At a pitch of 0 the clip would never end and the player never come back: release it after
    // the clip's own length instead.
    _stopAtRelease = !(pitchProduct != 0.0f) || !std::isfinite(releaseAfterSeconds);
    return _stopAtRelease ? length : releaseAfterSeconds;
}

engine::Routine SoundManager::SoundPlayer::PlaybackWaiter(float releaseAfterSeconds, uint64_t playback) {
    _isWaiting = true;
    co_await engine::WaitForSecondsRealtime(releaseAfterSeconds + RELEASE_MARGIN);
    int32_t extraWaits = 0;
    // A source at pitch 0 does not finish by itself, so without this Stop the loop below would go
    // on waiting.
    if (playback == _playback && _stopAtRelease) {
        _soundOutput->Stop();
    }
    while (playback == _playback && _isWaiting) {
        if (!_soundOutput->IsPlaying()) {
            // DoStopped throws while this flag is set, so it is cleared first.
            _isWaiting = false;
            DoStopped();
            co_return;
        }
        if (_log != nullptr) {
            ++extraWaits;
            _log->SourceNeededExtraWait(extraWaits);
        }
        co_await engine::WaitForSeconds(RETRYRELEASE_WAIT);
    }
}

engine::Routine SoundManager::SoundPlayer::PlaybackWaiter_Positioned(float releaseAfterSeconds,
                                                                     engine::Vector3 soundPosition,
                                                                     uint64_t playback) {
    // The release puts the player back where it stood (before anyone can take it again).
    _origin = _audioTransform->Position();
    _audioTransform->SetPosition(soundPosition);
    // Awaited inside this routine, so stopping _currentRoutine ends the release wait as well.
    co_await PlaybackWaiter(releaseAfterSeconds, playback);
}

engine::Routine SoundManager::SoundPlayer::PlaybackWaiter_Tracking(float releaseAfterSeconds,
                                                                   engine::Ref<engine::GameObject> target,
                                                                   uint64_t playback) {
    _origin = _audioTransform->Position();
    // The release runs as its own routine because this one is busy following the target. Its first
    // step runs before StartRoutine returns and sets _isWaiting, which the loop below needs to be
    // true.
    _releaseRoutine = _routines->StartRoutine(PlaybackWaiter(releaseAfterSeconds, playback));
    // Both tests matter: the release clears _isWaiting, but a callback may have started a new
    // sound on this player and set it again, and then only the changed number ends this loop.
    while (playback == _playback && _isWaiting) {
        const engine::GameObject* followed = target.getOrNull();
        if (followed == nullptr || followed->IsDestroyRequested()) {
            // The target is gone: stop following and wait for the release where the player stood.
            ReturnToOrigin();
            co_return;
        }
        _audioTransform->SetPosition(followed->transform().Position());
        co_yield nullptr;
    }
}

// Shared by the normal end and StopImmediate, so the callback runs in both cases.
void SoundManager::SoundPlayer::DoStopped() {
    if (_isWaiting) {
        throw engine::InvalidOperation(
            "Playback completion handling cannot execute. Active playback still registered.");
    }
    ReturnToOrigin();
    _origin.reset();
    // Taken before the player is handed back: a sound the callback starts may land on this player
    // and must keep its own callback, routine and kind.
    const GameSound sound = std::exchange(_currentSound, GameSound::None);
    PlayFinishedCallback callback = std::exchange(_currentCallback, nullptr);
    _currentRoutine = {};
    _releaseRoutine = {};
    PlaybackComplete.Invoke(*this);
    if (callback) {
        callback(sound);
    }
}

// Throws on an idle player, which would otherwise enter the pool a second time. The output is
// stopped and the routines are ended before the player is handed back.
void SoundManager::SoundPlayer::StopImmediate(engine::Vector3 restorePosition) {
    if (!_isWaiting) {
        throw engine::InvalidOperation("Cannot stop, no active playback is registered.");
    }
    _soundOutput->Stop();
    _audioTransform->SetPosition(restorePosition);
    // Without this, DoStopped would move the player to _origin and undo restorePosition.
    _origin.reset();
    _routines->StopRoutine(_currentRoutine);
    // A tracking playback's release wait runs on its own; it must not release the player again.
    if (_releaseRoutine.IsRunning()) {
        _routines->StopRoutine(_releaseRoutine);
    }
    _isWaiting = false;
    DoStopped();
}

// A Simple playback has no origin, so nothing moves.
void SoundManager::SoundPlayer::ReturnToOrigin() {
    if (_origin) {
        _audioTransform->SetPosition(*_origin);
    }
}

} // namespace Quietwell
