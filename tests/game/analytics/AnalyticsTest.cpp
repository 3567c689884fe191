/*
 * Sends analytics events through services bound in a dependency container and reads back what the
 * client wrote to its events file, which covers the path from typed call to JSON line. Tests call
 * the service or the sender, run frames, then compare the file as short text lines. The client and
 * the frame loop keep static state, so both are reset before and after a test. The dependency
 * check is a separate path: tests that cover it call Initialize on a container, run the check's
 * frames and read the outcome from the log.
 */
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/services/AnalyticsClient.h"
#include "game/Scripts/Analytics/AnalyticsEventsConstants.h"
#include "game/Scripts/Analytics/AnalyticsParametersConstants.h"
#include "game/Scripts/Analytics/FirebaseInitializer.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "tests/support/TempDir.h"

using namespace Marrowick::Stonequay::Analytics;
using engine::services::AnalyticsClient;
using engine::services::DependencyStatus;

namespace {

constexpr double Step = 1.0 / 60.0;

// The three analytics bindings of the level's container, over the real client stand-in.
class AnalyticsTest : public ::testing::Test {
protected:
    // Only binds; Initialize is left to the tests that exercise the dependency check. The others
    // resolve and send without it, so their events must go out with no initialization step.
    void SetUp() override {
        engine::FrameLoop::Reset();
        AnalyticsClient::Reset();
        engine::Application::SetPersistentDataPath(_dir.Path());
        _container.BindInterfacesTo<FirebaseInitializer>();
        _container.BindInterfacesTo<FirebaseAnalyticsSender>();
        _container.BindInterfacesTo<AnalyticsService>();
    }
    // Runs before the fixture's members are destroyed, so the client is reset while the container
    // and the temporary directory still exist.
    void TearDown() override {
        AnalyticsClient::Reset();
        engine::FrameLoop::Reset();
    }

    IAnalyticsService& Service() { return _container.Resolve<IAnalyticsService>(); }
    IAnalyticsSender& Sender() { return _container.Resolve<IAnalyticsSender>(); }

    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(Step);
        }
    }

    // Each line of the client's file as "name: p1=v1; p2=v2" with every value's JSON text.
    std::vector<std::string> Events() const {
        // A file that cannot be opened ends the loop at once and gives an empty list, the same
        // result as no events. A line that is not valid JSON makes parse throw and fails the test.
        std::ifstream file(AnalyticsClient::EventsPath());
        std::vector<std::string> events;
        for (std::string line; std::getline(file, line);) {
            const auto json = nlohmann::ordered_json::parse(line);
            std::string text = json["name"].get<std::string>() + ":";
            for (const auto& parameter : json["parameters"]) {
                // dump() keeps the quotes of a JSON string, so the text "1" and the number 1 stay
                // distinguishable: location_number="1" against int=7. An event without parameters
                // ends at the colon, as in "plain:".
                text += " " + parameter["name"].get<std::string>() + "=" + parameter["value"].dump() + ";";
            }
            events.push_back(text);
        }
        return events;
    }

    // Declared before the container so that it is destroyed after it: the directory outlives the
    // bound services.
    testsupport::TempDir _dir;
    engine::di::Container _container;
};

TEST_F(AnalyticsTest, ConstantsAreTheServiceNames) {
    const std::vector<std::pair<const char*, const char*>> names{
        {AnalyticsEventsConstants::TutorialStepCompleted, "tutorial_step_complete"},
        {AnalyticsEventsConstants::FactoryUnlocked, "factory_unlock"},
        {AnalyticsEventsConstants::FactoryLevelUp, "factory_levelup"},
        {AnalyticsEventsConstants::LocationUpgrade, "location_upgrade"},
        {AnalyticsEventsConstants::QuestCompleted, "quest_complete"},
        {AnalyticsEventsConstants::LocationCompleted, "location_complete"},
        {AnalyticsParametersConstants::TutorialName, "tutorial_name"},
        {AnalyticsParametersConstants::LocationNumber, "location_number"},
        {AnalyticsParametersConstants::FactoryName, "factory_name"},
        {AnalyticsParametersConstants::FactoryLevel, "factory_level"},
        {AnalyticsParametersConstants::UpgradeName, "upgrade_name"},
        {AnalyticsParametersConstants::QuestNumber, "quest_number"},
    };
    for (const auto& [constant, text] : names) {
        // Compares characters, not pointers. The expected names are spelled out here, so a changed
        // constant fails the test instead of changing both sides.
        EXPECT_STREQ(constant, text);
    }
}

