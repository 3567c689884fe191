#include "game/Scripts/Utils/SoundLibrary.h"

#include <map>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/json/Node.h"
#include "engine/scenefile/SceneFile.h"
#include "game/Scripts/Configs/ConfigFile.h"

using Quietwell::SoundManager;

SoundLibrary& SoundLibrary::Game() {
    // One per content folder: tests open towns from folders of their own.
    static std::map<std::filesystem::path, std::shared_ptr<SoundLibrary>> libraries;
    const std::filesystem::path folder = engine::scenefile::SceneFiles::ContentRoot() / "audio";
    // Indexing creates a null entry for a new folder, which the test below fills. References into
    // a std::map survive later insertions, so another folder's library doesn't disturb this one.
    std::shared_ptr<SoundLibrary>& library = libraries[folder];
    if (!library) {
        // A content folder without sounds (a test's own) plays silently; a broken list is an error.
        library =
            std::filesystem::exists(folder / ManifestFile) ? Load(folder) : std::make_shared<SoundLibrary>();
    }
    // The static map keeps its shared pointer, so the returned reference stays valid after this
    // call. A library left empty by an unreadable list is kept too, and isn't loaded again.
    return *library;
}

void SoundLibrary::LoadMixer(const std::filesystem::path& file) {
    engine::json::Tree tree;
    try {
        tree = ConfigFile::ReadTree(file);
    } catch (const ConfigFileError& error) {
        engine::Log::Error(std::string("No mixer groups: ") + error.what());
        return;
    }
    try {
        const engine::json::Node root(tree);
        if (auto groups = root.Member("groups")) {
            for (const engine::json::Node& entry : groups->Elements()) {
                std::string name;
                // The parent used when the entry names none.
                std::string parent = "Master";
                std::string exposed;
                entry.Read("name", name);
                entry.Read("parent", parent);
                entry.Read("exposedVolume", exposed);
                // Looked up among the groups made so far, so order in the file matters: a group
                // naming "Effects" as its parent is skipped if "Effects" comes after it.
                engine::AudioMixerGroup* parentGroup = _mixer->FindGroup(parent);
                if (name.empty() || parentGroup == nullptr) {
                    engine::Log::Error("Mixer " + file.string() + " at " + entry.Path() +
                                       ": a group needs a name and a parent listed before it");
                    continue;
                }
                engine::AudioMixerGroup& group = _mixer->AddGroup(name, parentGroup);
                // An empty name leaves the group's volume unexposed.
                if (!exposed.empty()) {
                    _mixer->ExposeVolume(exposed, group);
                }
            }
        }
    } catch (const engine::json::ConversionError& error) {
        // A conversion error ends the whole list, unlike the skipped entry above; groups already
        // added stay in the mixer.
        engine::Log::Error("Mixer " + file.string() + " at " + error.Path() + ": " + error.Detail());
    }
}

std::shared_ptr<SoundLibrary> SoundLibrary::Load(const std::filesystem::path& folder) {
    auto library = std::make_shared<SoundLibrary>();
    // The mixer file is optional: without it the library keeps the mixer it was constructed with,
    // and no error is logged.
    if (std::filesystem::exists(folder / MixerFile)) {
        library->LoadMixer(folder / MixerFile);
    }
    const std::filesystem::path manifest = folder / ManifestFile;
    engine::json::Tree tree;
    try {
        tree = ConfigFile::ReadTree(manifest);
    } catch (const ConfigFileError& error) {
        engine::Log::Error(std::string("No sounds: ") + error.what());
        // Returns a usable library without sounds, never null, and any mixer groups loaded above
        // are kept.
        return library;
    }
    const engine::json::Node root(tree);
    auto describe = [&manifest](const engine::json::ConversionError& error) {
        return "Sound list " + manifest.string() + " at " + error.Path() + ": " + error.Detail();
    };
    try {
        if (auto list = root.Member("SoundList")) {
            for (const engine::json::Node& entry : list->Elements()) {
                // Each entry has its own try, so one with a wrong value is logged and dropped
                // while the rest still load. The outer catch handles errors in the lists
                // themselves.
                try {
                    SoundManager::SoundEntity sound;
                    entry.Read("soundType", sound.soundType);
                    std::string clip;
                    entry.Read("soundClip", clip);
                    entry.Read("volumeLow", sound.volumeLow);
                    entry.Read("volumeHigh", sound.volumeHigh);
                    entry.Read("pitchLow", sound.pitchLow);
                    entry.Read("pitchHigh", sound.pitchHigh);
                    sound.soundClip = library->MakeClip(folder, clip);
                    // A sound is listed even when its clip couldn't be made; its soundClip is then
                    // an empty reference.
                    library->_soundList.push_back(sound);
                } catch (const engine::json::ConversionError& error) {
                    engine::Log::Error(describe(error));
                }
            }
        }
        if (auto music = root.Member("BackgroundMusic")) {
            for (const engine::json::Node& track : music->Elements()) {
                try {
                    // Music differs from the sounds above: a track without a clip is left out of
                    // the list.
                    if (engine::Ref<engine::AudioClip> clip =
                            library->MakeClip(folder, track.As<std::string>())) {
                        library->_backgroundMusic.push_back(clip);
                    }
                } catch (const engine::json::ConversionError& error) {
                    engine::Log::Error(describe(error));
                }
            }
        }
    } catch (const engine::json::ConversionError& error) {
        engine::Log::Error(describe(error));
    }
    return library;
}

engine::Ref<engine::AudioClip> SoundLibrary::Clip(std::string_view name) const {
    // Only looks up clips already made and loads nothing. An unknown name and a clip that failed
    // to load both give an empty reference.
    const auto* clip = _clips.Find(std::string(name));
    return clip != nullptr && *clip ? engine::Ref<engine::AudioClip>(clip->get())
                                    : engine::Ref<engine::AudioClip>();
}

engine::Ref<engine::AudioClip> SoundLibrary::MakeClip(const std::filesystem::path& folder,
                                                      const std::string& name) {
    if (const auto* made = _clips.Find(name)) {
        return *made ? engine::Ref<engine::AudioClip>(made->get()) : engine::Ref<engine::AudioClip>();
    }
    std::shared_ptr<engine::AudioClip> clip;
    try {
        engine::SoundRecipe recipe = engine::SoundRecipe::Load(folder / (name + ".json"));
        if (recipe.Name.empty()) {
            recipe.Name = name;
        }
        // Made when first heard: a run without a sound device never makes them at all.
        clip = engine::Synthesizer::MakeClipOnDemand(std::move(recipe));
    } catch (const engine::SoundRecipeError& error) {
        engine::Log::Error(std::string("Sound '") + name + "' left out: " + error.what());
    }
    _clips.Set(name, clip);
    return clip ? engine::Ref<engine::AudioClip>(clip.get()) : engine::Ref<engine::AudioClip>();
}

void SoundLibrary::ApplyTo(SoundManager& manager) const {
    manager.SetSoundList(_soundList);
}

void SoundLibrary::ApplyTo(Marrowick::Gorsefield::Sounds::MusicManager& music) const {
    music.SetBackgroundMusic(_backgroundMusic);
}

void SoundLibrary::FillIfEmpty(SoundManager& manager) const {
    // A manager that already has sounds keeps its own list whole; the two lists are never merged.
    if (manager.SoundList().empty()) {
        ApplyTo(manager);
    }
}

void SoundLibrary::FillIfEmpty(Marrowick::Gorsefield::Sounds::MusicManager& music) const {
    if (music.BackgroundMusic().empty()) {
        ApplyTo(music);
    }
}
