/*
 * Draws spheres, lines and wire cubes as an SVG picture of the x-z plane seen along y, which is
 * ignored. Each drawing call widens the shared bounds through Include and appends one finished
 * element to shapes_. Text then sizes the header, background and grid from those bounds, so it has
 * to follow the last shape it should show.
 */
#include "apps/pathmaker/SvgGuideCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Pixels per world unit.
constexpr float Scale = 40;

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// Channels are cut to whole numbers, so 0.5 gives 127. Alpha is left out because SVG takes it in a
// separate attribute, filled by Opacity.
std::string Paint(const ph::Color& c) {
    char text[64];
    std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", static_cast<int>(c.r * 255),
                  static_cast<int>(c.g * 255), static_cast<int>(c.b * 255));
    return text;
}

std::string Opacity(const ph::Color& c) {
    return Number(std::clamp(c.a, 0.0f, 1.0f));
}

// Picture coordinates: z grows up the screen, so it is turned over.
std::string X(float x) {
    return Number(x * Scale);
}
// z = 2 becomes -80, above z = 0, because SVG's y grows downward.
std::string Y(float z) {
    return Number(-z * Scale);
}

// Goes through the input once, so the ampersand of an added entity is not escaped again. Quotes
// pass unchanged: the result suits element text, not attribute values.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

void SvgGuideCanvas::Include(const ph::Vec3& p, float reach) {
    // The first point replaces all four bounds, so their earlier values cannot stretch the
    // picture.
    if (empty_) {
        minX_ = maxX_ = p.x;
        minZ_ = maxZ_ = p.z;
        empty_ = false;
    }
    minX_ = std::min(minX_, p.x - reach);
    maxX_ = std::max(maxX_, p.x + reach);
    minZ_ = std::min(minZ_, p.z - reach);
    maxZ_ = std::max(maxZ_, p.z + reach);
}

void SvgGuideCanvas::Sphere(const ph::Vec3& center, float radius, const ph::Color& color) {
    Include(center, radius);
    shapes_.push_back("<circle cx=\"" + X(center.x) + "\" cy=\"" + Y(center.z) + "\" r=\"" +
                      Number(radius * Scale) + "\" fill=\"" + Paint(color) + "\" fill-opacity=\"" +
                      Opacity(color) + "\"/>");
}

void SvgGuideCanvas::Line(const ph::Vec3& from, const ph::Vec3& to, const ph::Color& color) {
    Include(from, 0);
    Include(to, 0);
    shapes_.push_back("<line x1=\"" + X(from.x) + "\" y1=\"" + Y(from.z) + "\" x2=\"" + X(to.x) +
                      "\" y2=\"" + Y(to.z) + "\" stroke=\"" + Paint(color) +
                      "\" stroke-opacity=\"" + Opacity(color) + "\" stroke-width=\"2\"/>");
}

void SvgGuideCanvas::WireCube(const ph::Vec3& center, const ph::Vec3& size,
                              const ph::Color& color) {
    // Half the larger side serves both axes: a 4 by 2 cube reserves 2 units each way, one more
    // than it needs along z.
    Include(center, std::max(size.x, size.z) / 2);
    // SVG places a rect by its top left corner: the smallest x and, with z turned over, the
    // largest z.
    shapes_.push_back("<rect x=\"" + X(center.x - size.x / 2) + "\" y=\"" +
                      Y(center.z + size.z / 2) + "\" width=\"" + Number(size.x * Scale) +
                      "\" height=\"" + Number(size.z * Scale) + "\" fill=\"none\" stroke=\"" +
                      Paint(color) + "\" stroke-opacity=\"" + Opacity(color) +
                      "\" stroke-width=\"1.5\"/>");
}

std::string SvgGuideCanvas::Text(const std::string& title) const {
    const float margin = 1;
    // Rounding outward puts the edges on whole units: minX_ 0.3 gives left -1, maxX_ 2.2 gives
    // right 4. An empty canvas spans -1 to 1.
    const float left = std::floor((empty_ ? 0 : minX_) - margin);
    const float right = std::ceil((empty_ ? 0 : maxX_) + margin);
    const float bottom = std::floor((empty_ ? 0 : minZ_) - margin);
    const float top = std::ceil((empty_ ? 0 : maxZ_) + margin);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + X(left) + " " + Y(top) + " " +
        Number((right - left) * Scale) + " " + Number((top - bottom) * Scale) + "\" width=\"" +
        Number((right - left) * Scale) + "\" height=\"" + Number((top - bottom) * Scale) + "\">\n";
    svg += "<title>" + Escape(title) + "</title>\n";
    svg += "<rect x=\"" + X(left) + "\" y=\"" + Y(top) + "\" width=\"" +
           Number((right - left) * Scale) + "\" height=\"" + Number((top - bottom) * Scale) +
           "\" fill=\"rgb(40,40,48)\"/>\n";
    // left is whole, so steps of 1 meet 0 exactly and the axis gets its lighter shade.
    for (float x = left; x <= right; x += 1)
        svg += "<line x1=\"" + X(x) + "\" y1=\"" + Y(top) + "\" x2=\"" + X(x) + "\" y2=\"" +
               Y(bottom) + "\" stroke=\"rgb(" + (x == 0 ? "120,120,140" : "64,64,76") +
               ")\" stroke-width=\"1\"/>\n";
    for (float z = bottom; z <= top; z += 1)
        svg += "<line x1=\"" + X(left) + "\" y1=\"" + Y(z) + "\" x2=\"" + X(right) + "\" y2=\"" +
               Y(z) + "\" stroke=\"rgb(" + (z == 0 ? "120,120,140" : "64,64,76") +
               ")\" stroke-width=\"1\"/>\n";
    // SVG paints in document order, so the shapes cover the grid and later shapes cover earlier
    // ones.
    for (const std::string& shape : shapes_) svg += shape + "\n";
    svg += "</svg>\n";
    return svg;
}
