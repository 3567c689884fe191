/*
 * Loads the sound library from the game's own content and then from small folders written for each
 * case, and checks the entries, clips, tracks and log. The first test goes on into a scene:
 * ApplyTo hands the sounds and the music to their managers while the object is inactive, and after
 * it wakes each kind is played. The second walks a table of faulty data, where a load has to keep
 * what it can use and log a single error.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/Utils/SoundLibrary.h"
#include "tests/game/sound/SoundFixture.h"
#include "tests/support/TempDir.h"

using Marrowick::Gorsefield::Sounds::MusicManager;

namespace {

std::filesystem::path AudioContent() {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    // Without the variable the path is relative to the working directory, so the test then has to
    // run from the source root.
    return std::filesystem::path(source ? source : ".") / "content" / "audio";
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as written. The temporary stream closes at the end of the
    // statement, so the file is complete before it is loaded.
    std::ofstream(path, std::ios::binary) << text;
}

// The largest distance from 0 on either side: samples of -0.8 and 0.3 give 0.8. An empty clip
// gives 0 and so fails the checks for loudness.
float Peak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (float sample : clip.Samples()) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

class SoundLibraryTest : public SoundTest {};

TEST_F(SoundLibraryTest, TheGamesSoundsAreMadeFromItsRecipesAndPlayInATown) {
    engine::ScopedLogCapture log;
    const auto library = SoundLibrary::Load(AudioContent());
    EXPECT_TRUE(log->Entries().empty());

    std::set<GameSound> kinds;
    // Holds whole sample arrays, so two entries with identical sound fall together and the set
    // ends up smaller than the list.
    std::set<std::vector<float>> distinct;
    for (const SoundManager::SoundEntity& entry : library->SoundList()) {
        SCOPED_TRACE(Quietwell::ToString(entry.soundType));
        ASSERT_TRUE(entry.soundClip.alive());
        kinds.insert(entry.soundType);
        const engine::AudioClip& clip = *entry.soundClip;
        EXPECT_GT(clip.Length(), 0.03f);
        EXPECT_LT(clip.Length(), 1.5f);
        // A peak above 0.2 rules out a nearly silent clip, and one of at most 1 keeps the samples
        // within full scale.
        EXPECT_GT(Peak(clip), 0.2f);
        EXPECT_LE(Peak(clip), 1.0f);
        EXPECT_LE(entry.volumeLow, entry.volumeHigh);
        EXPECT_LE(entry.pitchLow, entry.pitchHigh);
        distinct.emplace(clip.Samples().begin(), clip.Samples().end());
    }
    // Compares the whole set, so a kind without an entry fails just as an unexpected one does.
    EXPECT_EQ(kinds,
              (std::set<GameSound>{GameSound::UiSound, GameSound::NewStar, GameSound::ConstructionCompleted,
                                   GameSound::QuestCompleted, GameSound::TruckAdded, GameSound::Upgrade}));
    EXPECT_EQ(distinct.size(), library->SoundList().size()) << "every variant sounds different";
    ASSERT_GE(library->BackgroundMusic().size(), 2u);
    for (const auto& track : library->BackgroundMusic()) {
        EXPECT_GE(track->Length(), 60.0f) << track->Name();
        EXPECT_GT(Peak(*track), 0.2f);
        EXPECT_LE(Peak(*track), 1.0f);
    }

    // In a scene: every kind plays without a warning, and the playlist starts.
    engine::GameObject& object = engine::GameObject::Create("Audio");
    object.SetActive(false);
    SoundManager& sounds = object.AddComponent<SoundManager>();
    // Logging is fully on, so a warning from the manager would reach the capture and fail the last
    // check.
    sounds.SetLoggingType(SoundManager::LoggingType::LogAlways);
    library->ApplyTo(sounds);
    MusicManager& music = object.AddComponent<MusicManager>();
    library->ApplyTo(music);
    // The source comes with the MusicManager added above, so this line has to follow AddComponent.
    music.SetSoundOutput(object.GetComponent<engine::AudioSource>());
    object.SetActive(true);
    for (const GameSound kind : kinds) {
        EXPECT_TRUE(sounds.PlaySound(kind)->IsPlaying());
    }
    Advance(1.0);
    EXPECT_TRUE(object.GetComponent<engine::AudioSource>()->IsPlaying());
    // The capture has been open since before the load, so this covers loading, waking and a second
    // of playing.
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(SoundLibraryTest, MissingOrBrokenDataIsLoggedAndLeftOut) {
    const std::string goodRecipe = R"({"tones":[{"frequency":660,"duration":0.2}]})";
    struct Case {
        // Sounds counts the entries that are kept and WithClips those among them whose clip is
        // alive. ErrorParts are pieces to find in the message, because the full text may hold the
        // path of a temporary folder.
        const char* Name;
        std::string Manifest; // none written when empty
        std::string BrokenRecipe;
        size_t Sounds, WithClips, Tracks;
        std::vector<std::string> ErrorParts;
    };
    // A recipe that fails leaves its sound entry in the list without a clip but drops its music
    // track: with "good" and "gone" in both lists, 2 sounds, 1 clip and 1 track remain. An entry
    // of unknown kind is dropped whole, so 2 become 1. The gain of 1e400 is beyond the range of a
    // double and is reported as invalid JSON.
    const std::vector<Case> cases{
        {"no manifest", "", "", 0, 0, 0, {"No sounds: Config file", "Sounds.json cannot be opened"}},
        {"manifest not JSON", "{", "", 0, 0, 0, {"Sounds.json is not valid JSON"}},
        {"a recipe file missing",
         R"({"SoundList":[{"soundType":"NewStar","soundClip":"good"},{"soundType":"Upgrade","soundClip":"gone"}],
             "BackgroundMusic":["gone","good"]})",
         "",
         2,
         1,
         1,
         {"Sound 'gone' left out:", "gone.json: cannot be read"}},
        {"a recipe with a wrong member",
         R"({"SoundList":[{"soundType":"NewStar","soundClip":"broken"}],"BackgroundMusic":["broken"]})",
         R"({"tones":[{"frequncy":440}]})",
         1,
         0,
         0,
         {"Sound 'broken' left out:", "broken.json: ", "unknown member 'frequncy'"}},
        {"a recipe with a number out of range",
         R"({"SoundList":[{"soundType":"NewStar","soundClip":"broken"},{"soundType":"Upgrade","soundClip":"good"}]})",
         R"({"gain":1e400})",
         2,
         1,
         0,
         {"Sound 'broken' left out:", "broken.json: ", "not valid JSON"}},
        {"an entry with an unknown kind",
         R"({"SoundList":[{"soundType":"Fanfare","soundClip":"good"},{"soundType":"TruckAdded","soundClip":"good"}]})",
         "",
         1,
         1,
         0,
         {"Sound list", "$.SoundList[0].soundType", "Fanfare"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // A new folder for each case, so files from the case before cannot be picked up.
        testsupport::TempDir dir;
        if (!test.Manifest.empty()) {
            WriteFile(dir.Path() / SoundLibrary::ManifestFile, test.Manifest);
        }
        WriteFile(dir.Path() / "good.json", goodRecipe);
        // Always written, with the good recipe when the case has no broken one.
        WriteFile(dir.Path() / "broken.json", test.BrokenRecipe.empty() ? goodRecipe : test.BrokenRecipe);
        engine::ScopedLogCapture log;
        const auto library = SoundLibrary::Load(dir.Path());
        EXPECT_EQ(library->SoundList().size(), test.Sounds);
        size_t withClips = 0;
        for (const auto& entry : library->SoundList()) {
            withClips += entry.soundClip.alive() ? 1 : 0;
        }
        EXPECT_EQ(withClips, test.WithClips);
        EXPECT_EQ(library->BackgroundMusic().size(), test.Tracks);
        // One error per load, even where "gone" or "broken" is named by both lists. It has to be
        // an ASSERT, because the next lines read entry 0.
        ASSERT_EQ(log->Entries().size(), 1u);
        EXPECT_EQ(log->Entries()[0].Level, engine::LogLevel::Error);
        for (const std::string& part : test.ErrorParts) {
            EXPECT_NE(log->Entries()[0].Message.find(part), std::string::npos) << log->Entries()[0].Message;
        }
    }
}

} // namespace
