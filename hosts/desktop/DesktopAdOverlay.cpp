/*
 * Builds a full-screen advert panel from the engine's own UI nodes, with a title, a countdown and
 * a close button. Show creates the tree and keeps pointers to its parts, SetSecondsLeft updates
 * the number, and Hide destroys the tree. The countdown does not run by itself: the owner has to
 * feed it the time. Pressing the button only runs the callback, so taking the panel down is up to
 * the owner too.
 */
#include "hosts/desktop/DesktopAdOverlay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

// A white disc with a soft rim, tinted by the image that shows it: the round
// close button.
const std::shared_ptr<ph::Sprite>& Disc() {
    // Drawn once on first use and then shared by later overlays.
    static const std::shared_ptr<ph::Sprite> disc = [] {
        constexpr int size = 128;
        ph::Image image(size, size);
        std::vector<std::uint8_t>& px = image.MutablePixels();
        const float centre = (size - 1) / 2.0f, radius = size / 2.0f - 1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
                // The alpha falls from 1 to 0 over one pixel around the radius of 63: a distance
                // of 62.5 gives 1, 63 gives 0.5 and 63.5 gives 0.
                const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
                // Clear pixels are white as well, so filtering at the rim does not mix in a dark
                // colour.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
            }
        return ph::Sprite::FromTexture(ph::Texture::FromImage("DesktopAdDisc", std::move(image)));
    }();
    return disc;
}

// Both anchors are the same point, so the size delta is the text's full size. Raycasts are off so
// that the text does not take presses.
ph::Text* AddText(ph::Node* parent, const char* name, ph::Vec2 anchor, ph::Vec2 size,
                  float fontSize) {
    ph::RectTransform* rt = ph::RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    auto* text = rt->GetNode()->AddComponent<ph::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(ph::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

void DesktopAdOverlay::Show(const std::string& title, std::function<void()> onClose) {
    // Removes an overlay still showing, so that its nodes are not left behind when the pointers
    // are replaced.
    Hide();
    ph::Scene& scene = ph::Engine::GetScene();
    root_ = scene.CreateNode(NodeName);
    // The overlay must survive a scene change made while the advert is up.
    scene.KeepAcrossLoads(root_);
    auto* canvas = root_->AddComponent<ph::Canvas>();
    canvas->SetSortingOrder(SHRT_MAX);
    auto* scaler = root_->AddComponent<ph::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    // Someone has to turn presses into clicks when the game has no UI yet.
    if (!ph::InputDispatcher::Current()) root_->AddComponent<ph::InputDispatcher>();

    // The panel: a deep plum, not black, and a raycast target over the
    // whole screen so presses stop here.
    ph::RectTransform* panel = ph::RectTransform::Create("Panel", root_);
    panel->SetFillParent();
    panel->GetNode()->AddComponent<ph::UiImage>()->SetColor({0.17f, 0.12f, 0.24f, 0.96f});

    ph::Text* heading = AddText(panel->GetNode(), "Title", {0.5f, 0.62f}, {900, 160}, 72);
    heading->SetText(title);
    ph::Text* note = AddText(panel->GetNode(), "Note", {0.5f, 0.54f}, {900, 100}, 40);
    note->SetText("Pairheap desktop advert");
    note->SetColor({0.85f, 0.80f, 0.95f, 1});
    countdown_ = AddText(panel->GetNode(), "Countdown", {0.5f, 0.42f}, {400, 220}, 160);
    countdown_->SetColor({1.0f, 0.78f, 0.24f, 1});

    ph::RectTransform* closeRt = ph::RectTransform::Create("btnClose", panel->GetNode());
    // Anchor and pivot share one corner, so the offset is the gap to the screen's edges: the
    // button covers 40 to 180 units in from both.
    closeRt->SetAnchors({1, 1}, {1, 1});
    closeRt->SetPivot({1, 1});
    closeRt->SetAnchoredPosition({-40, -40});
    closeRt->SetSizeDelta({140, 140});
    auto* disc = closeRt->GetNode()->AddComponent<ph::UiImage>();
    disc->SetSprite(Disc());
    disc->SetColor({0.93f, 0.36f, 0.42f, 1});
    close_ = closeRt->GetNode()->AddComponent<ph::Button>();
    // The listener owns the callback, as `onClose` itself ends with this call. An empty one is
    // allowed and makes the press do nothing.
    close_->onClick.AddListener([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    ph::RectTransform* cross = ph::RectTransform::Create("Text", closeRt->GetNode());
    cross->SetFillParent();
    auto* crossText = cross->GetNode()->AddComponent<ph::Text>();
    crossText->SetText("×");
    crossText->SetFontSize(72);
    crossText->SetAlignment(ph::TextAnchor::MiddleCenter);
    crossText->SetColor({1, 1, 1, 1});
    // The cross covers the whole button, so it must let presses through to the disc.
    crossText->SetRaycastTarget(false);
}

void DesktopAdOverlay::SetSecondsLeft(double seconds) {
    if (!countdown_) return;
    // Rounds up, so 4.2 shows 5 and 0 appears only at the end. The tiny subtraction keeps
    // floating-point noise such as 3.0000000001 from showing 4, and negative times show 0.
    const long shown = std::lround(std::ceil(std::max(0.0, seconds) - 1e-9));
    countdown_->SetText(std::to_string(shown));
}

std::string DesktopAdOverlay::CountdownText() const {
    return countdown_ ? countdown_->GetText() : std::string();
}

// Does nothing harmful without an overlay, which lets Show call it first.
void DesktopAdOverlay::Hide() {
    if (root_) ph::Engine::GetScene().Destroy(root_);
    Forget();
}

// Drops the pointers without touching the nodes; SetSecondsLeft then does nothing and
// CountdownText gives an empty text.
void DesktopAdOverlay::Forget() {
    root_ = nullptr;
    countdown_ = nullptr;
    close_ = nullptr;
}
