// No scene: the voice table and the synthesiser on their own.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoices.h"
#include "engine/audio/Synthesizer.h"

using namespace engine;

// One device callback's worth of mixing (1024 frames at 44.1 kHz, ~23 ms) over looping voices at
// assorted pitches routed through a group: the audio thread's steady cost.
static void BM_MixCallback(benchmark::State& state) {
    AudioMixer mixer;
    AudioMixerGroup& group = mixer.AddGroup("Sound");
    auto samples = std::make_shared<const std::vector<float>>(44100, 0.1f);
    AudioVoices voices;
    for (int64_t i = 0; i < state.range(0); ++i) {
        voices.Start(
            {samples, 44100, 0.5f, 0.75f + 0.05f * static_cast<float>(i % 10), true, group.GainNode()});
    }
    std::vector<float> output(1024);
    for (auto _ : state) {
        voices.Mix(output, 44100);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(10)->Arg(32);

// Making a 30 s music track from a recipe, as a device does the first time the track plays.
static void BM_RenderMusic(benchmark::State& state) {
    const SoundRecipe recipe = SoundRecipe::Parse(R"({"sampleRate":22050,"sequences":[
        {"wave":"triangle","tempo":120,"repeat":8,"volume":0.5,
         "notes":["C4","E4","G4","C5","A3","C4","E4","A4","F3","A3","C4","F4","G3","B3","D4","G4"]},
        {"wave":"square","duty":0.25,"tempo":120,"repeat":16,"volume":0.2,"notes":["C3:2","A2:2","F2:2","G2:2"]}]})");
    for (auto _ : state) {
        auto samples = Synthesizer::Render(recipe);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond);
