// Sections: reading a model (fields, colours, parts), building it (mesh,
// hull points, compound parts, mass), silhouettes.
#include "game/core/ItemModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/render/MeshBuilder.h"

namespace {

using nlohmann::json;
using ph::Fail;
using ph::Vec3;

constexpr float Pi = std::numbers::pi_v<float>;

// --- reading ----------------------------------------------------------------

// A value as the message shows it: short, so one line stays readable.
std::string Shown(const json& value) {
    // dump() without an indent gives the value on one line, with line breaks inside strings
    // escaped. A text over 40 bytes keeps its first 37 and gains three dots, so the result is
    // never longer than 40.
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// One row ties a primitive to its name in the JSON and to the extra fields it takes. ParsePart
// uses the row for lookup and for the unknown-field check, and PrimitiveList uses it for messages.
struct PrimitiveInfo {
    ItemPrimitive primitive;
    const char* name;
    // Its dimension fields, beyond the placement, colour and collider flag.
    std::vector<std::string_view> fields;
};

// The table is built on the first call and then shared. Row order is the order in which error
// messages list the names. An enumerator without a row cannot be read from JSON, and PrimitiveName
// gives "?" for it.
const std::vector<PrimitiveInfo>& Primitives() {
    static const std::vector<PrimitiveInfo> all{
        {ItemPrimitive::Box, "box", {"size"}},
        {ItemPrimitive::RoundedBox, "roundedBox", {"size", "radius"}},
        {ItemPrimitive::Sphere, "sphere", {"radius", "segments"}},
        {ItemPrimitive::Capsule, "capsule", {"radius", "height", "segments"}},
        {ItemPrimitive::Cylinder, "cylinder", {"radius", "height", "segments"}},
        {ItemPrimitive::Frustum, "frustum", {"bottomRadius", "topRadius", "height", "segments"}},
        {ItemPrimitive::Cone, "cone", {"radius", "height", "segments"}},
        {ItemPrimitive::Torus, "torus", {"radius", "tube", "segments"}},
        {ItemPrimitive::Disc, "disc", {"radius", "segments"}},
    };
    return all;
}

// Fewer than three steps make no solid; more than this looks no rounder at
// the size items are seen at.
constexpr int MinSegments = 3;
constexpr int MaxSegments = 64;

// Fields that every primitive accepts. "segments" is not here because it belongs to the rows that
// use it: a box with "segments" is refused as having an unknown field.
constexpr std::string_view PartFields[] = {"shape",    "color", "position",
                                           "rotation", "scale", "collider"};
constexpr std::string_view ModelFields[] = {"prefabName", "collider", "density", "scale", "parts"};

// Members whose name starts with "_" are designers' notes.
bool IsNote(std::string_view key) {
    // The name "_" alone counts as a note too. The empty test must come first, since front() on an
    // empty view is undefined.
    return !key.empty() && key.front() == '_';
}

std::string List(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view n : names) text += (text.empty() ? "" : ", ") + std::string(n);
    return text;
}

std::string PrimitiveList() {
    std::vector<std::string_view> names;
    for (const PrimitiveInfo& p : Primitives()) names.push_back(p.name);
    return List(names);
}

// Reads the members of one JSON object; every failure is prefixed with the
// place of the object.
class Fields {
public:
    // Keeps a reference to the object, not a copy, so the JSON value must outlive this reader and
    // everything Find returns.
    Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // The failure converts to whichever Result the caller returns, so the checks below can return
    // it directly. The text reads "place: key: what".
    ph::Failure Error(std::string_view key, const std::string& what) const {
        return Fail(where_ + ": " + std::string(key) + ": " + what);
    }
    // Null means the key is absent. A key that is present with the JSON value null still gives a
    // pointer, so it fails the caller's type check instead of taking a fallback.
    const json* Find(std::string_view key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Fails on the first member that is neither one of `known` nor a note.
    ph::Result<void> OnlyKnown(const std::vector<std::string_view>& known,
                               std::string_view owner) const {
        // nlohmann::json keeps an object's keys sorted, so with several unknown members the one
        // reported is the first by name, not the first in the text.
        for (const auto& [key, value] : object_.items()) {
            (void)value;
            if (IsNote(key) || std::find(known.begin(), known.end(), key) != known.end()) continue;
            return Error(
                key, "not a field of " + std::string(owner) + " (its fields: " + List(known) + ")");
        }
        return {};
    }

    // A positive number; absent, `fallback` when one is given.
    ph::Result<float> Positive(std::string_view key,
                               std::optional<float> fallback = std::nullopt) const {
        // Zero is refused, but the fallback itself is not checked: Number returns it as it stands.
        return Number(key, fallback, false);
    }
    // A number of 0 or more.
    ph::Result<float> NotNegative(std::string_view key) const {
        return Number(key, std::nullopt, true);
    }

    // Three numbers; with `positive`, each above 0; a lone number stands for
    // all three when `allowSingle`.
    ph::Result<Vec3> Vector(std::string_view key, const Vec3& fallback, bool positive,
                            bool allowSingle) const {
        const json* v = Find(key);
        // An absent key is no error here. A caller for whom the field is required must test Find
        // first, as ParsePart does for "size".
        if (!v) return fallback;
        const char* expected = positive ? (allowSingle ? "a positive number or [x, y, z] of them"
                                                       : "[x, y, z], positive numbers")
                                        : "[x, y, z], three numbers";
        if (allowSingle && v->is_number()) {
            // The checks run on the value after it is narrowed to float. A number such as 1e60,
            // which becomes infinity, is refused, and so is 1e-60 where a positive number is
            // wanted, because it becomes 0.
            const auto s = v->get<float>();
            if (!std::isfinite(s) || (positive && s <= 0))
                return Error(key, std::string("expected ") + expected + ", got " + Shown(*v));
            return Vec3(s);
        }
        // The size is tested before any element is read, so the indexing below stays inside the
        // array. A lone number where allowSingle is false also ends up here.
        if (!v->is_array() || v->size() != 3)
            return Error(key, std::string("expected ") + expected + ", got " + Shown(*v));
        Vec3 out{0};
        for (int i = 0; i < 3; ++i) {
            const json& c = (*v)[static_cast<std::size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<float>()) ||
                (positive && c.get<float>() <= 0))
                return Error(key, std::string("expected ") + expected + ", got " + Shown(*v));
            out[i] = c.get<float>();
        }
        return out;
    }

private:
    // Shared by Positive and NotNegative, which differ only in whether 0 passes and whether a
    // fallback is possible. Without a fallback, a missing key is an error.
    ph::Result<float> Number(std::string_view key, std::optional<float> fallback,
                             bool zeroAllowed) const {
        const json* v = Find(key);
        const char* expected = zeroAllowed ? "a number of 0 or more" : "a positive number";
        if (!v) {
            if (fallback) return *fallback;
            return Error(key, std::string("missing; expected ") + expected);
        }
        if (!v->is_number())
            return Error(key, std::string("expected ") + expected + ", got " + Shown(*v));
        const auto n = v->get<float>();
        // The sign and zero tests follow the narrowing to float, as in Vector, so callers can
        // divide by or multiply with a positive result without meeting 0 or infinity.
        if (!std::isfinite(n) || n < 0 || (!zeroAllowed && n == 0))
            return Error(key, std::string("expected ") + expected + ", got " + Shown(*v));
        return n;
    }

