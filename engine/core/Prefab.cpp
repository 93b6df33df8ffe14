/*
 * Turns JSON text into a checked prefab and builds live nodes from it. Parse checks the shape of
 * the whole tree once, so the building code can read members without testing their types again.
 * Instantiate then works in steps: Build creates the nodes and components, each component reads
 * its fields through PrefabFields, and only then is the root put under its parent and activated.
 * An error in the first two steps destroys what was built and comes back as a message naming the
 * prefab.
 */
#include "engine/core/Prefab.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace ph {

using nlohmann::json;

// --- PrefabFields ---------------------------------------------------------

namespace {
Failure FieldError(std::string_view name, std::string_view expected) {
    return Fail("field '" + std::string(name) + "': expected " + std::string(expected));
}

// May have filled part of `out` when it fails, so callers pass a local array and copy it only on
// success.
bool ReadFloats(const json& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

// Null means the field is absent; a field written as JSON null is still found.
const json* PrefabFields::Find(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
}

bool PrefabFields::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

// All the Read overloads share this contract: an absent field succeeds and leaves `out` alone, so
// the component's own default stands, while a value of the wrong kind is an error and also leaves
// `out` alone.
Result<void> PrefabFields::Read(std::string_view name, bool& out) const {
    const json* v = Find(name);
    if (!v) return {};
    if (!v->is_boolean()) return FieldError(name, "true or false");
    out = v->get<bool>();
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, int& out) const {
    const json* v = Find(name);
    if (!v) return {};
    // A number written as 3.0 is refused too, since JSON parsing stores it as floating point.
    if (!v->is_number_integer()) return FieldError(name, "a whole number");
    // Read as 64 bits so the range can be tested before narrowing: 3000000000 is reported instead
    // of wrapping to a negative int.
    const auto n = v->get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return FieldError(name, "a 32-bit whole number");
    out = static_cast<int>(n);
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, float& out) const {
    const json* v = Find(name);
    if (!v) return {};
    // Whole numbers pass as well, so 3 reads as 3.0.
    if (!v->is_number()) return FieldError(name, "a number");
    out = v->get<float>();
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, std::string& out) const {
    const json* v = Find(name);
    if (!v) return {};
    if (!v->is_string()) return FieldError(name, "a text");
    out = v->get<std::string>();
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, Vec2& out) const {
    const json* v = Find(name);
    if (!v) return {};
    float f[2];
    if (!ReadFloats(*v, f, 2)) return FieldError(name, "[x, y]");
    out = {f[0], f[1]};
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, Vec3& out) const {
    const json* v = Find(name);
    if (!v) return {};
    float f[3];
    if (!ReadFloats(*v, f, 3)) return FieldError(name, "[x, y, z]");
    out = {f[0], f[1], f[2]};
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, Color& out) const {
    const json* v = Find(name);
    if (!v) return {};
    // Alpha stays 1 when only three channels are given: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    float f[4] = {1, 1, 1, 1};
    if (!(v->is_array() && v->size() == 3 && ReadFloats(*v, f, 3)) && !ReadFloats(*v, f, 4))
        return FieldError(name, "[r, g, b] or [r, g, b, a]");
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, std::vector<float>& out) const {
    const json* v = Find(name);
    if (!v) return {};
    if (!v->is_array()) return FieldError(name, "a list of numbers");
    // Collected aside so that a bad element halfway leaves `out` as it was; on success the old
    // contents are replaced, not added to.
    std::vector<float> values;
    for (const json& e : *v) {
        if (!e.is_number()) return FieldError(name, "a list of numbers");
        values.push_back(e.get<float>());
    }
    out = std::move(values);
    return {};
}

Result<void> PrefabFields::Read(std::string_view name, std::vector<std::string>& out) const {
    const json* v = Find(name);
    if (!v) return {};
    if (!v->is_array()) return FieldError(name, "a list of texts");
    std::vector<std::string> values;
    for (const json& e : *v) {
        if (!e.is_string()) return FieldError(name, "a list of texts");
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return {};
}

// Resolves a path against the instance being built, so each instance refers to its own nodes. An
// explicit null clears `out`, unlike an absent field, which keeps it.
Result<void> PrefabFields::Read(std::string_view name, Node*& out) const {
    const json* v = Find(name);
    if (!v) return {};
    if (v->is_null()) {
        out = nullptr;
        return {};
    }
    // For a value that is not an object, end() stands for "not found", so both mistakes give the
    // same error.
    auto path = v->is_object() ? v->find("node") : v->end();
    if (path == v->end() || !path->is_string())
        return FieldError(name, "a reference { \"node\": \"path\" }");
    const std::string p = path->get<std::string>();
    // Paths start below the root and leave out its name: in a prefab "Door" with a child "Hinge",
    // the path is "Hinge", not "Door/Hinge". An empty path or "." means the root itself.
    Node* target = (p.empty() || p == ".") ? &root_ : root_.Find(p);
    if (!target)
        return Fail("field '" + std::string(name) + "': no node '" + p + "' in the prefab");
    out = target;
    return {};
}

// --- Prefab ---------------------------------------------------------------

namespace {
// Checks one node and, through recursion, everything below it, stopping at the first error.
// `where` is the slash path used in messages and is empty for the root, whose own name then starts
// the path. Keys it does not know are let through, and a component's fields are not examined
// beyond "type"; their errors surface in Instantiate.
Result<void> CheckNode(const json& node, const std::string& where) {
    auto fail = [&](const std::string& what) { return Fail("node '" + where + "': " + what); };
    if (!node.is_object()) return fail("expected an object");
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) return fail("\"name\" must be a text");
    const std::string path = where.empty() ? name->get<std::string>() : where;
    auto wrong = [&](const char* member, const char* expected) {
        return Fail("node '" + path + "': \"" + member + "\" must be " + expected);
    };
    auto vec3 = [](const json& v) {
        if (!v.is_array() || v.size() != 3) return false;
        for (const json& e : v)
            if (!e.is_number()) return false;
        return true;
    };
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name") continue;
        if (key == "tag" && !v.is_string()) return wrong("tag", "a text");
        // The type test must come first, because get<int> throws on a value that is not a number.
        if (key == "layer" && !(v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32))
            return wrong("layer", "a whole number from 0 to 31");
        if (key == "active" && !v.is_boolean()) return wrong("active", "true or false");
        if ((key == "position" || key == "rotation" || key == "scale") && !vec3(v))
            return wrong(key.c_str(), "[x, y, z]");
        if (key == "components") {
            if (!v.is_array()) return wrong("components", "a list");
            for (const json& c : v) {
                auto type = c.is_object() ? c.find("type") : c.end();
                if (type == c.end() || !type->is_string())
                    return Fail("node '" + path + "': a component without a \"type\" text");
            }
        }
        if (key == "children") {
            if (!v.is_array()) return wrong("children", "a list");
            for (const json& child : v) {
                // The name is needed for the path before the child has been checked, so a child
                // without a usable one appears as "?" and its own check then reports the error.
                const std::string childName =
                    child.is_object() && child.contains("name") && child["name"].is_string()
                        ? child["name"].get<std::string>()
                        : "?";
                if (auto r = CheckNode(child, path + "/" + childName); !r) return r;
            }
        }
    }
    return {};
}

// Indexes the array without testing it, relying on CheckNode having required three numbers.
Vec3 ReadVec3(const json& node, const char* key, Vec3 fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}
}  // namespace

Result<Prefab> Prefab::Parse(std::string_view jsonText, std::string name) {
    // The last argument turns exceptions off; bad text yields a discarded value instead.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return Fail("prefab '" + name + "': not valid JSON");
    if (!doc.is_object() || !doc.contains("root"))
        return Fail("prefab '" + name + "': expected an object with a \"root\" node");
    if (auto r = CheckNode(doc["root"], ""); !r) return Fail("prefab '" + name + "': " + r.Error());
    return Prefab(std::move(name), std::move(doc["root"]));
}

// Fills `node` from its description and creates its children depth first. Members are set
// directly, not through the setters, so nothing is announced to the scene. On an error the nodes
// made so far are left in place for Instantiate to destroy.
Result<void> Prefab::Build(const json& desc, Node& node, const std::string& path,
                           std::vector<std::pair<Component*, const json*>>& pending) const {
    node.tag_ = desc.value("tag", std::string());
    node.layer_ = desc.value("layer", 0);
    node.activeSelf_ = desc.value("active", true);
    node.localPosition_ = ReadVec3(desc, "position", {0, 0, 0});
    node.localRotation_ = EulerToQuat(ReadVec3(desc, "rotation", {0, 0, 0}));
    node.localScale_ = ReadVec3(desc, "scale", {1, 1, 1});
    node.placementDirty_ = true;

    if (auto comps = desc.find("components"); comps != desc.end()) {
        for (const json& c : *comps) {
            const std::string type = c["type"].get<std::string>();
            std::unique_ptr<Component> component = ComponentRegistry::Create(type);
            if (!component)
                return Fail("node '" + path + "': unknown component type '" + type + "'");
            // Taken before the pointer is moved away below. The JSON address points into root_, so
            // the prefab must stay alive and unchanged until the fields are read.
            pending.emplace_back(component.get(), &c);
            node.Attach(std::move(component), false);
        }
    }
    if (auto children = desc.find("children"); children != desc.end()) {
        for (const json& child : *children) {
            const std::string childName = child["name"].get<std::string>();
            Node* n = node.scene_->CreateNode(childName, &node);
            if (auto r = Build(child, *n, path + "/" + childName, pending); !r) return r;
        }
    }
    return {};
}

Result<Node*> Prefab::Instantiate(Node* parent) const {
    Scene& scene = parent ? parent->GetScene() : Engine::GetScene();
    // Made as a scene root even when a parent is given, so the parent does not gain a child until
    // the whole build has succeeded.
    Node* root = scene.CreateNode(root_["name"].get<std::string>(), nullptr);
    // Built switched off, so no callback runs before every field is read.
    root->activeInHierarchy_ = false;

    std::vector<std::pair<Component*, const json*>> pending;
    Result<void> built = Build(root_, *root, root->Name(), pending);
    if (built) {
        // A separate pass after all nodes exist, so a field can refer to a node that comes later
        // in the file.
        for (auto& [component, desc] : pending) {
            PrefabFields fields(*desc, *root);
            if (auto r = component->ReadFields(fields); !r) {
                std::string where = component->GetNode()->Name();
                // Climbs to the root to spell out the full path, such as "Door/Hinge".
                for (Node* n = component->GetNode()->Parent(); n; n = n->Parent())
                    where = n->Name() + "/" + where;
                built = Fail("node '" + where + "': component '" +
                             (*desc)["type"].get<std::string>() + "': " + r.Error());
                break;
            }
        }
    }
    if (!built) {
        scene.DestroyNow(root);
        return Fail("prefab '" + name_ + "': " + built.Error());
    }

    if (parent) {
        // Only the link changes, so the prefab's local position, rotation and scale now count
        // relative to the parent.
        root->parent_ = parent;
        auto& roots = scene.roots_;
        auto it = std::find_if(roots.begin(), roots.end(),
                               [root](const auto& p) { return p.get() == root; });
        // Ownership moves first and the emptied slot is erased afterwards; erasing first would
        // delete the node.
        parent->children_.push_back(std::move(*it));
        roots.erase(it);
    }
    // The root has been held inactive, so under an active parent this counts as a change and wakes
    // the tree, unless the prefab says "active": false. Under an inactive parent nothing runs yet.
    root->UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
    return root;
}

}  // namespace ph
