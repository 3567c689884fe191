/*
 * Keeps both sizes at 1 or more, so Camera can divide by them.
 */
#include "engine/render/Screen.h"

namespace engine {

void Screen::SetSize(int32_t width, int32_t height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
}

} // namespace engine