    const json& object_;
    std::string where_;
};

// Hex digits of "#RRGGBB", or nothing.
std::optional<std::uint32_t> HexColor(std::string_view text) {
    // Seven characters are the "#" and six digits, so short forms such as "#FFF" are refused
    // rather than widened.
    if (text.size() != 7 || text.front() != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : text.substr(1)) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit moves the earlier ones up by four bits: "E0" goes from 14 to 14 * 16 + 0 =
        // 224. Six digits fill 24 bits, so the 32-bit value cannot overflow.
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return rgb;
}

// Reads the shape first, because the shape decides which other fields are allowed and required.
// The first problem found ends the reading, so a part is returned only when every field has
// passed.
ph::Result<ItemPart> ParsePart(const json& value, const ItemPalette& palette,
                               const std::string& where) {
    if (!value.is_object()) return Fail(where + ": expected an object, got " + Shown(value));
    const Fields f(value, where);
    const json* shape = f.Find("shape");
    if (!shape) return f.Error("shape", "missing; expected one of " + PrimitiveList());
    if (!shape->is_string()) return f.Error("shape", "expected a name, got " + Shown(*shape));
    const auto found =
        std::find_if(Primitives().begin(), Primitives().end(),
                     [&](const PrimitiveInfo& p) { return p.name == shape->get<std::string>(); });
    if (found == Primitives().end())
        return f.Error("shape",
                       "unknown primitive " + Shown(*shape) + " (known: " + PrimitiveList() + ")");
    // From here on the messages also name the primitive, which a reader can find faster in a long
    // list than an index alone.
    const Fields g(value, where + " (" + found->name + ")");
    std::vector<std::string_view> known(std::begin(PartFields), std::end(PartFields));
    known.insert(known.end(), found->fields.begin(), found->fields.end());
    // Unknown fields are checked before the dimensions are read. A cylinder with "heigth" is
    // therefore told about the misspelt field, not that "height" is missing.
    if (auto r = g.OnlyKnown(known, std::string("a ") + found->name); !r) return Fail(r.Error());

    ItemPart part;
    part.primitive = found->primitive;
    switch (part.primitive) {
        case ItemPrimitive::Box: {
            // Vector would quietly return its fallback for a missing key, so this test is what
            // makes "size" required. The zero vector passed below is never the result.
            if (!g.Find("size")) return g.Error("size", "missing; expected [x, y, z]");
            auto size = g.Vector("size", Vec3(0), true, false);
            if (!size) return Fail(size.Error());
            part.size = *size;
            break;
        }
        case ItemPrimitive::RoundedBox: {
            if (!g.Find("size")) return g.Error("size", "missing; expected [x, y, z]");
            auto size = g.Vector("size", Vec3(0), true, false);
            if (!size) return Fail(size.Error());
            part.size = *size;
            // Chunky by default: a quarter of the thinnest side.
            auto radius = g.Positive("radius", 0.25f * std::min({size->x, size->y, size->z}));
            if (!radius) return Fail(radius.Error());
            // A given radius has no upper limit here. Volume limits it to half the thinnest side
            // for its own sum, but the part keeps the number as written.
            part.radius = *radius;
            break;
        }
        case ItemPrimitive::Sphere:
        case ItemPrimitive::Disc: {
            auto radius = g.Positive("radius");
            if (!radius) return Fail(radius.Error());
            part.radius = *radius;
            break;
        }
        case ItemPrimitive::Capsule:
        case ItemPrimitive::Cylinder:
        case ItemPrimitive::Cone: {
            auto radius = g.Positive("radius");
            if (!radius) return Fail(radius.Error());
            auto height = g.Positive("height");
            if (!height) return Fail(height.Error());
            // A capsule's height includes both round ends, so with radius 0.5 it must be at least
            // 1. Exactly 1 is allowed and leaves no straight middle. Looking the key up again
            // cannot give null, since Positive without a fallback has already required it.
            if (part.primitive == ItemPrimitive::Capsule && *height < 2 * *radius)
                return g.Error("height", "a capsule is at least twice its radius tall, got " +
                                             Shown(*g.Find("height")));
            part.radius = *radius;
            part.height = *height;
            break;
        }
        case ItemPrimitive::Frustum: {
            auto bottom = g.NotNegative("bottomRadius");
            if (!bottom) return Fail(bottom.Error());
            auto top = g.NotNegative("topRadius");
            if (!top) return Fail(top.Error());
            auto height = g.Positive("height");
            if (!height) return Fail(height.Error());
            // One radius may be 0, which brings that end to a point. With both at 0 the shape
            // would enclose no volume.
            if (*bottom == 0 && *top == 0)
                return g.Error("bottomRadius", "a frustum needs a radius above 0 at one end");
            // A frustum keeps its bottom radius in the common radius field. AddPrimitive and
            // Volume both read it from there.
            part.radius = *bottom;
            part.topRadius = *top;
            part.height = *height;
            break;
        }
        case ItemPrimitive::Torus: {
            auto radius = g.Positive("radius");
            if (!radius) return Fail(radius.Error());
            auto tube = g.Positive("tube");
            if (!tube) return Fail(tube.Error());
            part.radius = *radius;
            part.tube = *tube;
            break;
        }
    }

    auto position = g.Vector("position", Vec3(0), false, false);
    if (!position) return Fail(position.Error());
    auto rotation = g.Vector("rotation", Vec3(0), false, false);
    if (!rotation) return Fail(rotation.Error());
    // A lone 2 becomes (2, 2, 2). Each factor must be above 0, which rules out mirrored parts and
    // keeps the placement matrix invertible for CompoundParts.
    auto scale = g.Vector("scale", Vec3(1), true, true);
    if (!scale) return Fail(scale.Error());
    part.position = *position;
    part.rotation = *rotation;
    part.scale = *scale;

    if (const json* segments = g.Find("segments")) {
        // Only whole-number JSON passes, so 12.0 is refused like 12.5. The 64-bit reading lets a
        // number too large for int be compared with the limits before it is narrowed.
        if (!segments->is_number_integer() || segments->get<std::int64_t>() < MinSegments ||
            segments->get<std::int64_t>() > MaxSegments)
            return g.Error("segments",
                           "expected a whole number from " + std::to_string(MinSegments) + " to " +
                               std::to_string(MaxSegments) + ", got " + Shown(*segments));
        part.segments = segments->get<int>();
    }

    const json* color = g.Find("color");
    if (!color) return g.Error("color", "missing; expected \"#RRGGBB\" or a palette name");
    if (!color->is_string())
        return g.Error("color", "expected \"#RRGGBB\" or a palette name, got " + Shown(*color));
    // ParseColor knows nothing of the place in the model, so its message is wrapped here with the
    // part and the key.
    auto c = ItemModel::ParseColor(color->get<std::string>(), palette);
    if (!c) return g.Error("color", c.Error());
    part.color = *c;

    if (const json* collider = g.Find("collider")) {
        if (!collider->is_boolean())
            return g.Error("collider", "expected true or false, got " + Shown(*collider));
        part.collider = collider->get<bool>();
    }
    return part;
}

// --- building ---------------------------------------------------------------

void AddPrimitive(ph::MeshBuilder& b, const ItemPart& p) {
    // CompoundParts inverts a matrix made from these same three arguments to find a vertex's place
    // on a squashed torus. A change to the placement here must be made there too.
    const ph::Mat4 m = ph::MeshBuilder::Place(p.position, p.rotation, p.scale);
    // The builder's own defaults, unless the part asks for a prism.
    auto steps = [&](int fallback) { return p.segments > 0 ? p.segments : fallback; };
    // There is no default case, so a new primitive needs its own case. Without one the part adds
    // no vertices, and its range in Build is empty.
    switch (p.primitive) {
        case ItemPrimitive::Box:
            b.Box(p.size, p.color, m);
            break;
        case ItemPrimitive::RoundedBox:
            // Three steps per quarter round keep the highlight on the edges soft.
            b.RoundedBox(p.size, p.radius, p.color, m, 3);
            break;
        case ItemPrimitive::Sphere:
            b.Sphere(p.radius, p.color, m, steps(16));
            break;
        case ItemPrimitive::Capsule:
            b.Capsule(p.radius, p.height, p.color, m, steps(16));
            break;
        case ItemPrimitive::Cylinder:
            b.Cylinder(p.radius, p.height, p.color, m, steps(16));
            break;
        case ItemPrimitive::Frustum:
            b.Frustum(p.radius, p.topRadius, p.height, p.color, m, steps(16));
            break;
        case ItemPrimitive::Cone:
            b.Cone(p.radius, p.height, p.color, m, steps(16));
            break;
        case ItemPrimitive::Torus:
            b.Torus(p.radius, p.tube, p.color, m, steps(20));
            break;
        case ItemPrimitive::Disc:
            b.Disc(p.radius, p.color, m, steps(24));
            break;
    }
}

// Directions whose farthest points stand for a hull: the six axes first, so
// the hull is exactly as long, wide and tall as the points, then the cube's
// corners, then an even spread over the sphere.
const std::vector<Vec3>& HullDirections() {
    static const std::vector<Vec3> directions = [] {
        std::vector<Vec3> d{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        // The three low bits of i choose the signs of x, y and z, which gives each corner once.
        // For example, i = 5 has bits 0 and 2 set and gives (1, -1, 1) before normalising.
        for (int i = 0; i < 8; ++i)
            d.push_back(glm::normalize(Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1)));
        // The axes and corners take 14 places, and the spread gets the rest. The subtraction is
        // unsigned, so MaxHullPoints must not drop below 14.
        const std::size_t spread = ItemModel::MaxHullPoints - d.size();
        // The golden angle, about 2.4 radians or 137.5 degrees. Turning by it between points keeps
        // them from lining up in columns.
        const float golden = Pi * (3 - std::sqrt(5.0f));
        for (std::size_t i = 0; i < spread; ++i) {
            // Heights are the middles of equal slices between 1 and -1: four points would get
            // 0.75, 0.25, -0.25 and -0.75. Slices of equal height cover equal areas of a sphere,
            // so the spread stays even.
            const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(spread);
            // The horizontal radius that puts the point on the unit sphere. The limit at 0 stops
            // rounding from sending a negative number into the square root.
            const float r = std::sqrt(std::max(0.0f, 1 - y * y));
            const float a = golden * static_cast<float>(i);
            d.emplace_back(r * std::cos(a), y, r * std::sin(a));
        }
        return d;
    }();
    return directions;
}

// At most MaxHullPoints of `points` that span nearly the same hull: the
// farthest one along each hull direction.
std::vector<Vec3> HullPoints(const std::vector<Vec3>& points) {
    // Holds indices rather than points, so a vertex that is farthest along several directions is
    // recognised and kept once.
    std::vector<std::size_t> chosen;
    chosen.reserve(ItemModel::MaxHullPoints);
    for (const Vec3& d : HullDirections()) {
        std::size_t best = 0;
        float bestDot = -std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float dot = glm::dot(points[i], d);
            // The strict comparison lets the first vertex win a tie. Vertices at exactly the same
            // position always tie, so a corner that the mesh repeats for its separate faces enters
            // the hull only once.
            if (dot > bestDot) {
                bestDot = dot;
                best = i;
            }
        }
        // With no points, best would still be 0 and point at nothing, so the empty test leaves the
        // result empty.
        if (!points.empty() && std::find(chosen.begin(), chosen.end(), best) == chosen.end())
            chosen.push_back(best);
    }
    std::vector<Vec3> out;
    out.reserve(chosen.size());
    for (std::size_t i : chosen) out.push_back(points[i]);
    return out;
}

