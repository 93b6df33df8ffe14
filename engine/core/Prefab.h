// Prefab: an authored node tree with components, described in JSON, and its
// instantiation. The form:
//
//   { "name": "Bag",
//     "root": { "name": "Bag", "tag": "", "layer": 0, "active": true,
//               "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//               "components": [ { "type": "BagController", "speed": 2.5,
//                                 "mouth": { "node": "Body/Mouth" } } ],
//               "children": [ { ...node... } ] } }
//
// Every member but "name" of a node is optional. Component members other than
// "type" are the component's authored fields, read by its ReadFields. A
// reference { "node": "path" } names a node by its path below the prefab's
// root ("" or "." is the root itself). A malformed prefab is an error naming
// the prefab and the node; instantiation then builds nothing.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Result.h"

namespace ph {

// The authored fields of one component inside a prefab, with typed readers.
// A missing field leaves the output as it is (the component's default); a
// field of the wrong type is a failure naming the field.
class PrefabFields {
public:
    PrefabFields(const nlohmann::json& fields, Node& root) : fields_(fields), root_(root) {}

    bool Has(std::string_view name) const;
    Result<void> Read(std::string_view name, bool& out) const;
    Result<void> Read(std::string_view name, int& out) const;
    Result<void> Read(std::string_view name, float& out) const;
    Result<void> Read(std::string_view name, std::string& out) const;
    Result<void> Read(std::string_view name, Vec2& out) const;
    Result<void> Read(std::string_view name, Vec3& out) const;
    Result<void> Read(std::string_view name, Color& out) const;
    Result<void> Read(std::string_view name, std::vector<float>& out) const;
    Result<void> Read(std::string_view name, std::vector<std::string>& out) const;
    // A node reference { "node": "path" }; null stays null when absent.
    Result<void> Read(std::string_view name, Node*& out) const;
    // A component reference { "node": "path" }: the first T on that node.
    template <typename T>
    Result<void> ReadComponent(std::string_view name, T*& out) const {
        Node* node = nullptr;
        if (auto r = Read(name, node); !r) return r;
        if (!Has(name)) return {};
        out = node->GetComponent<T>();
        if (!out)
            return Fail("field '" + std::string(name) + "': node '" + node->Name() +
                        "' has no such component");
        return {};
    }
    // The raw JSON of the component entry, for fields of other shapes.
    const nlohmann::json& Json() const { return fields_; }

private:
    const nlohmann::json* Find(std::string_view name) const;
    const nlohmann::json& fields_;
    Node& root_;
};

class Prefab {
public:
    // Parses and checks the shape of a prefab. `name` is used in messages
    // (typically the file or bundle entry it came from).
    static Result<Prefab> Parse(std::string_view jsonText, std::string name);

    const std::string& Name() const { return name_; }

    // Builds the tree as the last child of `parent` (or as a scene root),
    // reads every component's fields, then runs Awake and OnEnable where the
    // tree is active. On any failure nothing is left in the scene.
    Result<Node*> Instantiate(Node* parent = nullptr) const;

private:
    Prefab(std::string name, nlohmann::json root)
        : name_(std::move(name)), root_(std::move(root)) {}
    Result<void> Build(const nlohmann::json& desc, Node& node, const std::string& path,
                       std::vector<std::pair<Component*, const nlohmann::json*>>& pending) const;

    std::string name_;
    nlohmann::json root_;
};

}  // namespace ph
