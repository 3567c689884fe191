/*
 * Draws uniform numbers from mt19937 engines, one shared by the process and one inside each
 * RandomGenerator. Integer ranges go through UniformBelow, which takes the engine as a parameter,
 * so both kinds use the same arithmetic. Every draw advances its engine, so a repeatable run needs
 * the same seed and the same order of calls.
 */
#include "engine/core/Random.h"

#include <limits>

namespace engine {

namespace detail {
uint32_t UniformBelow(std::mt19937& engine, uint64_t bound) {
    // A bound of 0 or 1 returns without using up a draw.
    if (bound <= 1) {
        return 0;
    }
    // Reject the top part of the 32-bit range that would make some results more likely.
    const uint64_t range = uint64_t{1} << 32;
    // With bound 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up are
    // redrawn.
    const uint64_t limit = range - range % bound;
    uint64_t draw = 0;
    do {
        draw = engine();
    } while (draw >= limit);
    return static_cast<uint32_t>(draw % bound);
}
} // namespace detail

std::mt19937& Random::Engine() {
    // Until InitState is called, the sequence differs from run to run.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(uint32_t seed) {
    _initialSeed = seed;
    Engine().seed(seed);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    // Widened before subtracting: INT32_MIN to INT32_MAX gives a width of 4294967295, which
    // overflows int32_t.
    uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int32_t>(static_cast<int64_t>(min) + detail::UniformBelow(Engine(), width));
}

float Random::Value() {
    // Every 32-bit draw mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    float t = Value();
    float result = min + (max - min) * t;
    // Rounding must not leave the closed interval.
    float low = min < max ? min : max;
    float high = min < max ? max : min;
    return result < low ? low : (result > high ? high : result);
}

uint32_t Random::NextSeed() {
    return Engine()();
}

RandomGenerator::RandomGenerator() : _engine(Random::NextSeed()) {}

RandomGenerator::RandomGenerator(int32_t seed) : _engine(static_cast<uint32_t>(seed)) {}

int32_t RandomGenerator::Next() {
    return static_cast<int32_t>(detail::UniformBelow(_engine, std::numeric_limits<int32_t>::max()));
}

int32_t RandomGenerator::Next(int32_t max) {
    return max <= 0 ? 0 : Next(0, max);
}

int32_t RandomGenerator::Next(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int32_t>(static_cast<int64_t>(min) + detail::UniformBelow(_engine, width));
}

double RandomGenerator::NextDouble() {
    // 53 random bits from two draws: [0, 1).
    uint64_t high = _engine() >> 5;
    // The first draw gives the upper 27 bits and this one the lower 26; 67108864 is 2^26 and the
    // divisor is 2^53.
    uint64_t low = _engine() >> 6;
    return static_cast<double>(high * 67108864.0 + low) / 9007199254740992.0;
}

} // namespace engine