// Treats a scale as even when its largest factor is within 0.1 percent of the smallest: (1, 1,
// 1.0005) passes and (1, 1, 1.01) does not. It counts on positive factors, which ParsePart
// ensures.
bool Uniform(const Vec3& s) {
    const float lo = std::min({s.x, s.y, s.z}), hi = std::max({s.x, s.y, s.z});
    return hi <= lo * 1.001f;
}

// The mesh's vertices of one part, in the centred mesh space.
struct PartVertices {
    // Borrowed from the mesh data in Build, so it must be used before that data is moved into the
    // mesh.
    const std::vector<Vec3>* positions;
    // A half-open range: end is the index after the part's last vertex.
    std::size_t begin, end;
};

// The simple shapes one collider part becomes in a compound. Spheres,
// capsules and boxes keep their exact form (they roll and stack best);
// everything else is wrapped by a hull of its own vertices.
void CompoundParts(const ItemPart& p, const Vec3& centre, const PartVertices& v,
                   std::vector<ph::ShapePart>& out) {
    // Build moves the mesh so that its middle is at the origin. Shapes placed from the part's own
    // position need the same shift, or the collider would sit beside the mesh.
    const Vec3 position = p.position - centre;
    const ph::Quat rotation = ph::EulerToQuat(p.rotation);
    const bool uniform = Uniform(p.scale);
    // Stands for the whole scale only when uniform is true; the cases that use it check that
    // first.
    const float s = p.scale.x;
    auto hullOf = [&](auto&& keep) {
        std::vector<Vec3> points;
        // These vertices already carry the part's placement and the centring, so the hull is added
        // below with no offset and no rotation. Adding the part's position again would place it
        // twice.
        for (std::size_t i = v.begin; i < v.end; ++i)
            if (keep((*v.positions)[i])) points.push_back((*v.positions)[i]);
        out.push_back(
            {ph::ColliderShape::ConvexHull(HullPoints(points)), Vec3(0), ph::IdentityQuat()});
    };
    switch (p.primitive) {
        case ItemPrimitive::Box:
        case ItemPrimitive::RoundedBox:
            // A box can take a different scale on each side, so it needs no uniform test. A
            // rounded box becomes a plain box of its full size, with sharp corners.
            out.push_back({ph::ColliderShape::Box(p.size * p.scale), position, rotation});
            return;
        case ItemPrimitive::Sphere:
            // An unevenly scaled sphere is no longer a sphere. The break leaves the switch and
            // reaches the hull of all the part's vertices at the end; the capsule does the same.
            if (!uniform) break;
            out.push_back({ph::ColliderShape::Sphere(p.radius * s), position, rotation});
            return;
        case ItemPrimitive::Capsule:
            if (!uniform) break;
            out.push_back(
                {ph::ColliderShape::Capsule(p.radius * s, p.height * s), position, rotation});
            return;
        case ItemPrimitive::Torus: {
            const float step = 2 * Pi / ItemModel::TorusPieces;
            if (uniform) {
                // Each capsule spans the chord between two points of the tube's
                // centre line; their round ends overlap, so the ring is closed.
                const float chord = 2 * p.radius * std::sin(step / 2);
                // The middle of a chord lies closer to the axis than the ring itself. With 8
                // pieces and radius 1, the chord is about 0.765 long and its middle is about 0.924
                // from the centre.
                const float inner = p.radius * std::cos(step / 2);
                for (int k = 0; k < ItemModel::TorusPieces; ++k) {
                    // The half step puts each capsule in the middle of its piece, so that its two
                    // ends fall on the borders shared with its neighbours.
                    const float a = (static_cast<float>(k) + 0.5f) * step;
                    const Vec3 local = Vec3(std::cos(a), 0, std::sin(a)) * inner * s;
                    // A capsule along z turned by -a about y runs along the tangent.
                    const ph::Quat along = glm::angleAxis(-a, Vec3(0, 1, 0));
                    // A capsule's height counts both round ends, so the tube radius is added twice
                    // to the chord. That puts the centres of the round ends exactly on the chord's
                    // end points.
                    out.push_back({ph::ColliderShape::Capsule(p.tube * s, (chord + 2 * p.tube) * s,
                                                              ph::Axis::Z),
                                   position + rotation * local, rotation * along});
                }
                return;
            }
            // A squashed torus: one hull per piece of the ring, found by the
            // angle of each vertex around the torus's own axis.
            const ph::Mat4 toLocal =
                glm::inverse(ph::MeshBuilder::Place(p.position, p.rotation, p.scale));
            for (int k = 0; k < ItemModel::TorusPieces; ++k) {
                const float from = static_cast<float>(k) * step;
                // Each hull reaches a quarter step into both neighbours, so it covers one and a
                // half steps and no gap opens between pieces.
                const float overlap = step * 0.25f;
                hullOf([&](const Vec3& q) {
                    // The placement matrix works in the space before centring, so the centre is
                    // added back first. Undoing the scale as well makes the ring round again, and
                    // equal angles are equal pieces.
                    const Vec3 l = Vec3(toLocal * ph::Vec4(q + centre, 1));
                    // Measures the angle from the widened start of the piece. With 8 pieces, the
                    // piece starting at 315 degrees takes a vertex at -10 degrees: -10 - 315 +
                    // 11.25 is -313.75, which wraps to 46.25 and is within the limit of 67.5.
                    float a = std::fmod(std::atan2(l.z, l.x) - from + overlap, 2 * Pi);
                    // fmod keeps the sign of its first argument, so negative angles need one more
                    // turn to land between 0 and a full turn. Without it they would all pass the
                    // test below.
                    if (a < 0) a += 2 * Pi;
                    return a <= step + 2 * overlap;
                });
            }
            return;
        }
        case ItemPrimitive::Cylinder:
        case ItemPrimitive::Frustum:
        case ItemPrimitive::Cone:
        case ItemPrimitive::Disc:
            break;
    }
    // Reached by the primitives with no exact shape and by spheres and capsules with an uneven
    // scale. Parse refuses a collider disc in a compound, so no flat hull comes from there.
    hullOf([](const Vec3&) { return true; });
}

