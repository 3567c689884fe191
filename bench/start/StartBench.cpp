// The game's start: the real program run as a player starts it, headless, to its first frame of the
// town (content/scenes/City.json) with a save in its data folder, beside the same program opening an
// empty scene file (the reference: the process, the registry, the data folder). The budget is
// 100 ms to the first town frame; each run also holds the program's exit (the save written, the town
// taken down), so the figure is an upper bound.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

struct Timing {
    double Seconds = -1.0; // negative when the program failed
    double CpuSeconds = 0.0;
};

// The wall-clock and processor seconds the program took.
Timing Run(const std::vector<std::string>& arguments) {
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
        return {};
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    const auto toSeconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return {seconds, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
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
    if (Run({"--headless", "--scene", "City", "--frames", "600", "--seed", "1", "--data-dir", data}).Seconds <
            0.0 ||
        !fs::exists(folder / "data") || fs::is_empty(folder / "data")) {
        state.SkipWithError("the game did not run, or left no save");
        fs::remove_all(folder);
        return;
    }
    std::vector<double> city;
    std::vector<double> cityCpu;
    std::vector<double> reference;
    bool failed = false;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            const Timing town =
                Run({"--headless", "--scene", "City", "--frames", "1", "--seed", "1", "--data-dir", data});
            const Timing emptyScene = Run({"--headless", "--scene", empty.string(), "--frames", "1", "--seed",
                                           "1", "--data-dir", data});
            failed = failed || town.Seconds < 0.0 || emptyScene.Seconds < 0.0;
            city.push_back(town.Seconds);
            cityCpu.push_back(town.CpuSeconds);
            reference.push_back(emptyScene.Seconds);
        }
    }
    fs::remove_all(folder);
    if (failed) {
        state.SkipWithError("a run failed");
        return;
    }
    const double median = Median(city);
    state.counters["city_ms"] = median * 1e3;
    state.counters["city_min_ms"] = *std::min_element(city.begin(), city.end()) * 1e3;
    state.counters["city_max_ms"] = *std::max_element(city.begin(), city.end()) * 1e3;
    // Processor time: what the start costs where the machine is shared.
    state.counters["city_cpu_ms"] = Median(cityCpu) * 1e3;
    state.counters["empty_scene_ms"] = Median(reference) * 1e3;
    state.counters["ratio_to_empty"] = median / Median(reference);
    state.counters["ratio_to_budget"] = median / BudgetSeconds;
}
BENCHMARK(BM_StartToFirstCityFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
