// The game's start: the real program run as a player starts it, headless, to its first frame of the
// town (content/scenes/City.json) with a save in its data folder, beside the same program opening an
// empty scene file (the reference: the process, the registry, the data folder). The budget is
// 100 ms to the first town frame.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

constexpr double BudgetSeconds = 0.1;
constexpr int Runs = 7;

namespace fs = std::filesystem;

// Seconds the program took, or a negative number when it failed.
double Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(STONEQUAY_PROGRAM));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, STONEQUAY_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1.0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartToFirstCityFrame(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("stonequay-start-" + std::to_string(getpid()));
    fs::create_directories(folder / "data");
    const fs::path empty = folder / "Empty.json";
    std::ofstream(empty) << R"({ "objects": [] })";
    const std::string data = (folder / "data").string();
    fs::current_path(STONEQUAY_SOURCE_DIR); // content/ is read from the working folder
    // Ten seconds of play leave a save behind, as a returning player has.
    if (Run({"--headless", "--scene", "City", "--frames", "600", "--seed", "1", "--data-dir", data}) < 0.0 ||
        !fs::exists(folder / "data") || fs::is_empty(folder / "data")) {
        state.SkipWithError("the game did not run, or left no save");
        fs::remove_all(folder);
        return;
    }
    std::vector<double> city;
    std::vector<double> reference;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            city.push_back(
                Run({"--headless", "--scene", "City", "--frames", "1", "--seed", "1", "--data-dir", data}));
            reference.push_back(Run({"--headless", "--scene", empty.string(), "--frames", "1", "--seed", "1",
                                     "--data-dir", data}));
        }
    }
    fs::remove_all(folder);
    if (*std::min_element(city.begin(), city.end()) < 0.0 ||
        *std::min_element(reference.begin(), reference.end()) < 0.0) {
        state.SkipWithError("a run failed");
        return;
    }
    const double median = Median(city);
    state.counters["city_ms"] = median * 1e3;
    state.counters["city_min_ms"] = *std::min_element(city.begin(), city.end()) * 1e3;
    state.counters["city_max_ms"] = *std::max_element(city.begin(), city.end()) * 1e3;
    state.counters["empty_scene_ms"] = Median(reference) * 1e3;
    state.counters["ratio_to_empty"] = median / Median(reference);
    state.counters["ratio_to_budget"] = median / BudgetSeconds;
}
BENCHMARK(BM_StartToFirstCityFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
