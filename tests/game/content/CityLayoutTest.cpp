// The default town as a player sees it on three screens: two portrait phones (the reference
// resolution and half of it) and a landscape desktop window. Everything is measured in screen pixels
// through the real layout of City.json.

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/UI/Popup.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/game/content/CityTown.h"

namespace engine::ui {
// For failure messages.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.X << ".." << r.X + r.Width << " x " << r.Y << ".." << r.Y + r.Height << "]";
}
} // namespace engine::ui

namespace towntest {
namespace {

struct Window {
    int32_t Width;
    int32_t Height;
    bool Portrait;
};

std::ostream& operator<<(std::ostream& out, const Window& window) {
    return out << window.Width << "x" << window.Height;
}

// Half a pixel of slack for rounding.
constexpr float Slack = 0.5f;

bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
    return inner.X >= outer.X - Slack && inner.Y >= outer.Y - Slack &&
           inner.X + inner.Width <= outer.X + outer.Width + Slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + Slack;
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.X < b.X + b.Width - Slack && b.X < a.X + a.Width - Slack && a.Y < b.Y + b.Height - Slack &&
           b.Y < a.Y + a.Height - Slack;
}

// The HUD's panels: none may lie on another; the top bar is the band the counters stand on.
const std::vector<std::string> HudPanels = {
    "HUD/Coins",
    "HUD/Population",
    "HUD/Trucks",
    "HUD/OptionsButton",
    "HUD/Quests",
    "HUD/Upgrades/ShopButton",
    "HUD/Areas/RockReward",
    "HUD/Areas/MetalReward",
    "HUD/AreaDone/NextButton",
};

// Each popup, the control that opens it (none: shown by the game), its panel and its buttons.
struct PopupCase {
    std::string popup;
    std::string opener;
    std::string panel;
    std::vector<std::string> buttons; // the first one closes it
};

const std::vector<PopupCase> Popups = {
    {"Popups/OptionsPopup",
     "HUD/OptionsButton",
     "Popups/OptionsPopup/Panel",
     {"Popups/OptionsPopup/Panel/Close", "Popups/OptionsPopup/Panel/Music",
      "Popups/OptionsPopup/Panel/Sounds", "Popups/OptionsPopup/Panel/Vibration"}},
    {"Popups/Shop", "HUD/Upgrades/ShopButton", "Popups/Shop/Panel", {"Popups/Shop/Panel/Close"}},
    {"Popups/AreaCompletedPopup",
     "",
     "Popups/AreaCompletedPopup/Panel",
     {"Popups/AreaCompletedPopup/Panel/Later", "Popups/AreaCompletedPopup/Panel/Next"}},
};

class CityLayoutTest : public testsupport::SceneTest, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().Width, GetParam().Height);
        ASSERT_TRUE(town.Open()) << harness.LogText();
        harness.Frames(2);
    }

    engine::ui::Rect Screen() const {
        return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                static_cast<float>(engine::Screen::Height())};
    }
    engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* found = harness.Find(path);
        if (found == nullptr) {
            throw std::runtime_error("no " + path);
        }
        return *found;
    }
    engine::ui::Rect RectOf(const std::string& path) const {
        return Object(path).GetComponent<engine::ui::RectTransform>()->ScreenRect();
    }
    float Alpha(const std::string& path) const {
        return Object(path).GetComponent<engine::ui::CanvasGroup>()->Alpha();
    }
    // Whether a one-finger drag sideways (sign: which way) moves the view.
    bool CameraFollowsADrag(float sign) {
        engine::Transform& rig = Object("CameraRig").transform();
        const engine::Vector3 before = rig.Position();
        const engine::Vector2 from(Screen().Width * 0.5f, Screen().Height * 0.5f);
        harness.Touches().Frame().Down(0, from);
        for (int i = 1; i <= 5; ++i) {
            harness.Touches().Frame().Down(
                0, from + engine::Vector2(20.0f * sign * static_cast<float>(i), 0.0f));
        }
        harness.Touches().Frame().Up(0, from + engine::Vector2(100.0f * sign, 0.0f));
        harness.Frames(8);
        return engine::Distance(rig.Position(), before) > 0.5f;
    }

    CityTown town{harness};
};

