#include "engine/render/RenderTypes.h"

namespace ph {

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    if (Empty()) return out;
    // Centre and extents: the box of a transformed box in a dozen operations.
    const Vec3 c = Vec3(m * Vec4(Center(), 1));
    const Vec3 e = (max - min) * 0.5f;
    const glm::mat3 a(m);
    Vec3 ext{0};
    for (int col = 0; col < 3; ++col) ext += glm::abs(a[col]) * e[col];
    out.min = c - ext;
    out.max = c + ext;
    return out;
}

}  // namespace ph
