/*
 * Checks that AnalyticsClient buffers events, appends them to a file as one JSON object per line,
 * and finishes its dependency check some frames later. Events go in through LogEvent and reach the
 * file on Flush, at the end of a frame or on focus loss, after which ReadLines reads them back.
 * The client's state is static, so the fixture resets it around each test and points the data path
 * at its own temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace engine::services;

namespace {
// A file that does not exist gives an empty list, because the first getline fails. The tests rely
// on that to show that nothing has been written yet.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Drives the registered systems directly, without the frame loop and without passing any time.
// Each system gets both passes before the next one gets its first.
void RunFrame() {
    for (FrameSystem* system : FrameSystems::All()) {
        system->OnAsyncPass();
        system->OnDraw();
    }
}

class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsClient::Reset();
        Application::SetPersistentDataPath(_dir.Path());
    }
    void TearDown() override { AnalyticsClient::Reset(); }

    testsupport::TempDir _dir;
};
} // namespace

TEST_F(AnalyticsClientTest, EventsReachTheFileInOrderWithParametersInOrder) {
    AnalyticsClient::LogEvent("app_open");
    AnalyticsClient::LogEvent("tutorial_step_complete", "tutorial_name", "Step \"1\" é");
    AnalyticsClient::LogEvent("score", "value", 0.5);
    // The count is 2^53 + 1, which a double cannot hold, so its exact digits in the file show that
    // integers are not converted on the way. Likewise 2.0 keeps its decimal point, 3 has none, and
    // the text "1" stays quoted.
    const std::vector<AnalyticsParameter> parameters{{"location_number", "1"},
                                                     {"factory_name", "Wood, Rock"},
                                                     {"count", int64_t{9007199254740993}},
                                                     {"ratio", 2.0},
                                                     {"stars", 3}};
    AnalyticsClient::LogEvent("factory_levelup", parameters);
    AnalyticsClient::Flush();

    // The path is spelled out here to pin the file's location; the later reads ask EventsPath for
    // it.
    const std::vector<std::string> lines = ReadLines(_dir.Path() / "analytics" / "events.jsonl");
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"name":"app_open","parameters":[]})",
            R"({"name":"tutorial_step_complete","parameters":[{"name":"tutorial_name","value":"Step \"1\" é"}]})",
            R"({"name":"score","parameters":[{"name":"value","value":0.5}]})",
            R"({"name":"factory_levelup","parameters":[{"name":"location_number","value":"1"},)"
            R"({"name":"factory_name","value":"Wood, Rock"},{"name":"count","value":9007199254740993},)"
            R"({"name":"ratio","value":2.0},{"name":"stars","value":3}]})",
        }));

    // Later events are appended behind, also across a reset of the client (a new session).
    AnalyticsClient::Reset();
    AnalyticsClient::LogEvent("second_session");
    AnalyticsClient::Flush();
    const auto after = ReadLines(AnalyticsClient::EventsPath());
    // Four lines from before the reset plus one new one. The assertion stops the test before
    // after[4] could read past the end.
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(nlohmann::json::parse(after[4])["name"], "second_session");
}

TEST_F(AnalyticsClientTest, LinesAreWrittenAtTheEndOfAFrameOrOnFocusLoss) {
    const auto path = AnalyticsClient::EventsPath();
    AnalyticsClient::LogEvent("one");
    EXPECT_TRUE(ReadLines(path).empty()) << "buffered until the frame ends";
    RunFrame();
    EXPECT_EQ(ReadLines(path).size(), 1u);
    AnalyticsClient::LogEvent("two");
    // No frame runs in between, so the second line can only come from the focus change.
    Application::SendFocus(false);
    EXPECT_EQ(ReadLines(path).size(), 2u);
}

TEST_F(AnalyticsClientTest, InvalidTextIsRepairedAndAnUnwritableFolderIsLoggedNotThrown) {
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte character that the string ends
    // without finishing.
    AnalyticsClient::LogEvent("bad\xff", "p", "v\xc3");
    AnalyticsClient::Flush();
    ASSERT_EQ(ReadLines(AnalyticsClient::EventsPath()).size(), 1u);

    // The data folder is a file: nothing can be written below it.
    const auto blocked = _dir.Path() / "blocked";
    // A regular file in the folder's place blocks writing whatever rights the user has, which a
    // read-only folder would not do for an administrator.
    std::ofstream(blocked) << "x";
    Application::SetPersistentDataPath(blocked);
    ScopedLogCapture log;
    AnalyticsClient::LogEvent("lost");
    EXPECT_NO_THROW(AnalyticsClient::Flush());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Analytics] Could not open"));
    // Reported once, not on every later event.
    AnalyticsClient::LogEvent("lost again");
    AnalyticsClient::Flush();
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(AnalyticsClientTest, DependencyCheckCompletesFramesLaterWithItsStatus) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        AnalyticsClient::SetDependencyCheckResult(status);
        std::vector<DependencyStatus> heard;
        auto check = AnalyticsClient::CheckAndFixDependencies();
        check->OnCompleted([&](DependencyStatus result) { heard.push_back(result); });
        AnalyticsClient::LogEvent("before_check_done"); // accepted at once
        // Runs one frame fewer than the check takes. With a CheckFrames of 3, frames 1 and 2 must
        // leave it pending and the call after the loop completes it.
        for (int frame = 1; frame < AnalyticsClient::CheckFrames; ++frame) {
            RunFrame();
            EXPECT_FALSE(check->IsCompleted());
        }
        RunFrame();
        ASSERT_TRUE(check->IsCompleted());
        EXPECT_EQ(check->Status(), status);
        EXPECT_EQ(heard, std::vector<DependencyStatus>{status});
        // A late listener hears the outcome at once.
        check->OnCompleted([&](DependencyStatus result) { heard.push_back(result); });
        EXPECT_EQ(heard.size(), 2u);
    }
    // Each of the two passes logged one event into the same file, and neither was held back by the
    // pending check.
    EXPECT_EQ(ReadLines(AnalyticsClient::EventsPath()).size(), 2u);
    EXPECT_EQ(DependencyStatusName(DependencyStatus::Available), "Available");
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST_F(AnalyticsClientTest, DependencyCheckCanBeAwaitedFromTasks) {
    FrameLoop::Reset();
    AnalyticsClient::SetDependencyCheckResult(DependencyStatus::UnavailableUpdating);
    auto task = AnalyticsClient::CheckAndFixDependenciesAsync();
    // The frame limit makes a check that never finishes fail the assertion below instead of
    // hanging the test. This task is stepped by the real FrameLoop, not by the local RunFrame.
    for (int frame = 0; frame < AnalyticsClient::CheckFrames && !task.IsCompleted(); ++frame) {
        FrameLoop::RunFrame(0.1);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), DependencyStatus::UnavailableUpdating);
    FrameLoop::Reset();
}
