#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The process-wide random source. Seed it with InitState so a run can be repeated; the same seed
// gives the same numbers with every compiler and standard library.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [min, max); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value();
    // A seed for a new generator, drawn from this source.
    static uint32_t NextSeed();
    // The seed of the last InitState (the generator's default seed before any): for generators
    // that must follow the run's seed without drawing from this source.
    static uint32_t InitialSeed() { return _initialSeed; }

private:
    static inline uint32_t _initialSeed = std::mt19937::default_seed;
    static std::mt19937& Engine();
};

// A generator of its own, for code that makes one: same sequence for the same seed everywhere.
class RandomGenerator {
public:
    // Seeded from the process-wide source, so a seeded run repeats.
    RandomGenerator();
    explicit RandomGenerator(int32_t seed);
    // Non-negative integer below INT32_MAX.
    int32_t Next();
    // Integer in [0, max); 0 when max <= 0.
    int32_t Next(int32_t max);
    // Integer in [min, max); min when max <= min.
    int32_t Next(int32_t min, int32_t max);
    // Double in [0, 1).
    double NextDouble();

private:
    std::mt19937 _engine;
};

namespace detail {
// Uniform integer in [0, bound) from 32-bit draws, by rejection (no modulo bias); bound >= 1.
uint32_t UniformBelow(std::mt19937& engine, uint64_t bound);
} // namespace detail

} // namespace engine