// --- silhouettes ------------------------------------------------------------

// The family a primitive's outline belongs to, or nothing for a flat one.
std::optional<std::size_t> Family(ItemPrimitive p) {
    // The numbers index the mix array of ItemSilhouette, so each must stay below FamilyCount. A
    // cone shares the frustum's family, being a frustum whose top radius is 0.
    switch (p) {
        case ItemPrimitive::Box:
        case ItemPrimitive::RoundedBox:
            return 0;
        case ItemPrimitive::Sphere:
            return 1;
        case ItemPrimitive::Capsule:
            return 2;
        case ItemPrimitive::Cylinder:
            return 3;
        case ItemPrimitive::Frustum:
        case ItemPrimitive::Cone:
            return 4;
        case ItemPrimitive::Torus:
            return 5;
        case ItemPrimitive::Disc:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// --- ItemModel --------------------------------------------------------------

ph::Result<ItemModel> ItemModel::Parse(const json& value, const ItemPalette& palette,
                                       std::string_view where) {
    const std::string at(where);
    if (!value.is_object()) return Fail(at + ": expected a model object, got " + Shown(value));
    const Fields f(value, at);
    // Runs before the prefab name is known, so these messages carry only the caller's place. The
    // second reader, made once the name is read, adds it to the later ones.
    if (auto r = f.OnlyKnown({std::begin(ModelFields), std::end(ModelFields)}, "a model"); !r)
        return Fail(r.Error());

    ItemModel model;
    const json* name = f.Find("prefabName");
    if (!name) return f.Error("prefabName", "missing; expected the item table's prefab name");
    if (!name->is_string() || name->get<std::string>().empty())
        return f.Error("prefabName", "expected a non-empty name, got " + Shown(*name));
    model.prefabName = name->get<std::string>();
    const std::string here = at + " \"" + model.prefabName + "\"";
    const Fields m(value, here);

    if (const json* collider = m.Find("collider")) {
        // Comparing JSON with a literal is false for a value that is not a string, so numbers and
        // objects fall through to the error. An absent key keeps the model's default kind.
        if (*collider == "hull")
            model.colliderKind = ItemColliderKind::Hull;
        else if (*collider == "compound")
            model.colliderKind = ItemColliderKind::Compound;
        else
            return m.Error("collider",
                           "expected \"hull\" or \"compound\", got " + Shown(*collider));
    }
    auto density = m.Positive("density", DefaultDensity);
    if (!density) return Fail(density.Error());
    model.density = *density;

    // A whole-model scale lets a designer resize an item without touching
    // every part; it is folded into the parts here, so nothing later sees it.
    auto scale = m.Positive("scale", 1.0f);
    if (!scale) return Fail(scale.Error());

    const json* parts = m.Find("parts");
    if (!parts) return m.Error("parts", "missing; expected a list of primitives");
    if (!parts->is_array() || parts->empty())
        return m.Error("parts", "expected a non-empty list of primitives, got " + Shown(*parts));
    bool anyCollider = false;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::string partWhere = here + ": parts[" + std::to_string(i) + "]";
        auto part = ParsePart((*parts)[i], palette, partWhere);
        if (!part) return Fail(part.Error());
        // This check needs the collider kind, which is why the kind is read before the parts. In a
        // hull model a disc may stay a collider part, because its points join those of the other
        // parts.
        if (part->collider && part->primitive == ItemPrimitive::Disc &&
            model.colliderKind == ItemColliderKind::Compound)
            return Fail(partWhere +
                        " (disc): collider: a disc is flat and cannot be a part of a "
                        "compound collider; give it \"collider\": false");
        anyCollider = anyCollider || part->collider;
        // Positions grow along with the scales, so the parts keep their arrangement. With a model
        // scale of 2, a part at (0, 0.5, 0) with scale 1 moves to (0, 1, 0) with scale 2. The
        // dimensions stay as written, since the scale is applied to them later.
        part->position *= *scale;
        part->scale *= *scale;
        model.parts.push_back(*part);
    }
    if (!anyCollider)
        return m.Error("parts", "no part is a collider part; the item would fall through");
    return model;
}

const ItemPalette& ItemModel::BasePalette() {
    // Saturated but soft: nothing neon, no hard black. Each main colour has
    // a darker partner for details (stems, stripes, eyes, handles).
    static const ItemPalette palette = [] {
        const std::pair<const char*, std::uint32_t> named[] = {
            {"red", 0xE04B45},        {"darkRed", 0x9E2F35},  {"orange", 0xF28D35},
            {"darkOrange", 0xB7621F}, {"yellow", 0xF7CB4D},   {"darkYellow", 0xC6952A},
            {"lime", 0xA5CF4A},       {"green", 0x55B05A},    {"darkGreen", 0x2F7A3E},
            {"teal", 0x34B3A5},       {"darkTeal", 0x1F7A72}, {"sky", 0x6EC3EE},
            {"blue", 0x3F8EDB},       {"darkBlue", 0x285A94}, {"purple", 0x9061CF},
            {"darkPurple", 0x5C3C8F}, {"pink", 0xF283AE},     {"darkPink", 0xBE4F7E},
            {"peach", 0xF7B796},      {"cream", 0xF6E7C8},    {"white", 0xF8F5EF},
            {"tan", 0xD9AE76},        {"brown", 0x9C6A3F},    {"darkBrown", 0x5E3B22},
            {"chocolate", 0x6E3F28},  {"grey", 0xA2AAB3},     {"darkGrey", 0x5A646F},
            {"charcoal", 0x363C46},   {"silver", 0xCBD1D9},   {"gold", 0xFFC83D},
        };
        ItemPalette p;
        for (const auto& [n, rgb] : named) p.emplace(n, ph::ColorFromHex(rgb));
        return p;
    }();
    return palette;
}

ph::Result<ph::Color> ItemModel::ParseColor(std::string_view text, const ItemPalette& palette) {
    // A leading "#" settles the matter: a bad hex text fails at once and is never looked up as a
    // palette name.
    if (!text.empty() && text.front() == '#') {
        if (auto rgb = HexColor(text)) return ph::ColorFromHex(*rgb);
        return Fail("\"" + std::string(text) + "\" is not a colour of the form \"#RRGGBB\"");
    }
    if (auto it = palette.find(text); it != palette.end()) return it->second;
    return Fail("\"" + std::string(text) +
                "\" is neither \"#RRGGBB\" nor a palette name (see content/items/README.md)");
}

std::optional<ItemPrimitive> ItemModel::PrimitiveByName(std::string_view name) {
    // The comparison is exact, so "roundedBox" is found and "RoundedBox" is not.
    for (const PrimitiveInfo& p : Primitives())
        if (p.name == name) return p.primitive;
    return std::nullopt;
}

const char* ItemModel::PrimitiveName(ItemPrimitive primitive) {
    for (const PrimitiveInfo& p : Primitives())
        if (p.primitive == primitive) return p.name;
    return "?";
}

// Gathers all parts in one mesh, centres it, derives the collider from the centred vertices, and
// only then hands the data to the mesh. The model itself is not changed, and a failure at any step
// returns no item.
ph::Result<BuiltItem> ItemModel::Build() const {
    ph::MeshBuilder builder(prefabName);
    std::vector<std::size_t> firstVertex;
    firstVertex.reserve(parts.size() + 1);
    for (const ItemPart& p : parts) {
        // Noting the count before each part, and once more after the last, makes entries i and i +
        // 1 the range of part i. Two parts of 24 and 100 vertices give 0, 24 and 124.
        firstVertex.push_back(builder.VertexCount());
        AddPrimitive(builder, p);
    }
    firstVertex.push_back(builder.VertexCount());
    ph::MeshData data = builder.TakeData();
    if (data.indices.empty()) return Fail(prefabName + ": the parts make no triangles");

    ph::Bounds bounds;
    // All parts count here, including those that are not collider parts. The origin is thus the
    // middle of what is seen, and the collider may lie off centre around it.
    for (const Vec3& v : data.positions) bounds.Encapsulate(v);
    const Vec3 centre = bounds.Center();
    for (Vec3& v : data.positions) v -= centre;

    BuiltItem item;
    if (colliderKind == ItemColliderKind::Hull) {
        std::vector<Vec3> points;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].collider)
                points.insert(
                    points.end(),
                    data.positions.begin() + static_cast<std::ptrdiff_t>(firstVertex[i]),
                    data.positions.begin() + static_cast<std::ptrdiff_t>(firstVertex[i + 1]));
        // One limit of MaxHullPoints covers the whole item here, while in a compound each hull
        // gets that many for itself.
        item.collider = ph::ColliderShape::ConvexHull(HullPoints(points));
    } else {
        std::vector<ph::ShapePart> shapes;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].collider)
                CompoundParts(parts[i], centre,
                              {&data.positions, firstVertex[i], firstVertex[i + 1]}, shapes);
        item.collider = ph::ColliderShape::Compound(std::move(shapes));
    }
    if (auto r = item.collider.Check(); !r) return Fail(prefabName + ": collider: " + r.Error());

    // The positions are moved away here, so the collider code above, which reads them, has to come
    // first.
    auto mesh = ph::Mesh::Create(prefabName, std::move(data));
    if (!mesh) return Fail(prefabName + ": mesh: " + mesh.Error());
    item.mesh = std::move(mesh).Value();
    item.mass = Mass();
    return item;
}

