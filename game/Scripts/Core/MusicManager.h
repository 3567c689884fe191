#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"

namespace Marrowick::Gorsefield::Sounds {

// The town's background music: an endless playlist that starts at a random track and goes on in list
// order, each track fading in at its start and out towards its end. Muting is the mixer's business;
// the playlist runs on while muted. The flow ends when the component is destroyed.
class MusicManager : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::AudioSource>;

    // Picks the first track from a new generator and starts the playlist (not awaited).
    void PlayMusic();
    // Silences the current track at once; the playlist goes on with the next track.
    void StopMusic();

    // Authored settings.
    const std::vector<engine::Ref<engine::AudioClip>>& BackgroundMusic() const { return _backgroundMusic; }
    void SetBackgroundMusic(std::vector<engine::Ref<engine::AudioClip>> tracks) {
        _backgroundMusic = std::move(tracks);
    }
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    const engine::Ref<engine::AudioSource>& SoundOutput() const { return _soundOutput; }
    void SetSoundOutput(engine::Ref<engine::AudioSource> output) { _soundOutput = std::move(output); }
    int32_t CurrentClipIndex() const { return _currentClipIndex; }
    // The generator of the playlist's start: its own, from the run's seed, so that adding music
    // draws nothing from the engine's sequence and shifts no later sound or truck pick.
    static engine::RandomGenerator StartIndexGenerator();
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override { PlayMusic(); }

private:
    engine::async::Task<void> PlayBackgroundMusic(engine::CancellationToken token);
    engine::async::Task<void> FadeIn(engine::Ref<engine::AudioSource> source, float duration,
                                     engine::CancellationToken token);
    engine::async::Task<void> FadeOut(engine::Ref<engine::AudioSource> source, float duration,
                                      engine::CancellationToken token);
    // The level tracks play at: the authored volume within what a source can do.
    float TargetVolume() const;

    std::vector<engine::Ref<engine::AudioClip>> _backgroundMusic;
    float _fadeDuration = 1.0f;
    float _volume = 1.0f;
    engine::Ref<engine::AudioSource> _soundOutput;
    int32_t _currentClipIndex = 0;
};

} // namespace Marrowick::Gorsefield::Sounds
