#include "engine/render/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ph {

namespace {
constexpr float Far = 1e20f;

// Squared distance transform along one line: for every i, the smallest
// (i - q)^2 + f[q], as the lower envelope of parabolas rooted at each q.
void Transform1D(const float* f, float* d, int n, int* v, float* z) {
    auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    for (int q = 1; q < n; ++q) {
        // "Far" stands in for infinity; with it no meeting point falls below
        // z[0], so k never goes under 0.
        float s = meet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = Far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// In place: squared distance from each texel to the nearest texel whose
// value is 0.
void Transform2D(std::vector<float>& grid, int w, int h) {
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n));
    std::vector<float> z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y * w + x)];
        Transform1D(f.data(), d.data(), h, v.data(), z.data());
        for (int y = 0; y < h; ++y)
            grid[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = grid.data() + static_cast<std::size_t>(y * w);
        std::copy(row, row + w, f.begin());
        Transform1D(f.data(), d.data(), w, v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, row);
    }
}
}  // namespace

std::vector<std::uint8_t> MakeDistanceField(const std::uint8_t* coverage, int width, int height,
                                            int pitch, int spread) {
    const int w = width + 2 * spread, h = height + 2 * spread;
    const auto size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<float> c(size, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c[static_cast<std::size_t>((y + spread) * w + x + spread)] =
                static_cast<float>(coverage[static_cast<std::ptrdiff_t>(y) * pitch + x]) / 255.0f;

    // Distances to the nearest inside texel (for texels outside) and to the
    // nearest outside texel (for texels inside).
    std::vector<float> toInside(size), toOutside(size);
    for (std::size_t i = 0; i < size; ++i) {
        const bool inside = c[i] >= 0.5f;
        toInside[i] = inside ? 0.0f : Far;
        toOutside[i] = inside ? Far : 0.0f;
    }
    Transform2D(toInside, w, h);
    Transform2D(toOutside, w, h);

    std::vector<std::uint8_t> out(size);
    const float scale = 127.0f / static_cast<float>(std::max(1, spread));
    for (std::size_t i = 0; i < size; ++i) {
        float d;
        if (c[i] > 0.0f && c[i] < 1.0f) {
            // Anti-aliased coverage already says where the edge crosses the texel.
            d = c[i] - 0.5f;
        } else if (c[i] >= 0.5f) {
            d = std::sqrt(toOutside[i]) - 0.5f;
        } else {
            d = 0.5f - std::sqrt(toInside[i]);
        }
        out[i] = static_cast<std::uint8_t>(std::clamp(128.0f + d * scale, 0.0f, 255.0f));
    }
    return out;
}

}  // namespace ph
