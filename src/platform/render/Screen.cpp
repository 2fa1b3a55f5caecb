/*
 * Stores the surface size, each side at least 1 so that Aspect() cannot divide by zero.
 */
#include "platform/render/Screen.h"

namespace Platform {

void Screen::SetSize(int width, int height) {
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
}

} // namespace Platform
