/*
 * Converts stored paths between JSON text and PathInfo. Parse checks the members one after another
 * through Reader and returns the first fault it meets, so a caller gets either a complete record
 * or a failure. ToJson writes the same members back, passing every float through FloatNumber so
 * that a written path reads back equal.
 */
#include "game/core/path/PathInfo.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Reading: each helper names the member it looks at, so a fault reads as
// "Jsons\BagMove01: waypoints[3].pos.x: not a number".
class Reader {
public:
    // Only a reference to the source is kept, so a Reader must not outlive the string it was
    // given.
    explicit Reader(const std::string& source) : source_(source) {}

    ph::Failure Fault(const std::string& where, const std::string& what) const {
        return ph::Fail(source_ + ": " + where + ": " + what);
    }

    // In these helpers an empty optional means success, and a filled one is the failure to hand
    // on. `name` is the key looked up, while `where` is the full route to it used in messages.
    // Callers make sure `object` is a JSON object first, so that a wrong type is not reported as a
    // missing member.
    std::optional<ph::Failure> Member(const Json& object, const char* name,
                                      const std::string& where, const Json*& out) const {
        const auto it = object.find(name);
        if (it == object.end()) return Fault(where, "missing");
        out = &*it;
        return std::nullopt;
    }

    std::optional<ph::Failure> Number(const Json& object, const char* name,
                                      const std::string& where, float& out) const {
        const Json* value = nullptr;
        if (auto fault = Member(object, name, where, value)) return fault;
        if (!value->is_number()) return Fault(where, "not a number");
        const double d = value->get<double>();
        // Checked as a double before narrowing: 1e39 is a valid double but exceeds the largest
        // float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fault(where, "out of range");
        out = static_cast<float>(d);
        return std::nullopt;
    }

    std::optional<ph::Failure> Point(const Json& object, const char* name, const std::string& where,
                                     ph::Vec3& out) const {
        const Json* value = nullptr;
        if (auto fault = Member(object, name, where, value)) return fault;
        if (!value->is_object()) return Fault(where, "not an object with \"x\", \"y\" and \"z\"");
        // A fault in y or z leaves the earlier coordinates already written; Parse then drops the
        // whole record, so no half-read point gets out.
        if (auto fault = Number(*value, "x", where + ".x", out.x)) return fault;
        if (auto fault = Number(*value, "y", where + ".y", out.y)) return fault;
        if (auto fault = Number(*value, "z", where + ".z", out.z)) return fault;
        return std::nullopt;
    }

private:
    const std::string& source_;
};

// The JSON number for a float, holding the float's shortest decimal text, so
// 0.1f is written "0.1" and reads back as the same float.
OrderedJson FloatNumber(float value) {
    char text[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    // Going through text matters: 0.1f widened directly to double would be written as
    // 0.10000000149011612, while the double parsed from "0.1" is written as 0.1.
    return std::strtod(text, nullptr);
}

OrderedJson PointJson(const ph::Vec3& p) {
    OrderedJson out = OrderedJson::object();
    out["x"] = FloatNumber(p.x);
    out["y"] = FloatNumber(p.y);
    out["z"] = FloatNumber(p.z);
    return out;
}

}  // namespace

ph::Result<PathInfo> PathInfo::Parse(std::string_view text, const std::string& source) {
    // The tool writes a byte-order mark; a reader handed the raw bytes copes.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // parse_error, and out_of_range for a number too large for a double.
        return ph::Fail(source + ": not JSON (" + e.what() + ")");
    }
    const Reader read(source);
    if (!root.is_object()) return read.Fault("the path", "not a JSON object");

    PathInfo info;
    const Json* name = nullptr;
    if (auto fault = read.Member(root, "name", "name", name)) return *fault;
    if (!name->is_string()) return read.Fault("name", "not a text");
    info.name = name->get<std::string>();

    if (auto fault = read.Number(root, "totalDist", "totalDist", info.totalDist)) return *fault;
    // Tested after narrowing, so a tiny length such as 1e-60, which becomes 0 as a float, is
    // refused as well.
    if (!(info.totalDist > 0))
        return read.Fault("totalDist",
                          "must be a positive length (a route of no length cannot "
                          "be followed)");

    const Json* waypoints = nullptr;
    if (auto fault = read.Member(root, "waypoints", "waypoints", waypoints)) return *fault;
    if (!waypoints->is_array()) return read.Fault("waypoints", "not an array");
    if (waypoints->empty()) return read.Fault("waypoints", "empty (a path needs a waypoint)");
    info.waypoints.reserve(waypoints->size());
    for (std::size_t i = 0; i < waypoints->size(); ++i) {
        // The index counts from 0, so waypoints[0] is the path's first point.
        const std::string where = "waypoints[" + std::to_string(i) + "]";
        const Json& entry = (*waypoints)[i];
        if (!entry.is_object()) return read.Fault(where, "not an object");
        Waypoint waypoint;
        if (auto fault = read.Number(entry, "progress", where + ".progress", waypoint.progress))
            return *fault;
        if (auto fault = read.Point(entry, "pos", where + ".pos", waypoint.pos)) return *fault;
        info.waypoints.push_back(waypoint);
    }

    if (auto fault = read.Point(root, "endpoint", "endpoint", info.endpoint)) return *fault;
    if (auto fault = read.Point(root, "targetPoint", "targetPoint", info.targetPoint))
        return *fault;
    return info;
}

std::string PathInfo::ToJson() const {
    // The ordered JSON type keeps members in insertion order, where the plain one would sort them
    // by key. The assignments below therefore fix the order in the file; Parse looks members up by
    // name and does not depend on it.
    OrderedJson root = OrderedJson::object();
    root["name"] = name;
    root["totalDist"] = FloatNumber(totalDist);
    OrderedJson list = OrderedJson::array();
    for (const Waypoint& waypoint : waypoints) {
        OrderedJson entry = OrderedJson::object();
        entry["progress"] = FloatNumber(waypoint.progress);
        entry["pos"] = PointJson(waypoint.pos);
        list.push_back(std::move(entry));
    }
    root["waypoints"] = std::move(list);
    root["endpoint"] = PointJson(endpoint);
    root["targetPoint"] = PointJson(targetPoint);
    return root.dump(2);
}
