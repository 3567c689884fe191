// The sound, music and vibration managers as a scene file sets them up.

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Core/MusicManager.h"
#include "game/Scripts/Utils/VibrationManager.h"
#include "tests/support/SceneHarness.h"

namespace {

using Quietwell::GameSound;
using Quietwell::SoundManager;
using MusicManager = Marrowick::Gorsefield::Sounds::MusicManager;

// Opens scene files through the harness and inspects the managers that come out. A scene file
// refers to clips and mixer groups by name, so SetUp must register both lookups before a test
// opens one.
class SoundSceneFileTest : public testing::Test {
protected:
    void SetUp() override {
        effects = &mixer.AddGroup("Effects");
        music = &mixer.AddGroup("Music");
        harness.Registry().RegisterNamedObjects<engine::AudioClip>([this](std::string_view name) {
            for (const auto& clip : clips) {
                if (clip->Name() == name) {
                    return clip.get();
                }
            }
            // An unknown name gives null, which makes the load fail with an error, as the
            // UnknownClip case with "Gong" shows. The cast gives both return statements the same
            // type, as the lambda's deduced return type requires.
            return static_cast<engine::AudioClip*>(nullptr);
        });
        harness.Registry().RegisterNamedObjects<engine::AudioMixerGroup>(
            [this](std::string_view name) { return mixer.FindGroup(name); });
    }

    std::filesystem::path Fixture() const {
        return testsupport::SourcePath("tests/game/sound/fixtures/SoundScene.json");
    }

    // Kept until after the harness has closed the scene that plays them.
    engine::AudioMixer mixer;
    engine::AudioMixerGroup* effects = nullptr;
    engine::AudioMixerGroup* music = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> clips{
        engine::AudioClip::Create("Chime", std::vector<float>(engine::AudioClip::DefaultSampleRate, 0.0f)),
        engine::AudioClip::Create("Tune", std::vector<float>(3 * engine::AudioClip::DefaultSampleRate, 0.0f)),
    };
    // Declared last because members are destroyed in reverse order: the scene goes first, then the
    // clips and the mixer it uses.
    testsupport::SceneHarness harness;
};

TEST_F(SoundSceneFileTest, TheSoundManagerTakesItsSettingsAndVariantsFromTheFile) {
    ASSERT_TRUE(harness.OpenFile(Fixture())) << harness.LogText();
    auto* manager = harness.Find("Audio")->GetComponent<SoundManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->InitialPoolSize(), 3);
    EXPECT_EQ(manager->MixerGroup().getOrNull(), effects);
    EXPECT_FALSE(manager->CanGrowPool());
    EXPECT_EQ(manager->GetLoggingType(), SoundManager::LoggingType::LogAlways);
    EXPECT_FALSE(manager->CheckUnassignedSounds());

    // Entries stay as written, in file order: two share the Upgrade kind, and the one without a
    // clip is kept with an empty reference rather than dropped.
    const std::vector<SoundManager::SoundEntity>& list = manager->SoundList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].soundType, GameSound::ConstructionCompleted);
    EXPECT_EQ(list[0].soundClip.getOrNull(), clips[0].get());
    EXPECT_FLOAT_EQ(list[0].volumeLow, 0.5f);
    EXPECT_FLOAT_EQ(list[0].volumeHigh, 0.75f);
    EXPECT_FLOAT_EQ(list[0].pitchLow, 1.25f);
    EXPECT_FLOAT_EQ(list[0].pitchHigh, 1.5f);
    EXPECT_EQ(list[1].soundType, GameSound::Upgrade);
    EXPECT_EQ(list[1].soundClip.getOrNull(), nullptr);
    EXPECT_FLOAT_EQ(list[1].volumeHigh, 1.0f); // left out: the default
    EXPECT_EQ(list[2].soundType, GameSound::Upgrade);
}

// Three players and no growth allow three sounds at once. One ConstructionCompleted and two
// Upgrade sounds use them up, and no time passes in between, so the fourth request has to come
// back empty.
TEST_F(SoundSceneFileTest, TheLoadedManagerPlaysThroughItsPoolAndMixerGroup) {
    ASSERT_TRUE(harness.OpenFile(Fixture())) << harness.LogText();
    auto* manager = harness.Find("Audio")->GetComponent<SoundManager>();
    // Woken with the scene: the pool holds the file's three players, routed to its group.
    for (const char* name : {"Audio/SoundPlayer1", "Audio/SoundPlayer2", "Audio/SoundPlayer3"}) {
        engine::GameObject* player = harness.Find(name);
        ASSERT_NE(player, nullptr) << name;
        EXPECT_EQ(player->GetComponent<engine::AudioSource>()->OutputAudioMixerGroup().getOrNull(), effects);
    }
    EXPECT_EQ(harness.Find("Audio/SoundPlayer4"), nullptr);
    // The variant without a clip is reported, the others are playable.
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Warning, "Upgrade"));

    engine::Ref<engine::AudioSource> first = manager->PlaySound(GameSound::ConstructionCompleted);
    ASSERT_TRUE(first.alive());
    EXPECT_EQ(first->Clip().getOrNull(), clips[0].get());
    // Volume and pitch are drawn at random from the entry's ranges, so the limits are checked and
    // not exact values.
    EXPECT_GE(first->Volume(), 0.5f);
    EXPECT_LE(first->Volume(), 0.75f);
    EXPECT_GE(first->Pitch(), 1.25f);
    EXPECT_LE(first->Pitch(), 1.5f);
    // One of the two Upgrade entries has no clip, so both requests have to be served by the other.
    EXPECT_TRUE(manager->PlaySound(GameSound::Upgrade).alive());
    EXPECT_TRUE(manager->PlaySound(GameSound::Upgrade).alive());
    // The file does not let the pool grow: a fourth sound at once is refused.
    EXPECT_FALSE(manager->PlaySound(GameSound::Upgrade).alive());
}

