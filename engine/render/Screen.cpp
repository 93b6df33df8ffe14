/*
 * Keeps one process-wide size and density in file-local variables, with floors applied on writing
 * so that width over height never divides by zero.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace ph {

namespace {
int width = 1080;
int height = 1920;
float dpi = 0;
}  // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::Dpi() {
    return dpi;
}

void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

void Screen::SetDpi(float d) {
    dpi = std::max(0.0f, d);
}

}  // namespace ph
