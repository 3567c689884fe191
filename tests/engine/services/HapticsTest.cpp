/*
 * Checks that Haptics records Play calls in order with their arguments, clearing the static list
 * before and after.
 */
#include <gtest/gtest.h>

#include "engine/services/Haptics.h"

using namespace engine::services;

TEST(HapticsTest, RecordsEveryRequestAsAsked) {
    Haptics::ClearRequests();
    Haptics::Play(HapticKind::MediumImpact, false, false, nullptr, -1);
    // The omitted arguments must be recorded as true, true, null and -1.
    Haptics::Play(HapticKind::Success);
    const std::vector<HapticRequest> expected{{HapticKind::MediumImpact, false, false, nullptr, -1},
                                              {HapticKind::Success, true, true, nullptr, -1}};
    EXPECT_EQ(Haptics::Requests(), expected);
    Haptics::ClearRequests();
    EXPECT_TRUE(Haptics::Requests().empty());
}
