/*
 * Fits the play area, its walls and the result tray to the shape of the screen. ReadFields fills
 * in the measures and the scene nodes; GameInit then turns the logical resolution into world
 * units, sizes the camera, stores the play area in BorderRect and places the walls around it,
 * leaving the terrain hidden. GameStart and GameIdle only show and hide what GameInit laid out.
 * GameInit reads the HUD's inset once, so a later change of the inset needs another call.
 */
#include "game/core/Terrain.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace {

// The window layer's reference resolution, logical pixels.
constexpr float ReferenceWidth = 1080;
constexpr float ReferenceHeight = 1920;
// Logical pixels per world unit.
constexpr float PixelsPerUnit = 100;

// Keeps the node's y. A null node is skipped, here and in the helpers below, so a terrain without
// some piece can still be laid out.
void SetLocalXZ(ph::Node* node, float x, float z) {
    if (!node) return;
    ph::Vec3 p = node->LocalPosition();
    p.x = x;
    p.z = z;
    node->SetLocalPosition(p);
}

void SetLocalZ(ph::Node* node, float z) {
    if (!node) return;
    ph::Vec3 p = node->LocalPosition();
    p.z = z;
    node->SetLocalPosition(p);
}

void SetScaleX(ph::Node* node, float x) {
    if (!node) return;
    ph::Vec3 s = node->LocalScale();
    s.x = x;
    node->SetLocalScale(s);
}

void SetScaleZ(ph::Node* node, float z) {
    if (!node) return;
    ph::Vec3 s = node->LocalScale();
    s.z = z;
    node->SetLocalScale(s);
}

// Lets the component type follow from the pointer passed in, so one loop can read several fields.
template <typename T>
ph::Result<void> ReadPart(const ph::PrefabFields& fields, std::string_view name, T*& out) {
    return fields.ReadComponent(name, out);
}

}  // namespace

// Uses the UI manager's resolution when there is one, and otherwise works it out from the screen.
ph::Vec2 Terrain::LogicalResolution() {
    if (const UIManager* ui = UIManager::InstanceIfAny())
        return {static_cast<float>(ui->Resolution.x), static_cast<float>(ui->Resolution.y)};
    const float width = static_cast<float>(ph::Screen::Width());
    const float height = static_cast<float>(ph::Screen::Height());
    const float ratio = height / width;
    // The reference area always fits: a taller screen keeps the width and gains height, a wider
    // one keeps the height and gains width. 1080 x 2400 gives 1080 x 2400, while 1536 x 2048
    // (ratio 1.33) gives 1440 x 1920.
    if (ratio >= ReferenceHeight / ReferenceWidth) return {ReferenceWidth, ratio * ReferenceWidth};
    return {ReferenceHeight / ratio, ReferenceHeight};
}

// A top edge moved down has a negative offset, so -80 gives an inset of 80. An edge at or above
// its full place gives 0, as does a missing UI.
float Terrain::HudTopInset() {
    const UIManager* ui = UIManager::InstanceIfAny();
    if (!ui || !ui->uiNormalTr) return 0;
    return std::max(0.0f, -ui->uiNormalTr->OffsetMax().y);
}

// Half the length of the result clip, so 0.4 for a clip of 0.8; 0 without an animator.
float Terrain::PutInDuration() const {
    return result ? result->GetClipLength(resultClip) * 0.5f : 0;
}