// Every HUD control lies wholly on screen, no two HUD panels overlap, and no tutorial panel covers a
// HUD element.
TEST_P(CityLayoutTest, TheHudFitsTheScreenAndNothingCoversIt) {
    int hudElements = 0;
    for (const engine::ui::UiElement& element : engine::ui::CanvasLayout::Build()) {
        if (element.Owner->gameObject().Name() != "HUD") {
            continue;
        }
        ++hudElements;
        const auto* rect = element.Target->gameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_TRUE(Inside(rect->ScreenRect(), Screen()))
            << element.Target->gameObject().Name() << " at " << rect->ScreenRect();
    }
    EXPECT_GT(hudElements, 20);
    for (size_t i = 0; i < HudPanels.size(); ++i) {
        EXPECT_TRUE(Inside(RectOf(HudPanels[i]), Screen())) << HudPanels[i] << " at " << RectOf(HudPanels[i]);
        for (size_t j = i + 1; j < HudPanels.size(); ++j) {
            EXPECT_FALSE(Overlap(RectOf(HudPanels[i]), RectOf(HudPanels[j])))
                << HudPanels[i] << " and " << HudPanels[j];
        }
    }
    engine::Transform& steps = Object("Tutorial/Steps").transform();
    ASSERT_GT(steps.ChildCount(), 0);
    for (int s = 0; s < steps.ChildCount(); ++s) {
        const std::string step = "Tutorial/Steps/" + steps.GetChild(s).gameObject().Name();
        for (const std::string part : {"/Window", "/Ok"}) {
            EXPECT_TRUE(Inside(RectOf(step + part), Screen())) << step + part;
            for (const std::string& hud : HudPanels) {
                EXPECT_FALSE(Overlap(RectOf(step + part), RectOf(hud))) << step + part << " covers " << hud;
            }
            EXPECT_FALSE(Overlap(RectOf(step + part), RectOf("HUD/TopBar"))) << step + part;
        }
    }
}

// Each popup opens wholly on screen over the tutorial's first panel, takes every tap while it is
// shown, and its own button closes it and frees the camera.
TEST_P(CityLayoutTest, EveryPopupOpensOnScreenAndClosesByItsButton) {
    const std::string welcome = "Tutorial/Steps/Welcome";
    ASSERT_TRUE(Object(welcome).GetComponent<engine::ui::CanvasGroup>()->BlocksRaycasts());
    float sign = 1.0f;
    for (const PopupCase& popup : Popups) {
        SCOPED_TRACE(popup.popup);
        if (popup.opener.empty()) {
            Object(popup.popup).GetComponent<Marrowick::Stonequay::UI::Popup>()->Show();
            harness.Frames(1);
        } else {
            ASSERT_TRUE(harness.Click(popup.opener));
        }
        ASSERT_EQ(Alpha(popup.popup), 1.0f);
        EXPECT_TRUE(Inside(RectOf(popup.panel), Screen())) << RectOf(popup.panel);
        // All that the popup shows, the shop's lines too.
        for (const engine::ui::UiElement& element : engine::ui::CanvasLayout::Build()) {
            if (element.Owner->gameObject().Name() == "Popups" && element.GroupAlpha > 0.0f) {
                const auto* rect = element.Target->gameObject().GetComponent<engine::ui::RectTransform>();
                EXPECT_TRUE(Inside(rect->ScreenRect(), Screen()))
                    << element.Target->gameObject().Name() << " at " << rect->ScreenRect();
            }
        }
        for (const std::string& button : popup.buttons) {
            EXPECT_TRUE(Inside(RectOf(button), Screen())) << button << " at " << RectOf(button);
        }
        // Taps on what lies behind reach nothing: not the tutorial's button, not the HUD's.
        harness.Tap(RectOf(welcome + "/Ok").Center());
        harness.Tap(RectOf("HUD/OptionsButton").Center());
        EXPECT_TRUE(Object(welcome).GetComponent<engine::ui::CanvasGroup>()->BlocksRaycasts());
        EXPECT_EQ(Alpha(popup.popup), 1.0f);
        if (popup.popup != "Popups/OptionsPopup") {
            EXPECT_EQ(Alpha("Popups/OptionsPopup"), 0.0f);
        }
        EXPECT_TRUE(InputBlocker::IsCameraBlocked());

        ASSERT_TRUE(harness.Click(popup.buttons.front()));
        EXPECT_EQ(Alpha(popup.popup), 0.0f);
        EXPECT_FALSE(InputBlocker::IsCameraBlocked());
        sign = -sign;
        EXPECT_TRUE(CameraFollowsADrag(sign));
    }
}

// At the start camera of a portrait screen every panel of the wood area, open or folded, is wholly
// on screen and clear of the HUD, and so is the rock area's unlock tooltip (on every screen).
TEST_P(CityLayoutTest, TheWoodAreasPanelsAndTheNextAreasTooltipAreInView) {
    std::vector<std::string> panels;
    for (ConstructionObject* plot : town.Plots()) {
        if (plot->Type == FactoryType::Wood) {
            const std::string site = "WorldCanvas/Sites/" + plot->gameObject().Name() + "Site/Root";
            panels.push_back(site + "/Active/Background");
            panels.push_back(site + "/Inactive/ShowButton");
        }
    }
    ASSERT_EQ(panels.size(), 20u);
    panels.push_back("WorldCanvas/FactoryPanels/WoodPanel/Root/Active/Background");
    panels.push_back("WorldCanvas/FactoryPanels/WoodPanel/Root/Inactive/ShowButton");
    std::vector<std::string> clearOf = HudPanels;
    clearOf.push_back("HUD/TopBar");
    auto inView = [&](const std::string& panel) {
        const engine::ui::Rect at = RectOf(panel);
        EXPECT_TRUE(Inside(at, Screen())) << panel << " at " << at;
        for (const std::string& hud : clearOf) {
            EXPECT_FALSE(Overlap(at, RectOf(hud))) << panel << " at " << at << " under " << hud;
        }
    };
    if (GetParam().Portrait) {
        for (const std::string& panel : panels) {
            inView(panel);
        }
    }
    ASSERT_TRUE(Object("WorldCanvas/Unlock/RockTooltip/Root").ActiveInHierarchy());
    inView("WorldCanvas/Unlock/RockTooltip/Root");
}