TEST_F(SoundSceneFileTest, TheMusicManagerPlaysTheFilesPlaylistThroughTheNamedOutput) {
    // A run seed whose playlist starts on the long track, which reaches its full volume.
    for (uint32_t seed = 1;; ++seed) {
        // Tries seeds 1, 2, 3 and so on until one makes Next(0, 2) give 0. The seed that ends the
        // loop stays set while the scene opens, so that the manager's choice of a first track
        // starts from it; seeding again in between would lose that.
        engine::Random::InitState(seed);
        if (MusicManager::StartIndexGenerator().Next(0, 2) == 0) {
            break;
        }
    }
    ASSERT_TRUE(harness.OpenFile(Fixture())) << harness.LogText();
    auto* manager = harness.Find("Music")->GetComponent<MusicManager>();
    auto* output = harness.Find("Music")->GetComponent<engine::AudioSource>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->BackgroundMusic().size(), 2u);
    EXPECT_FLOAT_EQ(manager->FadeDuration(), 0.5f);
    EXPECT_FLOAT_EQ(manager->Volume(), 0.8f);
    EXPECT_EQ(manager->SoundOutput().getOrNull(), output);
    EXPECT_FALSE(harness.Log().Contains(engine::LogLevel::Warning, "no sound output"));

    harness.Seconds(1.0); // past the fade-in (0.8 of a half-second rise)
    EXPECT_TRUE(output->IsPlaying());
    EXPECT_EQ(output->Clip().getOrNull(),
              manager->BackgroundMusic()[manager->CurrentClipIndex()].getOrNull());
    EXPECT_FLOAT_EQ(output->Volume(), 0.8f);
    EXPECT_EQ(output->OutputAudioMixerGroup().getOrNull(), music);
}

TEST_F(SoundSceneFileTest, TheVibrationManagerRegistersFromTheFile) {
    ASSERT_TRUE(harness.OpenFile(Fixture())) << harness.LogText();
    // Instance throws unless opening the scene has registered a VibrationManager. The count of one
    // also relies on an empty request list beforehand and on the stored preference not switching
    // vibration off.
    VibrationManager::Instance()->Vibrate(engine::services::HapticKind::MediumImpact);
    ASSERT_EQ(engine::services::Haptics::Requests().size(), 1u);
    EXPECT_EQ(engine::services::Haptics::Requests()[0].Kind, engine::services::HapticKind::MediumImpact);
}

// One faulty scene: Fields is a piece of JSON pasted in after the component's type, and Reported
// is text the error log must contain, either a field's name or the value that could not be
// resolved.
struct BadField {
    const char* Name;
    const char* Component;
    const char* Fields;
    const char* Reported;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it, the raw bytes of the struct would be shown.
void PrintTo(const BadField& bad, std::ostream* out) {
    *out << bad.Name;
}

class SoundSceneFileBadFieldTest : public SoundSceneFileTest, public testing::WithParamInterface<BadField> {};

TEST_P(SoundSceneFileBadFieldTest, IsReportedWithItsPlaceAndTheSceneOpensEmpty) {
    const BadField& bad = GetParam();
    const std::filesystem::path file = harness.DataDir() / "Bad.json";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before it is opened as a scene. UnknownLoggingType, for example, gives
    // the component {"type": "SoundManager", "_loggingType": "Loud"}.
    std::ofstream(file)
        << R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource"}, {"type": ")"
        << bad.Component << R"(", )" << bad.Fields << "}]}]}";
    EXPECT_FALSE(harness.OpenFile(file));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error, bad.Reported)) << harness.LogText();
    // The object's name and its AudioSource are valid, yet it must be absent: one bad field
    // rejects the whole scene, not just its component.
    EXPECT_EQ(harness.Find("Music"), nullptr);
}

// The generator at the end turns Name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSceneFileBadFieldTest,
    testing::Values(
        BadField{"UnknownLoggingType", "SoundManager", R"("_loggingType": "Loud")", "_loggingType"},
        BadField{"FractionalPoolSize", "SoundManager", R"("_initialPoolSize": 1.5)", "_initialPoolSize"},
        BadField{"UnknownClip", "SoundManager",
                 R"("_soundList": [{"soundType": "Upgrade", "soundClip": "Gong"}])", "Gong"},
        BadField{"UnknownSoundType", "SoundManager", R"("_soundList": [{"soundType": "Thunder"}])",
                 "soundType"},
        BadField{"UnknownMixerGroup", "SoundManager", R"("_mixerGroup": "Voices")", "Voices"},
        BadField{"PlaylistNotAList", "MusicManager", R"("_backgroundMusic": "Tune")", "_backgroundMusic"},
        BadField{"OutputNotInTheScene", "MusicManager", R"("_soundOutput": "Nowhere")", "Nowhere"}),
    [](const testing::TestParamInfo<BadField>& param) { return std::string(param.param.Name); });

} // namespace
