// No scene file: a sound manager on an object made in code, and the game's sound library read from
// content/audio.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Utils/SoundLibrary.h"

using Quietwell::GameSound;
using Quietwell::SoundManager;

// Steady play: a sound requested every frame of a 60 Hz game, each short enough that the default
// pool of ten players serves them all (pop, three draws, start, release wait, push back).
static void BM_PlaySoundEveryFrame(benchmark::State& state) {
    engine::FrameLoop::Reset();
    engine::AudioSystem::Reset();
    auto clip = engine::AudioClip::Create("tick", std::vector<float>(4410, 0.1f), 44100);
    engine::GameObject& object = engine::GameObject::Create("Sounds");
    object.SetActive(false);
    SoundManager& manager = object.AddComponent<SoundManager>();
    SoundManager::SoundEntity entry;
    entry.soundType = GameSound::NewStar;
    entry.soundClip = clip.get();
    entry.pitchLow = 0.9f;
    entry.pitchHigh = 1.1f;
    manager.SetSoundList({entry});
    manager.SetLoggingType(SoundManager::LoggingType::None);
    object.SetActive(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.PlaySound(GameSound::NewStar));
        engine::FrameLoop::RunFrame(1.0 / 60.0);
    }
    state.counters["players"] = static_cast<double>(object.transform().ChildCount());
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_PlaySoundEveryFrame);

// Start-up: the game's sound library read from its recipes (no clip is made until it is heard).
static void BM_LoadSoundLibrary(benchmark::State& state) {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    const auto folder = std::filesystem::path(source ? source : ".") / "content" / "audio";
    for (auto _ : state) {
        auto library = SoundLibrary::Load(folder);
        benchmark::DoNotOptimize(library.get());
    }
}
BENCHMARK(BM_LoadSoundLibrary)->Unit(benchmark::kMillisecond);

// The same with every clip made, as a sound device comes to when all have been heard: the work the
// start no longer does.
static void BM_LoadSoundLibraryAndMakeEveryClip(benchmark::State& state) {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    const auto folder = std::filesystem::path(source ? source : ".") / "content" / "audio";
    for (auto _ : state) {
        auto library = SoundLibrary::Load(folder);
        for (const auto& sound : library->SoundList()) {
            if (const engine::AudioClip* clip = sound.soundClip.getOrNull()) {
                benchmark::DoNotOptimize(clip->Samples().data());
            }
        }
        for (const auto& track : library->BackgroundMusic()) {
            benchmark::DoNotOptimize(track->Samples().data());
        }
    }
}
BENCHMARK(BM_LoadSoundLibraryAndMakeEveryClip)->Unit(benchmark::kMillisecond);