TEST_F(AnalyticsTest, EachEventReachesTheFileWithTextParametersInOrder) {
    // Send is a plain function pointer, which the rows can fill only with lambdas that capture
    // nothing.
    struct Case {
        void (*Send)(IAnalyticsService&);
        const char* Line;
    };
    // Numbers are expected as quoted text. The edge rows show that a negative location, the
    // largest 32-bit int and an empty name are passed on unchanged rather than rejected or
    // dropped.
    const std::vector<Case> cases{
        {[](IAnalyticsService& s) { s.SendTutorialCompleted("Tutorial_Step1"); },
         R"(tutorial_step_complete: tutorial_name="Tutorial_Step1";)"},
        {[](IAnalyticsService& s) { s.SendFactoryUnlocked(1, FactoryType::Wood); },
         R"(factory_unlock: location_number="1"; factory_name="Wood";)"},
        {[](IAnalyticsService& s) { s.SendFactoryUnlocked(2, FactoryType::Wood | FactoryType::Rock); },
         R"(factory_unlock: location_number="2"; factory_name="Wood, Rock";)"},
        {[](IAnalyticsService& s) {
             // The flags are combined in another order than they are printed: the names follow a
             // fixed order, whatever the order of the operands.
             s.SendFactoryUnlocked(3, FactoryType::Rock | FactoryType::Metal | FactoryType::Wood);
         },
         R"(factory_unlock: location_number="3"; factory_name="Wood, Metal, Rock";)"},
        {[](IAnalyticsService& s) { s.SendFactoryUnlocked(1, FactoryType::None); },
         R"(factory_unlock: location_number="1"; factory_name="None";)"},
        {[](IAnalyticsService& s) { s.SendFactoryLevelUp(1, FactoryType::Rock, 2); },
         R"(factory_levelup: location_number="1"; factory_name="Rock"; factory_level="2";)"},
        {[](IAnalyticsService& s) { s.SendLocationUpgrade(-4, "Bridge"); },
         R"(location_upgrade: location_number="-4"; upgrade_name="Bridge";)"},
        {[](IAnalyticsService& s) { s.SendQuestCompleted(12, 107); },
         R"(quest_complete: location_number="12"; quest_number="107";)"},
        {[](IAnalyticsService& s) { s.SendLocationCompleted(2147483647); },
         R"(location_complete: location_number="2147483647";)"},
        {[](IAnalyticsService& s) { s.SendTutorialCompleted(""); },
         R"(tutorial_step_complete: tutorial_name="";)"},
    };
    std::vector<std::string> expected;
    for (const Case& test : cases) {
        test.Send(Service());
        expected.emplace_back(test.Line);
    }
    // One frame has to be enough for the whole batch. Comparing complete lists also checks the
    // order between events and that none is missing or doubled.
    RunFrames(1);
    EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, SenderOperationsAndMixedValues) {
    Sender().Send("plain");
    // The fractions in this test (0.25, 1.5, 0.5) are exact in binary, so their JSON text is the
    // same short decimal for float and double.
    Sender().Send("one_double", "ratio", 0.25);
    ObjectParameters mixed;
    mixed.Set("text", std::string("a"));
    mixed.Set("double", 1.5);
    mixed.Set("int", int32_t{7});
    mixed.Set("float", 0.5f);
    Sender().Send("mixed", mixed);

    struct Bad {
        std::any Value;
        const char* TypeInMessage;
    };
    // A 32-bit int is accepted above while a 64-bit one is refused. The empty any has type void,
    // so the type comparison below works for it too. The enum row shows that the sender does not
    // turn a FactoryType into text.
    for (const Bad& bad : {Bad{int64_t{7}, "long"}, Bad{true, "bool"}, Bad{std::any{}, "no value"},
                           Bad{FactoryType::Rock, "FactoryType"}}) {
        ObjectParameters params;
        // A valid parameter goes ahead of the bad one, so a sender that wrote parameters before
        // checking them all would leave a trace of "never" in the file; the full comparison at the
        // end rules that out.
        params.Set("first", std::string("kept out"));
        params.Set("bad", bad.Value);
        try {
            Sender().Send("never", params);
            // Reached only when Send does not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << bad.TypeInMessage;
        } catch (const UnsupportedParameterError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.TypeInMessage), std::string::npos) << error.what();
            EXPECT_EQ(error.Value().type(), bad.Value.type());
        }
    }
    RunFrames(1);
    const std::vector<std::string> expected{
        "plain:",
        "one_double: ratio=0.25;",
        R"(mixed: text="a"; double=1.5; int=7; float=0.5;)",
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, DependencyCheckOutcomeIsLoggedAndSendingNeverWaits) {
    struct Case {
        DependencyStatus Status;
        engine::LogLevel Level;
        const char* Message;
    };
    for (const Case& test :
         {Case{DependencyStatus::Available, engine::LogLevel::Log, "Successfully initialized!"},
          Case{DependencyStatus::UnavailableMissing, engine::LogLevel::Error,
               "Could not resolve all Firebase dependencies: UnavailableMissing"}}) {
        // A new capture for each status, so the single entry expected below cannot come from the
        // previous pass.
        engine::ScopedLogCapture log;
        AnalyticsClient::SetDependencyCheckResult(test.Status);
        // A container of its own gives each status a newly bound initializer; the fixture's
        // container stays uninitialized in this test.
        engine::di::Container level;
        level.BindInterfacesTo<FirebaseInitializer>();
        level.BindInterfacesTo<FirebaseAnalyticsSender>();
        level.BindInterfacesTo<AnalyticsService>();
        level.Initialize();
        level.Resolve<IAnalyticsService>().SendLocationCompleted(1);
        // Stops one frame short of the outcome: the log is still empty, yet the event is already
        // in the file, so sending did not wait for the check.
        RunFrames(AnalyticsClient::CheckFrames - 1);
        EXPECT_TRUE(log->Entries().empty());
        // Only the last line is compared because the second pass appends to the events of the
        // first.
        EXPECT_EQ(Events().back(), R"(location_complete: location_number="1";)");
        RunFrames(1);
        // Must be an ASSERT: with an empty log, reading entry 0 below would be out of range.
        ASSERT_EQ(log->Entries().size(), 1u);
        EXPECT_EQ(log->Entries()[0].Level, test.Level);
        EXPECT_EQ(log->Entries()[0].Message, test.Message);
        // Sent after the outcome is known, so the second pass shows that a failed check does not
        // stop later events.
        level.Resolve<IAnalyticsService>().SendLocationCompleted(2);
        RunFrames(1);
        EXPECT_EQ(Events().back(), R"(location_complete: location_number="2";)");
    }
}

TEST_F(AnalyticsTest, ErrorOfTheCheckIsReportedAsUnobservedAndEventsStillGo) {
    engine::ScopedLogCapture log;
    AnalyticsClient::SetDependencyCheckError(
        std::make_exception_ptr(std::runtime_error("play services gone")));
    _container.Initialize();
    RunFrames(AnalyticsClient::CheckFrames);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].Level, engine::LogLevel::Error);
    // Only the two fragments that matter are searched for, which leaves the rest of the wording
    // free to change.
    EXPECT_NE(log->Entries()[0].Message.find("Unobserved task exception"), std::string::npos);
    EXPECT_NE(log->Entries()[0].Message.find("play services gone"), std::string::npos);
    Service().SendQuestCompleted(1, 3);
    RunFrames(1);
    // The whole list is compared, so the failed check itself must not have written an event.
    EXPECT_EQ(Events(),
              std::vector<std::string>{R"(quest_complete: location_number="1"; quest_number="3";)"});
}

} // namespace