void Terrain::GameInit() {
    const ph::Vec2 resolution = LogicalResolution();
    const float W = resolution.x;
    const float H = resolution.y;
    // The orthographic size is half the height of the view: 1920 logical pixels are 19.2 units, so
    // the size is 9.6.
    if (ph::Camera* camera = ph::Camera::Main())
        camera->SetOrthographicSize(H / (2 * PixelsPerUnit));

    for (ph::MeshRenderer* r : {bg, bg1, leftResult, rightResult})
        if (r) r->SetReceiveShadows(true);
    // The engine's shadow pass draws both faces of a caster already.
    for (ph::MeshRenderer* r : {bg1, leftResult, rightResult})
        if (r) r->SetCastShadows(true);

    GetNode()->SetActive(false);

    // Below a display notch the window layers start lower (the boot moves
    // them down before this runs), and so does the HUD's top band: the play
    // area ends above the band, or items could rest under the HUD where no
    // tap reaches them.
    const float top = spaceTop + HudTopInset();
    const float unit = 1 / PixelsPerUnit;
    // The middle of the play area along z, with 0 as the middle of the screen. For H 1920, top 200
    // and spaceMiddle 600, d is 2 and the height 11.2, so the area runs from -3.6 to 7.6.
    const float d = (spaceMiddle - top) * unit * 0.5f;
    const float width = W * unit;
    const float height = (H - top - spaceMiddle) * unit;
    // Holds the centre (x, z) followed by the full width and height, not a corner.
    BorderRect = {0, d, width, height};

    // Each floor plane is 10 x 10 units at scale 1 and covers the screen.
    for (ph::Node* plane : {trPlaneBottom, trPlaneTop})
        if (plane) plane->SetLocalScale({width * 0.1f, 1, H * unit * 0.1f});

    // resultScreenPosY counts logical pixels up from the bottom of the screen: 400 of 1920 lands
    // at z -5.6.
    SetLocalZ(trResult, (resultScreenPosY - H * 0.5f) * unit);

    SetScaleZ(trLeft, height);
    SetScaleZ(trRight, height);
    // What is left on each side of the middle piece: a width of 10.8 with a bottomCenterWidth of 4
    // leaves 3.4. bottomCenterWidth and bottomCenterSpace are in world units, unlike the logical
    // pixels of the space fields.
    const float c = (width - bottomCenterWidth) * 0.5f;
    SetScaleX(trBorderLeft, c);
    SetScaleX(trBorderRight, c);
    SetScaleX(trBottomCenter, bottomCenterWidth);
    SetScaleX(trTop, width);

    // The extra 0.5 is half the thickness of a wall 1 unit thick, which puts its inner face on the
    // edge of the area: for width 10.8 the centres are at -5.9 and 5.9, the faces at -5.4 and 5.4.
    SetLocalXZ(trLeft, -0.5f - width * 0.5f, d);
    SetLocalXZ(trRight, width * 0.5f + 0.5f, d);
    const float t = d - height * 0.5f - 0.5f;
    // With the numbers above the left piece is centred at -3.7 and spans -5.4 to -2, meeting the
    // middle piece's edge in x.
    SetLocalXZ(trBorderLeft, -bottomCenterWidth * 0.5f - c * 0.5f, t);
    SetLocalXZ(trBorderRight, c * 0.5f + bottomCenterWidth * 0.5f, t);
    SetLocalXZ(trBottomCenter, 0, t - bottomCenterSpace);
    // The joining pieces sit halfway in z between the side row and the set-back middle piece. This
    // reads back the positions set just above, so it has to follow them.
    if (trBottomCenter && trBorderLeft) {
        const float joinZ =
            (trBottomCenter->LocalPosition().z + trBorderLeft->LocalPosition().z) / 2;
        SetLocalZ(trBottomLeft, joinZ);
        SetLocalZ(trBottomRight, joinZ);
    }
    SetLocalZ(trTop, d + height * 0.5f + 0.5f);
}

void Terrain::GameStart() {
    GetNode()->SetActive(true);
}

void Terrain::GameIdle() {
    GetNode()->SetActive(false);
}

// As a trigger the collider reports contacts but no longer blocks bodies.
void Terrain::SetResultTrigger(bool isTrigger) {
    if (resultBorderCollider) resultBorderCollider->SetIsTrigger(isTrigger);
}

void Terrain::PlayResultAnimation() {
    if (result) result->SetTrigger("play");
}

// Stops at the first field that fails; the fields read before it keep their new values.
ph::Result<void> Terrain::ReadFields(const ph::PrefabFields& fields) {
    for (auto [name, out] :
         {std::pair{"resultScreenPosY", &resultScreenPosY},
          std::pair{"bottomCenterWidth", &bottomCenterWidth},
          std::pair{"bottomCenterSpace", &bottomCenterSpace}, std::pair{"spaceTop", &spaceTop},
          std::pair{"spaceMiddle", &spaceMiddle}, std::pair{"spaceBottom", &spaceBottom}})
        if (auto r = fields.Read(name, *out); !r) return r;
    for (auto [name, out] :
         {std::pair{"bg", &bg}, std::pair{"bg1", &bg1}, std::pair{"leftResult", &leftResult},
          std::pair{"rightResult", &rightResult}})
        if (auto r = ReadPart(fields, name, *out); !r) return r;
    for (auto [name, out] :
         {std::pair{"trPlaneBottom", &trPlaneBottom}, std::pair{"trPlaneTop", &trPlaneTop},
          std::pair{"trLeft", &trLeft}, std::pair{"trRight", &trRight}, std::pair{"trTop", &trTop},
          std::pair{"trBorderLeft", &trBorderLeft}, std::pair{"trBorderRight", &trBorderRight},
          std::pair{"trBottomCenter", &trBottomCenter}, std::pair{"trBottomLeft", &trBottomLeft},
          std::pair{"trBottomRight", &trBottomRight}, std::pair{"trGuidePoint", &trGuidePoint},
          std::pair{"trResult", &trResult}, std::pair{"trLeftResult", &trLeftResult},
          std::pair{"trRightResult", &trRightResult},
          std::pair{"trLeftResultContent", &trLeftResultContent},
          std::pair{"trRightResultContent", &trRightResultContent}})
        if (auto r = fields.Read(name, *out); !r) return r;
    if (auto r = ReadPart(fields, "resultBorderCollider", resultBorderCollider); !r) return r;
    if (auto r = ReadPart(fields, "result", result); !r) return r;
    return fields.Read("resultClip", resultClip);
}