float ItemModel::Volume(const ItemPart& p) {
    // Scaling along the axes multiplies a volume by the product of the factors, even when they
    // differ, so the formulas below can use the unscaled dimensions.
    const float scale = p.scale.x * p.scale.y * p.scale.z;
    const float r = p.radius;
    // A prism of few steps holds less than the round solid it stands for.
    const float n = static_cast<float>(p.segments);
    // The area of a regular polygon with n corners on a circle, divided by the circle's area:
    // about 0.637 for 4 steps and 0.827 for 6. With segments at 0 the division by n is never
    // evaluated and the solid counts as round.
    const float round = p.segments > 0 ? n / 2 * std::sin(2 * Pi / n) / Pi : 1.0f;
    switch (p.primitive) {
        case ItemPrimitive::Box:
            return p.size.x * p.size.y * p.size.z * scale;
        case ItemPrimitive::RoundedBox: {
            // The inner box, a slab on each face, a quarter cylinder on each
            // edge and an eighth of a sphere in each corner.
            const float rr = std::min({r, p.size.x / 2, p.size.y / 2, p.size.z / 2});
            // Limiting the radius to half of each side keeps this inner box from going negative. A
            // 2 by 2 by 2 box with radius 0.5 gives 1 + 3 + 2.36 + 0.52, about 6.88, against 8
            // with sharp edges.
            const Vec3 in = p.size - Vec3(2 * rr);
            const float v = in.x * in.y * in.z +
                            2 * rr * (in.x * in.y + in.y * in.z + in.z * in.x) +
                            Pi * rr * rr * (in.x + in.y + in.z) + 4.0f / 3 * Pi * rr * rr * rr;
            return v * scale;
        }
        case ItemPrimitive::Sphere:
            // Spheres, capsules and tori use the round formula even when segments is set; the
            // correction applies only to cylinders, frustums and cones.
            return 4.0f / 3 * Pi * r * r * r * scale;
        case ItemPrimitive::Capsule:
            // The straight middle is the height without the two round ends. The limit at 0 covers
            // a part that was not checked by ParsePart and is shorter than its ends.
            return (Pi * r * r * std::max(0.0f, p.height - 2 * r) + 4.0f / 3 * Pi * r * r * r) *
                   scale;
        case ItemPrimitive::Cylinder:
            return Pi * r * r * p.height * scale * round;
        case ItemPrimitive::Frustum:
            return Pi * p.height / 3 * (r * r + r * p.topRadius + p.topRadius * p.topRadius) *
                   scale * round;
        case ItemPrimitive::Cone:
            return Pi * r * r * p.height / 3 * scale * round;
        case ItemPrimitive::Torus:
            // The tube's cross-section, Pi * tube squared, times the length of its centre line, 2
            // * Pi * r.
            return 2 * Pi * Pi * r * p.tube * p.tube * scale;
        case ItemPrimitive::Disc:
            // A disc has no thickness, so it adds nothing to the mass.
            return 0;
    }
    return 0;
}

