#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The three ways the executable runs the frame loop. Each opens nothing but its own devices; the
// scene is already asked for when they start, and they end with the leaving focus loss.
struct RunResult {
    int64_t Frames = 0;
    double Simulated = 0.0; // seconds of unscaled time the frames covered
    int ExitCode = 0;
};

// No window, null backends, fixed step.
RunResult RunHeadless(int64_t frames, double fixedStep);

// The SDL window on the real clock, until it is closed (or after `frames` frames). The window's
// focus changes (switching away, minimising, coming back) reach the game as they come. Falls back
// to headless (nullopt) when no window can be opened.
// The window opens at width x height pixels.
std::optional<RunResult> RunWindow(std::optional<int64_t> frames, int32_t width, int32_t height);

// Fixed step, drawing only frame `frames` (frame 0: the scene as opened) into a PNG.
RunResult RunScreenshot(const std::filesystem::path& file, int64_t frames, double fixedStep);
