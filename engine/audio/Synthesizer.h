#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

// Renders sound recipes into samples. Deterministic: the same recipe always gives the same samples.
class Synthesizer {
public:
    static std::vector<float> Render(const SoundRecipe& recipe);
    static std::shared_ptr<AudioClip> MakeClip(const SoundRecipe& recipe);
    // The same clip, its samples made only when first needed (its length known at once).
    static std::shared_ptr<AudioClip> MakeClipOnDemand(SoundRecipe recipe);
    // How many samples Render gives for the recipe.
    static size_t SampleCount(const SoundRecipe& recipe);

    // One layer added into a buffer at the recipe's rate (exposed for building sounds in code).
    static void AddTone(std::span<float> buffer, int sampleRate, const ToneLayer& tone);
    static void AddSequence(std::span<float> buffer, int sampleRate, const NoteSequence& sequence);

    // The envelope's level at a time into a note of the given length.
    static float EnvelopeLevel(const Envelope& envelope, float time, float length);
};

} // namespace engine
