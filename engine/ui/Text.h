/*
 * Holds a label's string, size and alignment for whoever draws it; nothing here measures or lays
 * out text. Passing Look::Text to Graphic is what marks it as text.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// Each name gives the vertical place first, then the horizontal one.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label: UTF-8 text in its rectangle, at FontSize canvas units, aligned by Alignment.
class Text : public Graphic {
public:
    Text() : Graphic(Look::Text) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int32_t FontSize() const { return _fontSize; }
    // Sizes below 1 are raised to 1, so 0 and -5 both become 1.
    void SetFontSize(int32_t size) { _fontSize = size > 0 ? size : 1; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

private:
    std::string _text;
    int32_t _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
};

} // namespace engine::ui
