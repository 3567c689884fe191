// How fast a new player sees the town grow: one seeded hour of play of content/scenes/City.json
// at 20 frames a second, by the player TownPlayer describes (checks in every 10 s). The counters
// are the seconds of play until the first building, the first factory star, the rock area and the
// metal area (-1: not within the hour). content/README.md ("Balance") quotes them.

#include <cstdio>

#include <benchmark/benchmark.h>

#include "game/Scripts/Core/QuestsController.h"
#include "tests/game/content/CityTown.h"

namespace {

double Seconds(const std::optional<double>& seen) {
    return seen.value_or(-1.0);
}

void TownPace(benchmark::State& state) {
    const auto seed = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        testsupport::SceneHarness harness(seed, 1.0 / 20.0);
        towntest::CityTown town(harness);
        if (!town.Open()) {
            state.SkipWithError("the town did not open");
            return;
        }
        towntest::TownPlayer player(harness, town, 10.0);
        for (int minute = 1; minute <= 60; ++minute) {
            player.Play(60.0);
            if (minute % 5 == 0) {
                std::printf("seed %u, minute %2d: coins %lld, population %lld, built %d, levels %d\n", seed,
                            minute, static_cast<long long>(town.Coins()),
                            static_cast<long long>(town.Population()), town.BuiltPlots(), town.LevelSum());
            }
        }
        const towntest::Pace& pace = player.Seen();
        state.counters["first_building_s"] = Seconds(pace.FirstBuilding);
        state.counters["first_star_s"] = Seconds(pace.FirstStar);
        state.counters["rock_s"] = Seconds(pace.RockUnlocked);
        state.counters["metal_s"] = Seconds(pace.MetalUnlocked);
        state.counters["metal_built_s"] = Seconds(pace.AllMetalPlotsBuilt);
        state.counters["population_60min"] = static_cast<double>(town.Population());
    }
}

BENCHMARK(TownPace)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