float ItemModel::Mass() const {
    float volume = 0;
    for (const ItemPart& p : parts) volume += Volume(p);
    // Every part counts, collider or not, and space shared by overlapping parts is counted once
    // for each. The clamp keeps the result between MinMass and MaxMass, also when the volume is 0,
    // as for a model of discs only.
    return std::clamp(density * volume, MinMass, MaxMass);
}

ItemSilhouette ItemModel::Silhouette(const ph::Bounds& meshBounds) const {
    ItemSilhouette s;
    const Vec3 e = meshBounds.Size();
    // Sorting the sides makes the outline independent of how the item is turned: 1 by 2 by 4 and 4
    // by 1 by 2 both give a longest side of 4 and proportions (1, 0.5, 0.25).
    std::array<float, 3> sorted{e.x, e.y, e.z};
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    s.longest = sorted[0];
    if (sorted[0] > 0) s.proportions = Vec3(1, sorted[1] / sorted[0], sorted[2] / sorted[0]);
    float total = 0;
    for (const ItemPart& p : parts) {
        // Discs have no family and are left out of both the mix and the total, so they do not thin
        // out the shares of the solid parts.
        if (auto family = Family(p.primitive)) {
            const float v = Volume(p);
            s.mix[*family] += v;
            total += v;
        }
    }
    // Turns volumes into shares, so that a small and a large item of the same build compare as
    // equal. Without any solid volume the division is skipped.
    if (total > 0)
        for (float& share : s.mix) share /= total;
    return s;
}

