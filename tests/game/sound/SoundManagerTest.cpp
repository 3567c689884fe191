/*
 * Drives SoundManager through its public calls: a test fills a Settings, Make builds a manager
 * from it, PlaySound returns a reference to the audio source in use, and Advance lets players
 * finish, return to the idle pool and run their callbacks. The checks cover which player served a
 * request, which warnings were logged, the pitch and volume that came out, and the moment of
 * release. The timings rest on clips of half a second, so a sound at pitch 1 frees its player
 * after about 0.55 s.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/sound/SoundFixture.h"

using Quietwell::SoundManagerInspector;

namespace {

class SoundManagerTest : public SoundTest {};

// Turns expected player numbers into object names: {2, 0} with the prefix SoundPlayer becomes
// "SoundPlayer2" and an empty string, the latter standing for a refused request.
std::vector<std::string> Players(const std::string& prefix, std::vector<int> numbers) {
    std::vector<std::string> names;
    for (int n : numbers) {
        names.push_back(n == 0 ? std::string() : prefix + std::to_string(n));
    }
    return names;
}

// The names of the players that serve the requests pin down the order in which the pool hands them
// out. A new pool gives the highest number first, and released players go on top, so the one freed
// last is taken next.
TEST_F(SoundManagerTest, PoolScenarios) {
    struct Request {
        double WaitBefore;
        GameSound Kind;
        bool AgainFromCallback = false; // the callback asks for the same kind once more
    };
    struct Case {
        const char* Name;
        int32_t InitialPoolSize;
        bool CanGrowPool;
        bool TruckAddedWithoutClip;
        std::vector<Request> Requests;
        std::vector<int> Players; // SoundPlayer<n> got each request (callbacks' in order), 0: none
        std::vector<std::string> Warnings;
        int ChildrenAtEnd;
        std::vector<GameSound> Heard;
    };
    const Request star{0.0, GameSound::NewStar};
    std::vector<Request> eleven(11, star);
    // The first ten requests take players 10 down to 1, and the eleventh adds SoundPlayer11. They
    // are released in the order they started, which leaves 11 on top and 10 at the bottom, so a
    // second later the next eleven get 11 and then 1 up to 10, without another warning.
    std::vector<Request> elevenThenEleven = eleven;
    elevenThenEleven.push_back({1.0, GameSound::NewStar});
    elevenThenEleven.insert(elevenThenEleven.end(), 10, star);
    // In the reuse case, the first sound takes 10 at 0.0 s and the second takes 9 at 0.2 s. They
    // come back at about 0.55 and 0.75 s, so at 1.0 s player 9 lies on top and goes first, then
    // 10.
    const std::vector<Case> cases{
        {"defaults, an eleventh sound grows the pool for good",
         10,
         true,
         false,
         elevenThenEleven,
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {texts::Grow},
         11,
         std::vector<GameSound>(22, GameSound::NewStar)},
        {"growth off and every player busy",
         2,
         false,
         false,
         {star, star, star, {1.0, GameSound::NewStar}},
         {2, 1, 0, 1},
         {texts::Exhausted},
         2,
         std::vector<GameSound>(3, GameSound::NewStar)},
        {"initial size 0",
         0,
         true,
         false,
         {star, {1.0, GameSound::Upgrade}},
         {1, 1},
         {texts::Grow},
         1,
         {GameSound::NewStar, GameSound::Upgrade}},
        {"reuse is last in, first out",
         10,
         true,
         false,
         {star, {0.2, GameSound::NewStar}, {0.8, GameSound::NewStar}, star},
         {10, 9, 9, 10},
         {},
         10,
         std::vector<GameSound>(4, GameSound::NewStar)},
        {"a callback's sound gets the same player and keeps its own callback",
         10,
         true,
         false,
         {{0.0, GameSound::QuestCompleted, true}, {1.5, GameSound::Upgrade}},
         {10, 10, 10},
         {},
         10,
         {GameSound::QuestCompleted, GameSound::QuestCompleted, GameSound::Upgrade}},
        {"None and a kind without clips",
         10,
         true,
         true,
         {{0.0, GameSound::None}, {0.0, GameSound::TruckAdded}, star},
         {0, 0, 10},
         {texts::NoClip("TruckAdded"), texts::SomeNotDefined("TruckAdded"), texts::NoneRequested,
          texts::NoEntry("TruckAdded")},
         10,
         {GameSound::NewStar}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Fresh();
        engine::ScopedLogCapture log;
        Settings settings;
        settings.InitialPoolSize = test.InitialPoolSize;
        settings.CanGrowPool = test.CanGrowPool;
        settings.Sounds = EveryKind();
        if (test.TruckAddedWithoutClip) {
            // Index 4 has to be the TruckAdded entry of EveryKind; in another order a different
            // kind would lose its clip and the expected warnings would not fit.
            settings.Sounds[4].soundClip = nullptr;
        }
        SoundManager& manager = Make(settings);
        EXPECT_EQ(manager.transform().ChildCount(), test.InitialPoolSize);

        // The callbacks hold references to these lists and to the manager, so the sounds must have
        // ended before the loop body does. The Advance after the last request sees to that.
        std::vector<std::string> players;
        std::vector<GameSound> heard;
        for (const Request& request : test.Requests) {
            Advance(request.WaitBefore);
            SoundManager::PlayFinishedCallback callback = [&heard](GameSound kind) {
                heard.push_back(kind);
            };
            if (request.AgainFromCallback) {
                // This repeat runs when the first sound's player is already idle again, so it gets
                // the same one. Its own callback only records the kind, which ends the chain after
                // one repeat.
                callback = [&heard, &players, &manager](GameSound kind) {
                    heard.push_back(kind);
                    players.push_back(NameOf(
                        manager.PlaySound(kind, [&heard](GameSound again) { heard.push_back(again); })));
                };
            }
            players.push_back(NameOf(manager.PlaySound(request.Kind, callback)));
        }
        Advance(1.5);
        EXPECT_EQ(players, Players("SoundPlayer", test.Players));
        EXPECT_EQ(Warnings(log.Sink()), test.Warnings);
        EXPECT_EQ(manager.transform().ChildCount(), test.ChildrenAtEnd);
        EXPECT_EQ(SoundManagerInspector::IdleCount(manager), static_cast<size_t>(test.ChildrenAtEnd));
        EXPECT_EQ(heard, test.Heard);
    }
}

TEST_F(SoundManagerTest, LoggerTextsAndWhenTheyAreWritten) {
    using LoggingType = SoundManager::LoggingType;
    struct Case {
        const char* Name;
        std::vector<SoundManager::SoundEntity> Sounds;
        bool CheckUnassigned;
        bool BeforeWake; // the request reaches the manager before it woke
        GameSound Request;
        std::vector<std::string> Warnings;
    };
    // None entries are exempt from the clip check, so this one draws no warning. The Upgrade entry
    // below does, although a complete Upgrade entry follows it in the list; that one only keeps
    // Upgrade from being named as unassigned.
    SoundManager::SoundEntity noneWithoutClip = Entry(GameSound::None);
    noneWithoutClip.soundClip = nullptr;
    SoundManager::SoundEntity upgradeWithoutClip = Entry(GameSound::Upgrade);
    upgradeWithoutClip.soundClip = nullptr;
    const std::vector<Case> cases{
        {"empty list", {}, true, false, GameSound::NewStar, {texts::NoneDefined, texts::NoEntry("NewStar")}},
        {"kinds left without entries",
         {Entry(GameSound::NewStar), upgradeWithoutClip, Entry(GameSound::Upgrade)},
         true,
         false,
         GameSound::None,
         {texts::NoClip("Upgrade"),
          texts::SomeNotDefined("UiSound, ConstructionCompleted, QuestCompleted, TruckAdded"),
          texts::NoneRequested}},
        {"None entries pass silently; no check asked for",
         {noneWithoutClip, Entry(GameSound::None), Entry(GameSound::NewStar)},
         false,
         false,
         GameSound::UiSound,
         {texts::NoEntry("UiSound")}},
        {"a request before the wake",
         {},
         true,
         true,
         GameSound::TruckAdded,
         {texts::Expedite, texts::NoneDefined, texts::NoEntry("TruckAdded")}},
    };
    struct Mode {
        LoggingType Logging;
        bool Editor;
        bool Writes;
    };
    for (const Mode mode :
         {Mode{LoggingType::LogAlways, false, true}, Mode{LoggingType::LogOnlyInEditor, true, true},
          Mode{LoggingType::LogOnlyInEditor, false, false}, Mode{LoggingType::None, true, false}}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.Name) + ", logging " +
                         std::to_string(static_cast<int>(mode.Logging)) +
                         (mode.Editor ? " in the editor" : " on a device"));
            Fresh();
            engine::Application::SetIsEditor(mode.Editor);
            engine::ScopedLogCapture log;
            Settings settings;
            settings.Logging = mode.Logging;
            settings.CheckUnassigned = test.CheckUnassigned;
            settings.Sounds = test.Sounds;
            if (test.BeforeWake) {
                // While this object lives, Make returns a manager that has not woken. The request
                // then has to bring on the setup itself, which puts the Expedite warning ahead of
                // the usual ones. The log is compared after the block, so a wake that follows must
                // not repeat the setup warnings.
                engine::WakeSuspension suspended;
                SoundManager& manager = Make(settings);
                EXPECT_FALSE(manager.HasWoken());
                EXPECT_FALSE(manager.PlaySound(test.Request).alive());
            } else {
                EXPECT_FALSE(Make(settings).PlaySound(test.Request).alive());
            }
            EXPECT_EQ(Warnings(log.Sink()), mode.Writes ? test.Warnings : std::vector<std::string>{});
        }
    }
}

// The unknown value is logged once and the manager goes on without a logger. A request for None
// would otherwise draw a warning, so a log still holding one entry shows that nothing more was
// written.
TEST_F(SoundManagerTest, UnknownLoggingTypeIsLoggedAsAnExceptionAndLeavesNoLogger) {
    engine::ScopedLogCapture log;
    Settings settings;
    settings.Logging = static_cast<SoundManager::LoggingType>(7);
    SoundManager& manager = Make(settings);
    EXPECT_FALSE(manager.PlaySound(GameSound::None).alive());
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].Level, engine::LogLevel::Exception);
    EXPECT_NE(log->Entries()[0].Message.find(
                  "Unknown logging type '7' encountered. Cannot set up logging behavior."),
              std::string::npos);
}

// Predicts the results by making the manager's random draws beforehand, in the order variant,
// pitch, volume. Another order, or an extra draw per request, shifts the sequence and breaks the
// comparison.
TEST_F(SoundManagerTest, VariantThenPitchThenVolumeAreDrawnPerRequest) {
    engine::ScopedLogCapture log;
    auto other = engine::AudioClip::Create("other", std::vector<float>(2000, 0.5f), 8000);
    Settings settings;
    SoundManager::SoundEntity first = Entry(GameSound::NewStar);
    first.volumeLow = 0.2f;
    first.volumeHigh = 0.8f;
    first.pitchLow = 0.5f;
    first.pitchHigh = 1.5f;
    SoundManager::SoundEntity second = first;
    second.soundClip = other.get();
    second.volumeLow = 0.1f;
    second.pitchHigh = 2.0f;
    settings.Sounds = {first, second, Entry(GameSound::Upgrade)};

    struct Expected {
        const engine::AudioClip* Clip;
        float Pitch, Volume;
    };
    constexpr uint32_t Seed = 99;
    engine::Random::InitState(Seed);
    std::vector<Expected> expected;
    for (int i = 0; i < 12; ++i) {
        // The integer Range leaves out its upper limit, so this gives 0 or 1: the two NewStar
        // entries, never the Upgrade one at index 2.
        const auto& variant = settings.Sounds[static_cast<size_t>(engine::Random::Range(0, 2))];
        const float pitch = engine::Random::Range(variant.pitchLow, variant.pitchHigh);
        const float volume = engine::Random::Range(variant.volumeLow, variant.volumeHigh);
        expected.push_back({variant.soundClip.get(), pitch * 0.5f, volume * 0.5f});
    }
    SoundManager& manager = Make(settings);
    // Seeded again after Make, so that draws made during setup cannot shift the sequence.
    engine::Random::InitState(Seed);
    for (const Expected& want : expected) {
        // No time passes between the twelve requests, so no player comes back, and the pool has to
        // grow past its ten for all outputs to be alive.
        engine::Ref<engine::AudioSource> output = manager.PlaySound(GameSound::NewStar, 0.5f, 0.5f);
        ASSERT_TRUE(output.alive());
        EXPECT_EQ(output->Clip().get(), want.Clip);
        EXPECT_FLOAT_EQ(output->Pitch(), want.Pitch);
        EXPECT_FLOAT_EQ(output->Volume(), want.Volume);
        EXPECT_TRUE(output->IsPlaying());
    }
}

TEST_F(SoundManagerTest, FirstCheckComesAfterLengthOverPitchPlusTheMarginOfRealTime) {
    struct Case {
        float Pitch, Multiplier, TimeScale;
        double Release; // seconds until the first check may release the player
    };
    for (const Case test :
         {Case{2.0f, 1.0f, 1.0f, 0.30}, Case{1.0f, -2.0f, 1.0f, 0.30}, Case{1.0f, -1.0f, 1.0f, 0.55},
          Case{0.5f, 1.0f, 0.0f, 1.05}, Case{1.0f, 1.0f, 0.25f, 0.55},
          // a pitch of 0 never ends on its own: released after the clip's length
          Case{0.0f, 1.0f, 1.0f, 0.55}, Case{1.0f, 0.0f, 0.0f, 0.55}}) {
        SCOPED_TRACE(testing::Message()
                     << test.Pitch << " x " << test.Multiplier << " at scale " << test.TimeScale);
        Fresh();
        Settings settings;
        settings.Sounds = {Entry(GameSound::NewStar, test.Pitch)};
        settings.CheckUnassigned = false;
        SoundManager& manager = Make(settings);
        engine::Time::SetTimeScale(test.TimeScale);
        Advance(0.25);
        const double start = engine::Time::UnscaledTimeSinceStart();
        // Stays negative if the callback never comes, which then fails the lower bound.
        double releasedAt = -1.0;
        engine::Ref<engine::AudioSource> output =
            manager.PlaySound(GameSound::NewStar, 1.0f, test.Multiplier, [&releasedAt](GameSound) {
                releasedAt = engine::Time::UnscaledTimeSinceStart();
            });
        Advance(2.0);
        EXPECT_GE(releasedAt - start, test.Release - 1e-6);
        EXPECT_LT(releasedAt - start, test.Release + Step);
        EXPECT_FALSE(output->IsPlaying());
        EXPECT_EQ(SoundManagerInspector::IdleCount(manager), 10u);
    }
}

TEST_F(SoundManagerTest, OverduePlayerIsCheckedEveryTenthOfScaledSecondWithACountedWarning) {
    engine::ScopedLogCapture log;
    Settings settings;
    settings.Sounds = {Entry(GameSound::NewStar, 2.0f)};
    settings.CheckUnassigned = false;
    SoundManager& manager = Make(settings);
    bool released = false;
    engine::Ref<engine::AudioSource> output =
        manager.PlaySound(GameSound::NewStar, [&released](GameSound) { released = true; });
    output->SetLoop(true); // someone keeps it playing past its expected end

    // Frame times at which a warning appeared.
    std::vector<double> warnedAt;
    auto run = [&](double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / Step));
        for (int i = 0; i < frames; ++i) {
            const size_t before = log->Entries().size();
            engine::FrameLoop::RunFrame(Step);
            if (log->Entries().size() > before) {
                warnedAt.push_back(engine::Time::UnscaledTimeSinceStart());
            }
        }
    };
    // Covers the checks at 0.30, 0.40 and 0.50 s. The pause then holds up the fourth with about
    // 0.05 s to go, so it comes near 1.60 s of real time, within the last run of 0.1 s.
    run(0.55);
    engine::Time::SetTimeScale(0.0f); // no check while scaled time stands still
    run(1.0);
    engine::Time::SetTimeScale(1.0f);
    run(0.1);
    ASSERT_EQ(warnedAt.size(), 4u);
    EXPECT_NEAR(warnedAt[0], 0.30, Step);
    EXPECT_NEAR(warnedAt[1] - warnedAt[0], 0.1, Step);
    EXPECT_NEAR(warnedAt[2] - warnedAt[1], 0.1, Step);
    EXPECT_GT(warnedAt[3], 1.55);
    EXPECT_EQ(Warnings(log.Sink()), (std::vector<std::string>{texts::ExtraWait(1), texts::ExtraWait(2),
                                                              texts::ExtraWait(3), texts::ExtraWait(4)}));
    EXPECT_FALSE(released);

    output->Stop();
    // Stopping the source does not free the player by itself: the next check, at most 0.1 s away,
    // finds it silent and releases it without a warning.
    run(0.15);
    EXPECT_TRUE(released);
    EXPECT_EQ(log->Entries().size(), 4u);
    EXPECT_EQ(SoundManagerInspector::IdleCount(manager), 10u);
}

// The extra manager still builds its ten players before its component is removed on the next
// frame, while the first stays registered. The reference second must not be used after that
// Advance.
TEST_F(SoundManagerTest, ASecondManagerInitialisesThenLosesItsComponent) {
    engine::ScopedLogCapture log;
    SoundManager& first = MakeDefault();
    SoundManager& second = MakeDefault();
    EXPECT_EQ(SoundManager::Instance().get(), &first);
    EXPECT_EQ(second.transform().ChildCount(), 10);
    Advance(Step);
    EXPECT_EQ(SoundManager::Instance().get(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(SoundManager::Instance()->PlaySound(GameSound::NewStar).alive());
}

} // namespace
