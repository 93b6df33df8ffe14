/*
 * Turns a component's JSON fields into collider settings in two stages: the shape kind is settled
 * first, then each member is checked against that kind and read by a small reader for its type.
 * Compound parts go through the same member reader, so ReadShapeMember and ReadPart call each
 * other. Failures travel up as a Result whose message carries the field's path, such as
 * parts[2].size. The finished shape is then tested as a whole by Check.
 */
#include "engine/physics/ColliderReader.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace ph {

using nlohmann::json;

namespace {

Failure Wrong(const std::string& where, std::string_view expected) {
    return Fail("field '" + where + "': expected " + std::string(expected));
}

// Compares with ShapeKindName, so reader and messages share one spelling: "convex" gives
// ConvexHull, "Convex" gives nothing. A new kind must be added to this list too, or its name stays
// unknown.
std::optional<ShapeKind> KindNamed(std::string_view name) {
    for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule,
                           ShapeKind::ConvexHull, ShapeKind::Compound})
        if (name == ShapeKindName(kind)) return kind;
    return std::nullopt;
}

// The members each kind reads, besides the ones every collider has.
bool BelongsTo(std::string_view key, ShapeKind kind) {
    // A key listed here also needs a branch in ReadShapeMember, or it is let through and then
    // fails as unknown.
    switch (kind) {
        case ShapeKind::Box:
            return key == "size" || key == "center";
        case ShapeKind::Sphere:
            return key == "radius" || key == "center";
        case ShapeKind::Capsule:
            return key == "radius" || key == "height" || key == "axis" || key == "center";
        case ShapeKind::ConvexHull:
            return key == "points";
        case ShapeKind::Compound:
            return key == "parts";
    }
    return false;
}

// Checks the type only; a negative radius passes here and is caught later by Check.
Result<void> ReadNumber(const json& v, const std::string& where, float& out) {
    if (!v.is_number()) return Wrong(where, "a number");
    out = v.get<float>();
    return {};
}

Result<void> ReadVec3(const json& v, const std::string& where, Vec3& out) {
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
        return Wrong(where, "[x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return {};
}

Result<void> ReadAxis(const json& v, const std::string& where, Axis& out) {
    // A name's index is cast to Axis, so this order must match the enum's values. The whole
    // numbers 0 to 2 are taken as well, but 1.0 is not, because the JSON library holds it as a
    // float.
    static constexpr std::array<std::string_view, 3> names{"x", "y", "z"};
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (text == names[i]) {
                out = static_cast<Axis>(i);
                return {};
            }
    } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
        out = static_cast<Axis>(v.get<int>());
        return {};
    }
    return Wrong(where, "\"x\", \"y\" or \"z\"");
}

// Either [[x, y, z], ...] or a flat list of numbers, three per point.
Result<void> ReadPoints(const json& v, const std::string& where, std::vector<Vec3>& out) {
    const char* expected = "a list of points [[x, y, z], ...] or of numbers, three per point";
    if (!v.is_array()) return Wrong(where, expected);
    std::vector<Vec3> points;
    // The first entry decides the form and the rest must follow it: [[0, 0, 0], 5] fails at entry
    // 1. An empty list takes the flat branch and passes; Check refuses it later for having fewer
    // than 4 points.
    if (!v.empty() && v[0].is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            Vec3 p;
            if (auto r = ReadVec3(v[i], where + "[" + std::to_string(i) + "]", p); !r) return r;
            points.push_back(p);
        }
    } else {
        // The multiple of three also keeps v[i + 2] inside the list: six numbers 1 to 6 give (1,
        // 2, 3) and (4, 5, 6), seven are refused.
        if (v.size() % 3 != 0 ||
            !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
            return Wrong(where, expected);
        for (std::size_t i = 0; i < v.size(); i += 3)
            points.emplace_back(v[i].get<float>(), v[i + 1].get<float>(), v[i + 2].get<float>());
    }
    out = std::move(points);
    return {};
}

// One shape member; `where` names it in messages ("radius", "parts[2].size").
Result<void> ReadShapeMember(const std::string& key, const json& v, const std::string& where,
                             ColliderShape& shape);

