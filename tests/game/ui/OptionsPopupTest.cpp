/*
 * Checks that the options popup brings the saved record, the on-screen switches, the mixer volumes
 * and the vibration preference into agreement. Each test opens a town scene built from text,
 * places a record on the level before the first frame, and reads the effects after the popup has
 * started. Later taps go the other way: a switch changes its setting and puts a new record on the
 * level. Records are compared by pointer, which tells a kept record from a replaced one.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/UI/OptionsPopup.h"
#include "game/Scripts/Utils/VibrationManager.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace {

using Marrowick::Stonequay::Core::LevelManager;
using Marrowick::Stonequay::SaveSystem::OptionsData;

// Hands the scene's own level object to the container, so what is injected and what the tests
// fetch by name are the same instance.
class OptionsInstaller : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override {
        // The reference is dereferenced without a check, so the scene must name an existing level.
        container.Bind<LevelManager>().FromInstance(*_levelManager);
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        // The key must match the one in the scene text, which links the installer to the object
        // called Level.
        visitor.Field("_levelManager", _levelManager);
    }

private:
    engine::Ref<LevelManager> _levelManager;
};

// One switch at x: its toggle (authored on) with the controller, and its view as a child with a knob.
std::string Switch(const std::string& name, int x, const std::string& controller) {
    // For the name Music the switch is Canvas/Options/Music and its view
    // Canvas/Options/Music/MusicView, with the knob one level below. The controller text is pasted
    // in as the last entry of the component list, so it must be one complete JSON object without a
    // trailing comma.
    const std::string path = "Canvas/Options/" + name;
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Image"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 50],
         "anchoredPosition": [)" +
           std::to_string(x) + R"(, 1000]},
        {"type": "Toggle", "isOn": true},
        )" +
           controller +
           R"(],
      "children": [{"name": ")" +
           name + R"(View", "components": [
        {"type": "ToggleView", "_background": ")" +
           path + R"(", "_onColor": [0, 1, 0], "_offColor": [1, 0, 0],
         "_toggle": ")" +
           path + "/" + name + R"(View/Knob", "_onPosition": [25, 0], "_offPosition": [-25, 0]}],
        "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]})";
}

// Builds the controller entry for a switch that drives a mixer volume. The view path repeats the
// naming rule of Switch, so the two must change together.
std::string AudioSwitch(const std::string& name, int x, const std::string& group,
                        const std::string& parameter) {
    return Switch(name, x,
                  R"({"type": "AudioToggleController", "_toggleView": "Canvas/Options/)" + name + "/" + name +
                      R"(View", "_mixerGroup": ")" + group + R"(", "_mixerParameter": ")" + parameter +
                      R"("})");
}

// The flag drops the whole vibration object from the scene, comma included, which leaves valid
// JSON in both cases. The switches sit at x = 200, 500 and 800 with y = 1000, and the tests tap
// exactly these points.
std::string TownScene(bool withVibrationManager) {
    return R"({"objects": [
  {"name": "Context", "components": [
    {"type": "SceneContext", "Installers": [{"ref": "Context", "component": "OptionsInstaller"}]},
    {"type": "OptionsInstaller", "_levelManager": "Level"}]},
  {"name": "Level", "components": [{"type": "LevelManager"}]},)" +
           std::string(withVibrationManager
                           ? R"({"name": "Vibration", "components": [{"type": "VibrationManager"}]},)"
                           : "") +
           R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Options", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "OptionsPopup", "_uiGroup": "Canvas/Options", "_musicToggle": "Canvas/Options/Music",
       "_soundsToggle": "Canvas/Options/Sounds", "_hapticToggle": "Canvas/Options/Haptic"}],
     "children": [)" +
           AudioSwitch("Music", 200, "Music", "MusicVolume") + ",\n" +
           AudioSwitch("Sounds", 500, "Sounds", "SoundsVolume") + ",\n" +
           Switch(
               "Haptic", 800,
               R"({"type": "VibrationToggleController", "_toggleView": "Canvas/Options/Haptic/HapticView"})") +
           R"(]}]}
]})";
}

class OptionsPopupTest : public GameSceneTest {
protected:
    // Prepares types and mixer but opens no scene, because each test chooses its own record first.
    // All of it has to be in place before OpenTown, which resolves component types and mixer
    // groups by name.
    void SetUp() override {
        GameSceneTest::SetUp();
        _registry.Register<OptionsInstaller>("OptionsInstaller");
        // The test level is registered under the plain type name, so the scene text and the
        // installer need no special case.
        _registry.Register<testsupport::RecordsOnlyLevelManager>("LevelManager");
        _registry.Register<VibrationManager>("VibrationManager");
        _music = &_mixer.AddGroup("Music");
        _sounds = &_mixer.AddGroup("Sounds");
        _mixer.ExposeVolume("MusicVolume", *_music);
        _mixer.ExposeVolume("SoundsVolume", *_sounds);
        _registry.RegisterNamedObjects<engine::AudioMixerGroup>(
            [this](std::string_view name) { return _mixer.FindGroup(name); });
        // The mixer's authored levels, so a change shows.
        _mixer.SetFloat("MusicVolume", -10.0f);
        // The value -10 is neither the 0 of a switch that is on nor the -80 of one that is off, so
        // a volume that was left alone cannot pass for one that was applied.
        _mixer.SetFloat("SoundsVolume", -10.0f);
    }

    // Opens the town with the record the level start loaded (none: the level has none yet), then
    // lets the popup start.
    void OpenTown(std::shared_ptr<OptionsData> saved, bool withVibrationManager = true) {
        // The order matters: opening composes and wakes the objects, the record is then set, and
        // the first frame starts the popup, which reads it. Setting the record after that frame
        // would be too late.
        AddScene("City", TownScene(withVibrationManager));
        engine::SceneManager::SetBuildList({"City"});
        Open("City");
        if (saved) {
            Get<LevelManager>("Level").SetOptionsData(saved);
        }
        Frames(1);
    }
    float Decibels(const char* parameter) const {
        float value = 0.0f;
        // An unknown parameter fails the test here. Without this check the initial 0 would look
        // like a switch that is on.
        EXPECT_TRUE(_mixer.GetFloat(parameter, value));
        return value;
    }
    // Returns the toggle's state and on the way checks that the background colour agrees with it,
    // so a toggle changed without a redraw fails even when the returned value is the expected one.
    bool SwitchShowsOn(const std::string& name) {
        const bool on = Get<engine::ui::Toggle>(name).IsOn();
        const engine::Color colour = Get<engine::ui::Image>(name).Color();
        EXPECT_EQ(colour, on ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1)) << name;
        EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("Knob").LocalPosition().z, 0.0f);
        return on;
    }
    int32_t VibrationPreference() {
        // Dropping the values in memory means a preference that was set but not saved does not
        // count. A result of -1 says that no value is stored.
        engine::PlayerPrefs::Reset(); // read back what is on disk
        return engine::PlayerPrefs::GetInt(VibrationManager::VibrationKey, -1);
    }

    engine::AudioMixer _mixer;
    engine::AudioMixerGroup* _music = nullptr;
    engine::AudioMixerGroup* _sounds = nullptr;
};

TEST_F(OptionsPopupTest, AFirstRunSwitchesEverythingOnAndKeepsTheRecord) {
    // A fresh record has every setting on, so this covers a player who has never changed anything.
    auto saved = std::make_shared<OptionsData>();
    OpenTown(saved);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Decibels("SoundsVolume"), 0.0f);
    EXPECT_EQ(VibrationPreference(), 1);
    EXPECT_TRUE(SwitchShowsOn("Music"));
    EXPECT_TRUE(SwitchShowsOn("Sounds"));
    EXPECT_TRUE(SwitchShowsOn("Haptic"));
    // The pointer is compared, not the contents: applying the record at start must not be taken
    // for a player's change, which would put a new record in its place.
    EXPECT_EQ(Get<LevelManager>("Level").OptionsData(), saved) << "setting the switches replaces nothing";
}

TEST_F(OptionsPopupTest, TheSavedRecordWinsOverTheAuthoredSwitchesAndThePreference) {
    // The stored preference says on while the record says off, so the 0 read at the end can only
    // come from the record.
    engine::PlayerPrefs::SetInt(VibrationManager::VibrationKey, 1);
    engine::PlayerPrefs::Save();
    auto saved = std::make_shared<OptionsData>();
    saved->MusicOn = false;
    saved->HapticOn = false;
    OpenTown(saved);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Decibels("SoundsVolume"), 0.0f);
    EXPECT_FALSE(SwitchShowsOn("Music"));
    EXPECT_FALSE(SwitchShowsOn("Haptic"));
    // All three knobs share one name and the lookup takes the first, which belongs to Music. Its
    // off position is -25.
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("Knob").LocalPosition().x, -25.0f);
    EXPECT_EQ(VibrationPreference(), 0);
    EXPECT_EQ(Get<LevelManager>("Level").OptionsData(), saved);
}

// Follows three taps in one scene, so each check also shows that the earlier changes were carried
// along.
TEST_F(OptionsPopupTest, FlippingASwitchAppliesItAtOnceAndReplacesTheRecordWithoutWritingTheSave) {
    auto saved = std::make_shared<OptionsData>();
    saved->MusicOn = false;
    OpenTown(saved);

    Tap({500, 1000}); // sounds off
    EXPECT_FLOAT_EQ(Decibels("SoundsVolume"), -80.0f);
    EXPECT_FALSE(SwitchShowsOn("Sounds"));
    const auto record = Get<LevelManager>("Level").OptionsData();
    // The change arrives as a new object. It keeps MusicOn = false from the old record and differs
    // only in SoundsOn.
    ASSERT_NE(record, saved);
    EXPECT_FALSE(record->MusicOn);
    EXPECT_FALSE(record->SoundsOn);
    EXPECT_TRUE(record->HapticOn);
    // Passes while the original record still has its sounds on, so anyone holding the old pointer
    // sees no change.
    EXPECT_FALSE(saved->SoundsOn == false) << "the record it was given is never changed";
    // The new record lives only on the level at this point; no Saves folder has been created.
    EXPECT_FALSE(std::filesystem::exists(engine::Application::PersistentDataPath() / "Saves"));

    Tap({800, 1000}); // vibration off: the preference is written at once
    EXPECT_EQ(VibrationPreference(), 0);
    EXPECT_FALSE(Get<LevelManager>("Level").OptionsData()->HapticOn);

    Tap({200, 1000}); // music back on
    // Music began at -80 from the record, so 0 shows that switching on raises the volume again.
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);
    EXPECT_TRUE(Get<LevelManager>("Level").OptionsData()->MusicOn);
}

TEST_F(OptionsPopupTest, ALevelWithoutARecordYetStartsTheSwitchesOnAndSaysSo) {
    engine::ScopedLogCapture log;
    // The capture above has to exist before the town opens, because the warning is logged while
    // the popup starts.
    OpenTown(nullptr);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "[OptionsPopup] The level has no options record yet"));
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);
    EXPECT_TRUE(SwitchShowsOn("Haptic"));
    // The popup falls back to switches that are on but does not invent a record, so the level
    // still has none.
    EXPECT_EQ(Get<LevelManager>("Level").OptionsData(), nullptr);
}

// The haptic setting is applied last. Its failure therefore leaves the music and sounds settings
// in force, and the switch itself still shows the saved off state.
TEST_F(OptionsPopupTest, WithoutAVibrationManagerTheSwitchIsRedrawnTheErrorLoggedAndNoPreferenceWritten) {
    auto saved = std::make_shared<OptionsData>();
    saved->HapticOn = false;
    engine::ScopedLogCapture log;
    OpenTown(saved, false);
    EXPECT_FALSE(SwitchShowsOn("Haptic"));
    // At least one is asked for, so further exceptions from the same cause do not fail the test.
    EXPECT_GE(log->Count(engine::LogLevel::Exception), 1);
    EXPECT_EQ(VibrationPreference(), -1);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f) << "the switches before it were applied";
}

} // namespace