// The options switches: the knob stays inside its track, on the right when on and on the left when
// off, and the track takes the on or off colour.
TEST_P(CityLayoutTest, TheOptionsSwitchesShowTheirState) {
    ASSERT_TRUE(harness.Click("HUD/OptionsButton"));
    for (const std::string name : {"Music", "Sounds", "Vibration"}) {
        SCOPED_TRACE(name);
        const std::string path = "Popups/OptionsPopup/Panel/" + name;
        for (bool on : {true, false}) {
            ASSERT_EQ(Object(path).GetComponent<engine::ui::Toggle>()->IsOn(), on);
            harness.Frames(1);
            const engine::ui::Rect track = RectOf(path + "/Track");
            const engine::ui::Rect knob = RectOf(path + "/Track/Knob");
            EXPECT_TRUE(Inside(knob, track)) << knob << " in " << track;
            EXPECT_EQ(knob.Center().x > track.Center().x, on) << knob << " in " << track;
            ASSERT_TRUE(harness.Click(path + "/Track"));
        }
    }
}

// The tutorial's hand stands on what it points at: the first plot's panel, over the plot the camera
// flew to, in the second and third steps, and the sawmill the camera flew to in the fourth.
TEST_P(CityLayoutTest, TheTutorialHandStandsOnItsTarget) {
    const std::string hand = "Tutorial/Pointer/Hand/Picture";
    auto runUntilShown = [this](const std::string& step, double seconds) {
        auto* group = Object("Tutorial/Steps/" + step).GetComponent<engine::ui::CanvasGroup>();
        for (int frame = 0; frame < static_cast<int>(seconds / harness.Step()) && !group->BlocksRaycasts();
             ++frame) {
            harness.Frames(1);
        }
        return group->BlocksRaycasts();
    };
    // The hand punches upwards from where it was placed and comes back each second: over one
    // punch its lowest point is that place.
    auto expectOn = [&](engine::Vector2 target) {
        ASSERT_TRUE(Object(hand).ActiveInHierarchy());
        engine::Vector2 lowest = Object(hand).transform().Position();
        for (int frame = 0; frame < 61; ++frame) {
            harness.Frames(1);
            const engine::Vector3 at = Object(hand).transform().Position();
            EXPECT_NEAR(at.x, lowest.x, 0.01f);
            lowest.y = std::min(lowest.y, at.y);
        }
        EXPECT_NEAR(lowest.x, target.x, 3.0f);
        EXPECT_NEAR(lowest.y, target.y, 3.0f);
    };
    ASSERT_TRUE(harness.Click("Tutorial/Steps/Welcome/Ok"));
    ASSERT_TRUE(runUntilShown("FirstConstruction", 5.0)) << harness.LogText();
    const ConstructionObject* first = town.FactoryOf(FactoryType::Wood).FirstBuiltObject();
    ASSERT_NE(first, nullptr);
    const std::string site = "WorldCanvas/Sites/" + first->gameObject().Name() + "Site/Root";
    const auto siteAt = [&] {
        const engine::Vector3 at = Object(site).transform().Position();
        return engine::Vector2(at.x, at.y);
    };
    {
        SCOPED_TRACE("FirstConstruction");
        expectOn(siteAt());
    }
    ASSERT_TRUE(harness.Click("Tutorial/Steps/FirstConstruction/Ok"));
    ASSERT_TRUE(runUntilShown("FirstTruck", 1.0));
    {
        SCOPED_TRACE("FirstTruck");
        expectOn(siteAt());
    }
    ASSERT_TRUE(harness.Click("Tutorial/Steps/FirstTruck/Ok"));
    ASSERT_TRUE(runUntilShown("FirstFactoryUpgrade", 40.0));
    {
        SCOPED_TRACE("FirstFactoryUpgrade");
        const auto factory = harness.ScreenPositionOf(Object("Town/Factories/WoodFactory"));
        ASSERT_TRUE(factory.has_value());
        expectOn(*factory);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CityLayoutTest,
                         ::testing::Values(Window{540, 960, true}, Window{1080, 1920, true},
                                           Window{1000, 560, false}),
                         [](const ::testing::TestParamInfo<Window>& screen) {
                             return std::to_string(screen.param.Width) + "x" +
                                    std::to_string(screen.param.Height);
                         });

} // namespace
} // namespace towntest