// --- ItemSilhouette ----------------------------------------------------------

float ItemSilhouette::SizeRatio(const ItemSilhouette& other) const {
    // Larger over smaller gives at least 1 whichever item is asked: lengths 2 and 3 give 1.5 both
    // ways. A length of 0 gives infinity, so LooksLike cannot match it.
    const float lo = std::min(longest, other.longest), hi = std::max(longest, other.longest);
    return lo > 0 ? hi / lo : std::numeric_limits<float>::infinity();
}

float ItemSilhouette::ProportionDifference(const ItemSilhouette& other) const {
    // The first proportion is left out because Silhouette sets it to 1 for any mesh with a size.
    // (1, 0.5, 0.25) against (1, 0.75, 0.25) differ by 0.25.
    return std::abs(proportions.y - other.proportions.y) +
           std::abs(proportions.z - other.proportions.z);
}

float ItemSilhouette::MixDifference(const ItemSilhouette& other) const {
    float sum = 0;
    for (std::size_t i = 0; i < FamilyCount; ++i) sum += std::abs(mix[i] - other.mix[i]);
    // Volume that leaves one family turns up in another and is counted twice, hence the half. All
    // box against all sphere gives 1, and half box, half sphere against all box gives 0.5.
    return sum / 2;
}

bool ItemSilhouette::LooksLike(const ItemSilhouette& other) const {
    // All three measures must be under their limits, and a value equal to its limit already counts
    // as different. Each measure is symmetric, so the order of the two items does not matter.
    return SizeRatio(other) < SizeRatioTolerance &&
           ProportionDifference(other) < ProportionTolerance && MixDifference(other) < MixTolerance;
}
