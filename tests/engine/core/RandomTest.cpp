/*
 * Checks that random numbers repeat exactly for a given seed and stay within bounds, both through
 * the shared static Random and through separate RandomGenerator objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SeededSequenceIsFixedAndWithinBounds) {
    Random::InitState(1234);
    std::vector<int32_t> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(Random::Range(0, 10));
    }
    // The same numbers with every compiler and standard library: no std distributions are used.
    EXPECT_EQ(ints, (std::vector<int32_t>{5, 1, 6, 5, 6, 4}));

    Random::InitState(99);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int32_t value = Random::Range(-3, 3);
        ASSERT_GE(value, -3);
        // The integer range leaves out its upper bound, while the float range below may reach it.
        ASSERT_LT(value, 3);
        sawLow = sawLow || value == -3;
        float f = Random::Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives back its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, GeneratorsRepeatForTheSameSeed) {
    RandomGenerator a(7);
    RandomGenerator b(7);
    for (int i = 0; i < 100; ++i) {
        int32_t value = a.Next(10, 20);
        EXPECT_EQ(value, b.Next(10, 20));
        EXPECT_GE(value, 10);
        EXPECT_LT(value, 20);
        double d = a.NextDouble();
        EXPECT_EQ(d, b.NextDouble());
        EXPECT_LT(d, 1.0);
    }
    // Reseeding before each construction gives both generators the same default seed, so their
    // first numbers must match.
    Random::InitState(5);
    RandomGenerator first;
    Random::InitState(5);
    RandomGenerator second;
    EXPECT_EQ(first.Next(), second.Next()) << "default seeds come from the seeded engine source";
}
