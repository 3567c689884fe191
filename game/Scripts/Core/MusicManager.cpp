/*
 * Runs the playlist as one coroutine that starts a clip, fades it in, waits out its middle part,
 * fades it out and moves to the next index. The playlist loop and both fades take the same
 * cancellation token, so destroying the component ends whichever wait is pending. The output
 * source has to be settled before the loop starts, because the loop dereferences it without a
 * check.
 */
#include "game/Scripts/Core/MusicManager.h"

#include <algorithm>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Marrowick::Gorsefield::Sounds {

using engine::async::Task;

void MusicManager::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_backgroundMusic", _backgroundMusic);
    visitor.Field("_fadeDuration", _fadeDuration);
    visitor.Field("_volume", _volume);
    visitor.Field("_soundOutput", _soundOutput);
}

namespace {
// Keeps the playlist's draw apart from other generators seeded with the run's seed.
constexpr uint32_t MusicSeedSalt = 0x6d757369u;
} // namespace

// The result depends only on the run's initial seed, so the same seed and track count give the
// same first track.
engine::RandomGenerator MusicManager::StartIndexGenerator() {
    return engine::RandomGenerator(static_cast<int32_t>(engine::Random::InitialSeed() ^ MusicSeedSalt));
}

void MusicManager::PlayMusic() {
    engine::RandomGenerator generator = StartIndexGenerator();
    _currentClipIndex = generator.Next(0, static_cast<int32_t>(_backgroundMusic.size()));
    // The fallback is stored in the field, so StopMusic and the loop act on the same source.
    if (!_soundOutput.alive()) {
        engine::Log::Warning(
            "MusicManager has no sound output set; it plays through the audio source on its object.");
        _soundOutput = gameObject().GetComponent<engine::AudioSource>();
    }
    PlayBackgroundMusic(DestroyCancellationToken()).Forget();
}

void MusicManager::StopMusic() {
    if (engine::AudioSource* output = _soundOutput.getOrNull()) {
        output->Stop();
    }
}

// FadeIn loops until the source reaches this level, so an authored 1.5 becomes 1 and -0.2 becomes
// 0.
float MusicManager::TargetVolume() const {
    return std::clamp(_volume, 0.0f, 1.0f);
}

Task<void> MusicManager::PlayBackgroundMusic(engine::CancellationToken token) {
    // An empty list must stop here: the loop below indexes the list and takes a remainder by its
    // size.
    if (_backgroundMusic.empty()) {
        engine::Log::Warning("MusicManager has no tracks to play.");
        co_return;
    }
    while (!token.IsCancellationRequested()) {
        engine::AudioSource& output = *_soundOutput;
        output.SetClip(_backgroundMusic[static_cast<size_t>(_currentClipIndex)]);
        output.Play();
        co_await FadeIn(_soundOutput, _fadeDuration, token);
        const engine::AudioClip* clip = _soundOutput->Clip().getOrNull();
        // A missing clip counts as zero length, so the wait drops to nothing. A 60-second clip
        // with 1-second fades waits 58 seconds.
        const float length = clip != nullptr ? clip->Length() : 0.0f;
        // A track shorter than its two fades goes straight from the fade-in to the fade-out.
        co_await engine::async::DelayUnscaled(std::max(0.0f, length - 2.0f * _fadeDuration), token);
        co_await FadeOut(_soundOutput, _fadeDuration, token);
        // With three tracks the index runs 0, 1, 2 and back to 0.
        _currentClipIndex = (_currentClipIndex + 1) % static_cast<int32_t>(_backgroundMusic.size());
    }
}

Task<void> MusicManager::FadeIn(engine::Ref<engine::AudioSource> source, float duration,
                                engine::CancellationToken token) {
    const float target = TargetVolume();
    source->SetVolume(0.0f);
    if (duration > 0.0f) {
        while (source->Volume() < target) {
            source->SetVolume(source->Volume() + engine::Time::DeltaTime() / duration);
            co_await engine::async::Yield(token);
        }
    }
    // Removes the last step's overshoot, and is the whole fade-in when the duration is zero.
    source->SetVolume(target);
}

Task<void> MusicManager::FadeOut(engine::Ref<engine::AudioSource> source, float duration,
                                 engine::CancellationToken token) {
    const float startVolume = source->Volume();
    if (duration > 0.0f) {
        while (source->Volume() > 0.0f) {
            // Each step is scaled by the starting volume, so the fade lasts the full duration at
            // any level: from 0.5 over 2 seconds, a 0.1-second frame takes off 0.025, which makes
            // 20 steps.
            source->SetVolume(source->Volume() - startVolume * engine::Time::DeltaTime() / duration);
            co_await engine::async::Yield(token);
        }
    }
    source->SetVolume(0.0f);
    source->Stop();
}

} // namespace Marrowick::Gorsefield::Sounds
