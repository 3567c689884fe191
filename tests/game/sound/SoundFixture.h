/*
 * Gives the sound tests a fresh engine, ready-made sound entries and the log messages they compare
 * against. A test fills a Settings, or calls MakeDefault for the usual one, gets back a manager
 * that is already awake and moves time on with Advance. The inspector reads the manager's own
 * fields, so it depends on how the pool and the list of players are kept. The messages are written
 * out in full here, so a change of wording in the logger has to be repeated in this header.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Plugins/SoundManager/SoundPlayer.h"

namespace Quietwell {
// Reaches the manager's players for the checks the public operations cannot show.
class SoundManagerInspector {
public:
    static size_t IdleCount(const SoundManager& manager) {
        // A manager without a pool counts as having no idle players, so this can be asked at any
        // time.
        return manager._soundPlayerPool ? manager._soundPlayerPool->size() : 0;
    }
    // The player whose output is named "SoundPlayer<n>".
    static void StopImmediate(SoundManager& manager, const engine::AudioSource& output,
                              engine::Vector3 restore) {
        // Cuts the base name off and reads the rest as a number counted from 1: "SoundPlayer12"
        // gives 12 and so _players[11]. A name without a number makes stoi throw, and a number
        // beyond the list makes at throw, so a wrong output ends the test instead of reaching
        // another player.
        const int index =
            std::stoi(output.Name().substr(std::string(SoundManager::SOUNDPLAYER_NAMEBASE).size()));
        manager._players.at(static_cast<size_t>(index - 1))->StopImmediate(restore);
    }
};
} // namespace Quietwell

// A fresh engine per test, a fixed step of 1/64 s (exact in binary) and a seeded random source.
class SoundTest : public ::testing::Test {
protected:
    using SoundManager = Quietwell::SoundManager;
    using GameSound = Quietwell::GameSound;
    static constexpr double Step = 1.0 / 64.0;

    // The defaults describe a roomy, talkative manager, so a test changes just the field it is
    // about. Sounds starts empty; MakeDefault fills it.
    struct Settings {
        int32_t InitialPoolSize = 10;
        bool CanGrowPool = true;
        SoundManager::LoggingType Logging = SoundManager::LoggingType::LogAlways;
        bool CheckUnassigned = true;
        std::vector<SoundManager::SoundEntity> Sounds;
    };

    void SetUp() override { Fresh(); }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
        // A test may switch the editor flag on, and the flag would otherwise carry over to later
        // tests. The seed needs no such step, because SetUp sets it again.
        engine::Application::SetIsEditor(false);
    }

    static void Fresh() {
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(20261225);
        engine::Application::SetIsEditor(false);
    }

    // Half a second at 8 kHz.
    std::shared_ptr<engine::AudioClip> _clip =
        engine::AudioClip::Create("half", std::vector<float>(4000, 0.25f), 8000);

    // Equal low and high pitch leave no range to draw from, so a test knows the exact pitch. The
    // entry refers to the fixture's clip, which has to outlive its use.
    SoundManager::SoundEntity Entry(GameSound kind, float pitch = 1.0f) const {
        SoundManager::SoundEntity entry;
        entry.soundType = kind;
        entry.soundClip = _clip.get();
        entry.pitchLow = entry.pitchHigh = pitch;
        return entry;
    }
    // One entry for each of the six kinds, all on the same half-second clip at pitch 1.
    std::vector<SoundManager::SoundEntity> EveryKind() const {
        return {Entry(GameSound::UiSound),
                Entry(GameSound::NewStar),
                Entry(GameSound::ConstructionCompleted),
                Entry(GameSound::QuestCompleted),
                Entry(GameSound::TruckAdded),
                Entry(GameSound::Upgrade)};
    }

    // Settings are applied before the manager wakes, as a scene file would.
    SoundManager& Make(Settings settings) {
        engine::GameObject& object = engine::GameObject::Create("SoundManager");
        object.SetActive(false);
        SoundManager& manager = object.AddComponent<SoundManager>();
        manager.SetInitialPoolSize(settings.InitialPoolSize);
        manager.SetCanGrowPool(settings.CanGrowPool);
        manager.SetLoggingType(settings.Logging);
        manager.SetCheckUnassignedSounds(settings.CheckUnassigned);
        // settings was passed by value, so its list can be moved out without touching the caller's
        // copy.
        manager.SetSoundList(std::move(settings.Sounds));
        object.SetActive(true);
        return manager;
    }
    SoundManager& MakeDefault() {
        Settings settings;
        settings.Sounds = EveryKind();
        return Make(std::move(settings));
    }

    static void Advance(double seconds) {
        // Rounds to whole frames: 0.1 s is 6.4 steps and runs 6, and a time below 1/128 s runs
        // none.
        const int frames = static_cast<int>(std::lround(seconds / Step));
        for (int i = 0; i < frames; ++i) {
            engine::FrameLoop::RunFrame(Step);
        }
    }
    // Gives an empty name for an output that is not alive, so a test can compare the result of a
    // failed playback without dereferencing it.
    static std::string NameOf(const engine::Ref<engine::AudioSource>& output) {
        return output.alive() ? output->Name() : std::string();
    }
    // Takes the message of each entry, whatever its level, in the order of the sink, so a
    // comparison also checks the order and that nothing else was logged.
    static std::vector<std::string> Warnings(const engine::CapturingLogSink& sink) {
        std::vector<std::string> texts;
        for (const auto& entry : sink.Entries()) {
            texts.push_back(entry.Message);
        }
        return texts;
    }
};

// The logger's texts.
namespace texts {
// Being inline, these constants can sit in a header that several test files include and still have
// one definition.
inline const std::string NoneDefined =
    "No sound entries are defined for the SoundManager. Won't be able to play any sounds.";
inline std::string NoClip(const char* kind) {
    return std::string("An entry for soundtype '") + kind +
           "' missing its AudioClip. This entry will be ignored.";
}
inline std::string SomeNotDefined(const char* kinds) {
    // The kinds are appended just as given, so the caller writes the separators between several
    // names.
    return std::string(
               "SoundManager initialization didn't find any valid sound entries for the following sound "
               "types (these sounds cannot play): ") +
           kinds;
}
inline const std::string Expedite =
    "Sound playback was requested before SoundManager was initialized. Initializing now.";
inline const std::string NoneRequested =
    "Sound playback failed. Soundtype 'None' was requested to play. Specify a valid soundtype.";
inline std::string NoEntry(const char* kind) {
    return std::string("Sound playback failed. Soundtype '") + kind + "' has no sounds assigned to it.";
}
// The counterpart of Grow: this one tells that playback failed for want of a source, while Grow
// tells that a new source was made.
inline const std::string Exhausted = "Sound playback failed, because no AudioSource was available. Increase "
                                     "the initial pool of AudioSources, or "
                                     "enable the on-demand creation of AudioSources.";
inline const std::string Grow = "All AudioSources were busy. New AudioSource had to be instantiated for "
                                "playback. If you see this often, it's "
                                "advisable to increase the initial pool of AudioSources.";
inline std::string ExtraWait(int count) {
    // The count stands in the middle, and the space before the line break is part of the text:
    // ExtraWait(2) reads "Waiting cycle: 2. " and goes on in a new line.
    return "AudioSource wasn't ready for release at the expected time. Waiting cycle: " +
           std::to_string(count) +
           ". \nIf you see this often, consider increasing the RELEASE_MARGIN constant.";
}
} // namespace texts
