#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine::ui {

// How a canvas's units relate to pixels. ScaleWithScreenSize makes the layout authored for
// ReferenceResolution fill the screen: the scale is a blend (in log space) of width ratio and
// height ratio, MatchWidthOrHeight 0 matching width and 1 matching height.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Made and destroyed scalers change the canvas layout's kept walk.
    CanvasScaler();
    CanvasScaler(const CanvasScaler& other);
    ~CanvasScaler() override;

    ScaleMode UiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    // Used by ConstantPixelSize.
    float ConstantScaleFactor() const { return _constantScaleFactor; }
    void SetConstantScaleFactor(float factor) { _constantScaleFactor = factor; }

    // Pixels per canvas unit for a screen of this size (1 for a degenerate setting).
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.0f;
    float _constantScaleFactor = 1.0f;
    // The last factor worked out for a screen, asked for by every world panel every frame.
    struct Worked {
        Vector2 Screen{0.0f};
        Vector2 Reference{0.0f};
        float Match = 0.0f;
        float Factor = 1.0f;
        bool Made = false;
    };
    mutable Worked _worked;
};

} // namespace engine::ui
