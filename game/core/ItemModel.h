// ItemModel: one collectible item as designers author it in content/items: a
// handful of parametric primitives, each placed, coloured and marked as part
// of the collider or not. Build turns it into what an item node needs: one
// mesh, a collider shape and a mass. The file format is described for
// designers in content/items/README.md; ItemModelLibrary reads whole files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/physics/ColliderShape.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

// The primitives a part can be: MeshBuilder's, by their names in the files
// ("box", "roundedBox", "sphere", ...).
enum class ItemPrimitive : std::uint8_t {
    Box,
    RoundedBox,
    Sphere,
    Capsule,
    Cylinder,
    Frustum,
    Cone,
    Torus,
    Disc,
};

// How the collider is made from the parts marked as collider parts.
enum class ItemColliderKind : std::uint8_t {
    // One convex hull around their vertices: right for round, boxy and
    // otherwise compact items, and the cheapest for the heap to settle.
    Hull,
    // One simple shape per part (a torus: a ring of capsules), for items
    // with a hole or a bend that a single hull would fill in.
    Compound,
};

// Colour names a model file may use besides "#RRGGBB".
using ItemPalette = std::map<std::string, ph::Color, std::less<>>;

// One primitive of a model. Only the dimensions of its kind mean anything.
struct ItemPart {
    ItemPrimitive primitive = ItemPrimitive::Sphere;
    ph::Vec3 size{1, 1, 1};  // box, rounded box: edge lengths
    // sphere, capsule, cylinder, cone, disc: the radius; rounded box: the
    // rounding of its edges; frustum: the bottom; torus: its centre line
    float radius = 0.5f;
    float topRadius = 0;  // frustum
    float height = 1;     // capsule (tip to tip), cylinder, frustum, cone
    float tube = 0.1f;    // torus: radius of the tube
    // Steps around the axis of a round primitive; 0 keeps the builder's
    // smooth default, 3 to 8 make prisms (a cake slice, a hex nut).
    int segments = 0;
    ph::Vec3 position{0, 0, 0};
    ph::Vec3 rotation{0, 0, 0};  // Euler degrees, the scene's convention
    ph::Vec3 scale{1, 1, 1};
    ph::Color color;
    // Details such as eyes and stems stay out of the collider, so they do
    // not make an item roll oddly or stand off the floor.
    bool collider = true;
};

// What an item node needs, made by ItemModel::Build.
struct BuiltItem {
    // Centred on its bounding box, so every item sits on its node's origin.
    // Shared by every copy, so identical items draw as one batch.
    std::shared_ptr<ph::Mesh> mesh;
    ph::ColliderShape collider;  // in the mesh's space, unscaled; passes Check
    float mass = 1;              // kilograms, ItemModel::MinMass to MaxMass
};

// What a player tells items apart by when colour does not help: the item's
// size, its proportions and how its volume splits between kinds of shape.
// Orientation does not matter, as items lie in the heap any way up.
struct ItemSilhouette {
    // Shape families: a rounded box reads like a box, a cone like a frustum.
    static constexpr std::size_t FamilyCount = 6;
    // Within all three of these at once, two items read as the same one. The
    // size classes are about half as big again as each other, so items of
    // neighbouring classes differ in size by more than the ratio.
    static constexpr float SizeRatioTolerance = 1.25f;
    static constexpr float ProportionTolerance = 0.15f;
    static constexpr float MixTolerance = 0.25f;

    float longest = 0;                     // the longest extent, world units
    ph::Vec3 proportions{1, 1, 1};         // extents, longest first, over the longest
    std::array<float, FamilyCount> mix{};  // share of the solid volume per family

    // The larger longest side over the smaller (1 when equal).
    float SizeRatio(const ItemSilhouette& other) const;
    // The summed difference of the two shorter proportions.
    float ProportionDifference(const ItemSilhouette& other) const;
    // Half the summed difference of the mixes: 0 same shapes, 1 none shared.
    float MixDifference(const ItemSilhouette& other) const;
    // True when size, proportions and mix are all within their tolerances.
    bool LooksLike(const ItemSilhouette& other) const;
};

class ItemModel {
public:
    // Kilograms per cubic world unit, unless a model sets its own.
    static constexpr float DefaultDensity = 3.0f;
    // A heap of very light and very heavy bodies jitters and lets the heavy
    // ones sink through, so masses stay within a ratio of ten.
    static constexpr float MinMass = 0.25f;
    static constexpr float MaxMass = 2.5f;
    // A hull of more points costs the solver more and rolls no better.
    static constexpr std::size_t MaxHullPoints = 48;
    // Capsules (or pieces) a torus collider part is made of.
    static constexpr int TorusPieces = 8;

    std::string prefabName;
    ItemColliderKind colliderKind = ItemColliderKind::Hull;
    float density = DefaultDensity;
    std::vector<ItemPart> parts;

    // Reads a model from its JSON object, strictly: an unknown primitive or
    // field, a value of the wrong type or range, or a missing colour is a
    // failure whose message starts with `where` and names the part and field.
    // Colour names are looked up in `palette`.
    static ph::Result<ItemModel> Parse(const nlohmann::json& json, const ItemPalette& palette,
                                       std::string_view where);

    // The colour names every file may use (the game's toy palette).
    static const ItemPalette& BasePalette();
    // "#RRGGBB", or a name of `palette`; a failure says which it is not.
    static ph::Result<ph::Color> ParseColor(std::string_view text, const ItemPalette& palette);

    // The primitive a file names `name`, or nothing.
    static std::optional<ItemPrimitive> PrimitiveByName(std::string_view name);
    // The name files use for `primitive`.
    static const char* PrimitiveName(ItemPrimitive primitive);

    // Builds the mesh, the collider and the mass; a failure names the model
    // and what is wrong with it (a collider without volume, say).
    ph::Result<BuiltItem> Build() const;

    // The solid volume of one part, its scale applied (a disc has none).
    static float Volume(const ItemPart& part);
    // Density times the parts' volume, clamped to MinMass..MaxMass.
    float Mass() const;
    // The silhouette of this model built into a mesh of `meshBounds`.
    ItemSilhouette Silhouette(const ph::Bounds& meshBounds) const;
};
