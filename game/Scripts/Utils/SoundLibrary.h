#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Ref.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Core/MusicManager.h"

// The game's sounds, synthesised from the recipes under content/audio/ when first heard. "Sounds.json"
// there lists the sound-effect variants (kind, recipe name, volume and pitch ranges) and the music
// playlist; each recipe is "<name>.json" beside it. "Mixer.json" beside them is the mixer: its output
// groups and the volume parameters the options switches set. The library owns the clips and the
// mixer; keep it for as long as anything plays them.
class SoundLibrary {
public:
    static constexpr const char* ManifestFile = "Sounds.json";
    static constexpr const char* MixerFile = "Mixer.json";

    // The library of the content folder scenes are read from (<root>/audio), loaded the first time
    // it is asked for and kept for the process: scene files name its clips and mixer groups.
    static SoundLibrary& Game();

    // A missing or broken manifest, entry or recipe is logged as an error and left out: the game
    // then plays without that sound (a variant keeps its place with no clip, which the sound manager
    // reports and skips; a track leaves the playlist).
    static std::shared_ptr<SoundLibrary> Load(const std::filesystem::path& folder);

    // The clip made from the named recipe; empty when there is none.
    engine::Ref<engine::AudioClip> Clip(std::string_view name) const;
    // The mixer: "Master" alone until a mixer file gave it groups.
    engine::AudioMixer& Mixer() { return *_mixer; }
    const std::vector<Quietwell::SoundManager::SoundEntity>& SoundList() const { return _soundList; }
    const std::vector<engine::Ref<engine::AudioClip>>& BackgroundMusic() const { return _backgroundMusic; }

    // Gives a scene's components the library's sounds (before they wake).
    void ApplyTo(Quietwell::SoundManager& manager) const;
    void ApplyTo(Marrowick::Gorsefield::Sounds::MusicManager& music) const;

    // Fills a manager loaded from a scene file whose list was left empty (before it wakes).
    void FillIfEmpty(Quietwell::SoundManager& manager) const;
    void FillIfEmpty(Marrowick::Gorsefield::Sounds::MusicManager& music) const;

private:
    void LoadMixer(const std::filesystem::path& file);
    // The clip of a recipe, made the first time it is asked for; empty (logged) when it cannot be.
    engine::Ref<engine::AudioClip> MakeClip(const std::filesystem::path& folder, const std::string& name);

    engine::OrderedMap<std::string, std::shared_ptr<engine::AudioClip>> _clips;
    std::vector<Quietwell::SoundManager::SoundEntity> _soundList;
    std::vector<engine::Ref<engine::AudioClip>> _backgroundMusic;
    std::unique_ptr<engine::AudioMixer> _mixer = std::make_unique<engine::AudioMixer>();
};