Result<void> ReadPart(const json& v, const std::string& where, ShapePart& part) {
    if (!v.is_object()) return Wrong(where, "an object { \"shape\": ..., ... }");
    if (!v.contains("shape") || !v.at("shape").is_string())
        return Fail("field '" + where + ".shape': a part needs a \"shape\" text");
    // The kind is read before the loop because BelongsTo needs it, wherever "shape" stands among
    // the members.
    const std::string shapeName = v.at("shape").get<std::string>();
    const auto kind = KindNamed(shapeName);
    if (!kind) return Fail("field '" + where + ".shape': unknown shape '" + shapeName + "'");
    // This ends the recursion: with no compound parts, BelongsTo never lets "parts" through below
    // the top level.
    if (*kind == ShapeKind::Compound)
        return Fail("field '" + where + ".shape': a part cannot be a compound");
    part.shape.kind = *kind;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = where + "." + key;
        if (key == "shape") continue;
        if (key == "position") {
            if (auto r = ReadVec3(*it, at, part.position); !r) return r;
        } else if (key == "rotation") {
            Vec3 degrees;
            if (auto r = ReadVec3(*it, at, degrees); !r) return r;
            part.rotation = EulerToQuat(degrees);
        } else if (BelongsTo(key, *kind)) {
            if (auto r = ReadShapeMember(key, *it, at, part.shape); !r) return r;
        } else {
            return Fail("field '" + at + "': not a field of a " + ShapeKindName(*kind) + " part");
        }
    }
    return {};
}

Result<void> ReadShapeMember(const std::string& key, const json& v, const std::string& where,
                             ColliderShape& shape) {
    if (key == "size") return ReadVec3(v, where, shape.size);
    if (key == "center") return ReadVec3(v, where, shape.center);
    if (key == "radius") return ReadNumber(v, where, shape.radius);
    if (key == "height") return ReadNumber(v, where, shape.height);
    if (key == "axis") return ReadAxis(v, where, shape.axis);
    if (key == "points") return ReadPoints(v, where, shape.points);
    if (key == "parts") {
        if (!v.is_array()) return Wrong(where, "a list of parts");
        // Sized up front so that ReadPart fills each default part in place; the shape's own list
        // is replaced only once all have been read.
        std::vector<ShapePart> parts(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (auto r = ReadPart(v[i], where + "[" + std::to_string(i) + "]", parts[i]); !r)
                return r;
        shape.parts = std::move(parts);
        return {};
    }
    return Fail("field '" + where + "': unknown");
}

}  // namespace

Result<void> ColliderReader::Read(const json& fields, std::optional<ShapeKind> kind,
                                  ColliderSettings& settings) {
    if (!fields.is_object()) return Fail("expected an object of fields");
    if (fields.contains("shape")) {
        if (!fields.at("shape").is_string()) return Wrong("shape", "a text");
        const std::string shapeName = fields.at("shape").get<std::string>();
        const auto named = KindNamed(shapeName);
        if (!named)
            return Fail("field 'shape': unknown shape '" + shapeName +
                        "' (box, sphere, capsule, convex or compound)");
        // A type that implies a shape may still name it, if the two agree: kind Box with "box"
        // passes, with "sphere" it fails.
        if (kind && *kind != *named)
            return Fail("field 'shape': '" + shapeName + "' contradicts the component type");
        kind = named;
    }
    if (!kind) return Fail("field 'shape': missing (box, sphere, capsule, convex or compound)");
    // Only the kind is overwritten, so members the prefab leaves out keep the values settings came
    // with.
    settings.shape.kind = *kind;

    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        const json& v = *it;
        // "type" belongs to the prefab's component entry itself.
        if (key == "type" || key == "shape") continue;
        if (key == "isTrigger" || key == "useNodeScale") {
            if (!v.is_boolean()) return Wrong(key, "true or false");
            (key == "isTrigger" ? settings.isTrigger : settings.useNodeScale) = v.get<bool>();
        } else if (key == "friction") {
            if (auto r = ReadNumber(v, key, settings.friction); !r) return r;
            if (settings.friction < 0) return Fail("field 'friction': must be 0 or more");
        } else if (key == "bounciness") {
            if (auto r = ReadNumber(v, key, settings.bounciness); !r) return r;
            if (settings.bounciness < 0 || settings.bounciness > 1)
                return Fail("field 'bounciness': must be from 0 to 1");
        } else if (BelongsTo(key, *kind)) {
            if (auto r = ReadShapeMember(key, v, key, settings.shape); !r) return r;
        } else {
            return Fail("field '" + key + "': not a field of a " + ShapeKindName(*kind) +
                        " collider");
        }
    }
    // Runs last because it needs every member in place. A radius of -1 is read as a plain number
    // above and fails here as "shape: radius: must be a positive number".
    if (auto r = settings.shape.Check(); !r) return Fail("shape: " + r.Error());
    return {};
}

}  // namespace ph
