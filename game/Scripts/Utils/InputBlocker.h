#pragma once

// Process-wide switch that keeps the camera off touches while a popup or a tutorial step owns the
// screen. No counter: the last write wins, and loading a scene leaves it as it is.
class InputBlocker {
public:
    InputBlocker() = delete;

    static bool IsCameraBlocked() { return _isCameraBlocked; }
    static void BlockCamera() { _isCameraBlocked = true; }
    static void UnblockCamera() { _isCameraBlocked = false; }

private:
    static inline bool _isCameraBlocked = false;
};
