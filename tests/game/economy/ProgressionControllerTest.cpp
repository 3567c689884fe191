/*
 * Checks which factory areas count as unlocked, which one is current, and what is reported when an
 * area is registered. The fixture lets a container build ProgressionController from a location
 * counter and a recording analytics service, and the tests then read the recorder back from the
 * same container. FactoryType values are combined as flags, so one value can name several areas.
 */
#include "game/Scripts/Core/ProgressionController.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"

namespace {

using Marrowick::Stonequay::Analytics::IAnalyticsService;
using Marrowick::Stonequay::Core::ILocationNumberController;
using Marrowick::Stonequay::Core::LocationNumberController;

class RecordingAnalytics : public IAnalyticsService {
public:
    using Interfaces = engine::di::Interfaces<IAnalyticsService>;
    // Reports in the order they arrived, each with the location number it was sent with.
    std::vector<std::pair<int32_t, FactoryType>> Unlocked;

    void SendTutorialCompleted(const std::string&) override {}
    void SendFactoryUnlocked(int32_t locationNumber, FactoryType factoryType) override {
        Unlocked.emplace_back(locationNumber, factoryType);
    }
    void SendFactoryLevelUp(int32_t, FactoryType, int32_t) override {}
    void SendLocationUpgrade(int32_t, const std::string&) override {}
    void SendQuestCompleted(int32_t, int32_t) override {}
    void SendLocationCompleted(int32_t) override {}
};

struct Fixture {
    Fixture() {
        container.BindInterfacesTo<LocationNumberController>();
        // Bound under both its interface and its own type: the controller asks for the interface,
        // while the tests need the class to read Unlocked.
        container.BindInterfacesAndSelfTo<RecordingAnalytics>();
        container.Bind<ProgressionController>();
    }
    engine::di::Container container;
    // These accessors resolve again on each call, so the tests rely on the container returning the
    // same instance every time.
    ProgressionController& Progression() { return container.Resolve<ProgressionController>(); }
    RecordingAnalytics& Analytics() { return container.Resolve<RecordingAnalytics>(); }
    ILocationNumberController& Location() { return container.Resolve<ILocationNumberController>(); }
};

TEST(ProgressionControllerTest, StartsWithWoodAndCapOne) {
    Fixture f;
    EXPECT_EQ(f.Progression().FactoryTypes(), FactoryType::Wood);
    EXPECT_EQ(f.Progression().MaxLevel(), 1);
    EXPECT_EQ(f.Location().LocationNumber(), 1);
}

TEST(ProgressionControllerTest, RegisterTypeReportsWhatWasGivenEveryTime) {
    Fixture f;
    f.Progression().RegisterType(FactoryType::Rock);
    f.Location().IncrementLocationNumber();
    f.Progression().RegisterType(FactoryType::Rock);
    f.Progression().RegisterType(FactoryType::Wood | FactoryType::Metal | FactoryType::Rock);
    EXPECT_EQ(f.Progression().FactoryTypes(), FactoryType::Wood | FactoryType::Metal | FactoryType::Rock);
    // Rock is reported again although it was already unlocked. The combined value makes one
    // report, not three, and the number changes to 2 because the location was raised between the
    // first two calls.
    const std::vector<std::pair<int32_t, FactoryType>> expected{
        {1, FactoryType::Rock},
        {2, FactoryType::Rock},
        {2, FactoryType::Wood | FactoryType::Metal | FactoryType::Rock}};
    EXPECT_EQ(f.Analytics().Unlocked, expected);
}

TEST(ProgressionControllerTest, CurrentTypeIsTheMostAdvancedUnlockedArea) {
    struct Case {
        FactoryType Unlocked;
        FactoryType Current;
    };
    const Case cases[] = {
        {FactoryType::None, FactoryType::Wood},
        {FactoryType::Wood, FactoryType::Wood},
        {FactoryType::Wood | FactoryType::Rock, FactoryType::Rock},
        {FactoryType::Wood | FactoryType::Metal, FactoryType::Metal},
        {FactoryType::Wood | FactoryType::Rock | FactoryType::Metal, FactoryType::Metal},
    };
    Fixture f;
    for (const auto& c : cases) {
        // One fixture serves all rows because setting replaces the earlier areas instead of adding
        // to them. With none unlocked, the current type falls back to Wood.
        f.Progression().SetFactoryTypes(c.Unlocked);
        EXPECT_EQ(f.Progression().GetCurrentType(), c.Current);
    }
    f.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Metal);
    // One shared flag is enough: Rock is locked, but Metal alone makes the combined question true.
    EXPECT_TRUE(f.Progression().HasFactoryType(FactoryType::Metal | FactoryType::Rock));
    EXPECT_FALSE(f.Progression().HasFactoryType(FactoryType::Rock));
}

} // namespace
