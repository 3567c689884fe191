// The JSON reader that scenes, configuration and saves go through (engine::json::Parse, ordered)
// against nlohmann::json's own unordered parse of the same text, and against the library's ordered
// parse it replaces; then the save load and the whole town's start from a valid save of 100,000
// members against the same from a save of the town's own 24 plots. Every figure is printed beside
// its reference run with their ratio.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "engine/scenefile/SceneFile.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/game/level/SavedTown.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Marrowick::Stonequay::SaveSystem::ConstructionsProgress;
using Marrowick::Stonequay::SaveSystem::SaveLoadManager;

constexpr int Members = 100000;
// Saves past 1 MiB are kept aside unread; this one is just under.
constexpr int SaveMembers = 40000;

// One object in the form of a saved dictionary ("12345":3), about ten bytes a member.
std::string ObjectOf(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i % 5);
    }
    return text + "}";
}

double Milliseconds(Clock::duration spent, benchmark::State& state) {
    return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
}

void Report(benchmark::State& state, const char* ours, Clock::duration oursSpent, const char* reference,
            Clock::duration referenceSpent) {
    state.counters[ours] = Milliseconds(oursSpent, state);
    state.counters[reference] = Milliseconds(referenceSpent, state);
    state.counters["ratio"] = std::chrono::duration<double>(oursSpent).count() /
                              std::chrono::duration<double>(referenceSpent).count();
}

// Parse of a 1 MB object of 100,000 members; ratio = ours / nlohmann::json::parse (at most 2).
void BM_ParseObjectOf100000Members(benchmark::State& state) {
    const std::string text = ObjectOf(Members);
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto parsed = engine::json::Parse(text);
        const auto t1 = Clock::now();
        auto reference = nlohmann::json::parse(text);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(parsed);
        benchmark::DoNotOptimize(reference);
        if (!parsed.Value || parsed.Value->size() != reference.size()) {
            state.SkipWithError("the two parses disagree");
            return;
        }
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Report(state, "ours_ms", ours, "nlohmann_json_ms", theirs);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseObjectOf100000Members)->Unit(benchmark::kMillisecond);

// The library's ordered parse, which Parse used before, on smaller objects of the same form (it
// grows with the square of the member count); ratio = library / ours.
void BM_LibraryOrderedParseAgainstOurs(benchmark::State& state) {
    const std::string text = ObjectOf(static_cast<int>(state.range(0)));
    Clock::duration library{};
    Clock::duration ours{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto reference = nlohmann::ordered_json::parse(text);
        const auto t1 = Clock::now();
        auto parsed = engine::json::Parse(text);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(reference);
        benchmark::DoNotOptimize(parsed);
        if (!parsed.Value || *parsed.Value != reference) {
            state.SkipWithError("the two parses disagree");
            return;
        }
        library += t1 - t0;
        ours += t2 - t1;
    }
    Report(state, "library_ordered_ms", library, "ours_ms", ours);
}
BENCHMARK(BM_LibraryOrderedParseAgainstOurs)
    ->Arg(10000)
    ->Arg(25000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The save manager's start (the file read and parsed, its entries listed) and the load of the
// constructions record, from a save of 40,000 levels (the largest a save may be is 1 MiB); ratio =
// that / nlohmann::json::parse of the same file's text.
void BM_SaveLoadOf40000Members(benchmark::State& state) {
    testsupport::TempDir data;
    engine::Application::SetPersistentDataPath(data.Path());
    const std::string text = leveltest::SavedTown(SaveMembers);
    std::filesystem::create_directories(data.Path() / "Saves");
    std::ofstream(data.Path() / "Saves" / "SaveData.json", std::ios::binary) << text;
    Clock::duration load{};
    Clock::duration theirs{};
    for (auto _ : state) {
        SaveLoadManager::ResetForTests();
        const auto t0 = Clock::now();
        SaveLoadManager::InitSaveData();
        auto levels = SaveLoadManager::Load(
            "constructions_progress_save",
            std::make_shared<ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
        const auto t1 = Clock::now();
        auto reference = nlohmann::json::parse(text);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(reference);
        if (levels->ConstructionsLevels.Count() != static_cast<std::size_t>(SaveMembers)) {
            state.SkipWithError("the save did not load");
            return;
        }
        load += t1 - t0;
        theirs += t2 - t1;
    }
    SaveLoadManager::ResetForTests();
    Report(state, "save_load_ms", load, "nlohmann_json_parse_ms", theirs);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveLoadOf40000Members)->Unit(benchmark::kMillisecond);

// content/scenes/City.json opened headless, as the game starts, with a saved town of `levels`
// construction levels; the time until it is ready for its first frame. A save past the size limit is
// kept aside with one error line.
Clock::duration OpenTown(int levels) {
    testsupport::SceneHarness harness;
    harness.SetContentRoot(testsupport::SourcePath("content"));
    std::filesystem::create_directories(harness.SavePath().parent_path());
    const std::string saved = leveltest::SavedTown(levels);
    std::ofstream(harness.SavePath(), std::ios::binary) << saved;
    const auto t0 = Clock::now();
    const bool opened = harness.OpenScene("City");
    const auto spent = Clock::now() - t0;
    const bool refused = saved.size() > SaveLoadManager::MaxFileBytes;
    const bool keptAside = std::filesystem::exists(harness.SavePath().string() + ".corrupt");
    if (!opened || harness.Log().Count(engine::LogLevel::Error) != (refused ? 1 : 0) ||
        keptAside != refused) {
        std::fprintf(stderr, "bench_json: the town did not open cleanly:\n%s\n", harness.LogText().c_str());
        std::abort();
    }
    return spent;
}

// The town's start from a valid save of 100,000 construction levels (2 MB, past the save's size limit,
// so it is kept aside unread and a new town starts); ratio = that / the start from the same save with
// the town's own 24 plots.
void BM_TownStartWith100000MemberSave(benchmark::State& state) {
    Clock::duration huge{};
    Clock::duration real{};
    for (auto _ : state) {
        huge += OpenTown(Members);
        real += OpenTown(24);
    }
    Report(state, "start_100000_ms", huge, "start_24_ms", real);
}
BENCHMARK(BM_TownStartWith100000MemberSave)->Iterations(3)->Unit(benchmark::kMillisecond);

// The harness and the content are found through the source tree.
const bool SourceTree = [] {
    setenv("STONEQUAY_SOURCE_DIR", STONEQUAY_SOURCE_ROOT, 0);
    return true;
}();

} // namespace
