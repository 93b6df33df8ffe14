// SvgGuideCanvas: the path makers' guides drawn as a picture of the route
// seen from above (x to the right, z up the picture), for checking a layout
// without the authoring environment.
#pragma once

#include <string>
#include <vector>

#include "game/tools/path/GuideCanvas.h"

class SvgGuideCanvas : public PathMaker::GuideCanvas {
public:
    void Sphere(const ph::Vec3& center, float radius, const ph::Color& color) override;
    void Line(const ph::Vec3& from, const ph::Vec3& to, const ph::Color& color) override;
    void WireCube(const ph::Vec3& center, const ph::Vec3& size, const ph::Color& color) override;

    // The picture: everything drawn, on a one-unit grid, framed with a margin.
    std::string Text(const std::string& title) const;

private:
    void Include(const ph::Vec3& p, float reach);

    std::vector<std::string> shapes_;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
    bool empty_ = true;
};
