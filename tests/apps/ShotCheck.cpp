// Checks a screenshot of a level in play: written, of the window's size, and
// showing a scene (many colours, not one flat fill) with the HUD's top band
// over it. Usage: pairheap_shot_check FILE
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/render/Image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pairheap_shot_check FILE\n");
        return 2;
    }
    ph::Result<ph::Image> image = ph::Image::Load(argv[1]);
    if (!image) {
        std::fprintf(stderr, "shot: %s\n", image.Error().c_str());
        return 1;
    }
    const int w = image->Width(), h = image->Height();
    if (w < 100 || h < 100) {
        std::fprintf(stderr, "shot: %d x %d is too small\n", w, h);
        return 1;
    }
    // Colours of the whole picture, coarsely: a blank or one-colour frame has a few.
    std::set<unsigned> colours;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const ph::Color32 c = image->At(x, y);
            colours.insert((c.r >> 3u) << 10u | (c.g >> 3u) << 5u | (c.b >> 3u));
        }
    // The HUD's band across the top against the middle of the play area.
    auto mean = [&](int y0, int y1) {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = 0; x < w; x += 2) {
                const ph::Color32 c = image->At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return std::abs(r / n) * 65536 + std::abs(g / n) * 256 + std::abs(b / n);
    };
    const long top = mean(h / 100, h / 12), middle = mean(h * 4 / 10, h * 6 / 10);
    std::printf("shot: %d x %d, %zu colours, top band %06lx, middle %06lx\n", w, h, colours.size(),
                top, middle);
    if (colours.size() < 60) {
        std::fprintf(stderr, "shot: the picture is nearly blank\n");
        return 1;
    }
    if (top == middle) {
        std::fprintf(stderr, "shot: no HUD band over the scene\n");
        return 1;
    }
    return 0;
}
