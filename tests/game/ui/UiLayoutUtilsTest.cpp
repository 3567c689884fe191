/*
 * Checks that GetAdjustedPosition scales x by screen width over reference width and y by screen
 * height over reference height, leaves z alone and warns when a reference axis is 0. Each case
 * sets the shared screen size and then reads the result under its own log capture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/Scripts/Utils/UiLayoutUtils.h"

namespace {

using Marrowick::Stonequay::Utils::UiLayoutUtils;

TEST(UiLayoutUtils, EachAxisIsScaledFromTheReferenceToTheScreenAndZPassesThrough) {
    struct Case {
        engine::Vector2 Reference;
        int32_t Width, Height;
        engine::Vector3 Expected;
        bool Warns;
    };
    const engine::Vector3 authored{100.0f, -50.0f, 7.0f};
    // The third case moves the axes apart: 100 * 500 / 1000 = 50, but -50 * 2000 / 1000 = -100.
    for (const Case& test : {
             Case{{1080, 1920}, 1080, 1920, authored, false},
             Case{{1080, 1920}, 2160, 1920, {200.0f, -50.0f, 7.0f}, false},
             Case{{1000, 1000}, 500, 2000, {50.0f, -100.0f, 7.0f}, false},
             // A reference axis of 0 keeps that axis as authored instead of dividing by zero.
             Case{{0, 1000}, 500, 2000, {100.0f, -100.0f, 7.0f}, true},
             Case{{0, 0}, 500, 2000, authored, true},
         }) {
        engine::Screen::SetSize(test.Width, test.Height);
        engine::ui::CanvasScaler scaler;
        scaler.SetReferenceResolution(test.Reference);
        engine::ScopedLogCapture log;
        EXPECT_EQ(UiLayoutUtils::GetAdjustedPosition(scaler, authored), test.Expected)
            << test.Reference.x << "x" << test.Reference.y;
        EXPECT_EQ(log->Count(engine::LogLevel::Warning) > 0, test.Warns);
    }
    // Without this, later tests would inherit the last case's 500 by 2000 screen.
    engine::Screen::Reset();
}

} // namespace
