/*
 * Turns a switched-off copy of the tip template into a visible message with a limited life. Prefab
 * fields are read first, FindParts fills the references they left null, and Init sets the message,
 * switches the node on, lays it out and queues its destruction.
 */
#include "game/ui/Tips.h"

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalizationText.h"

void Tips::Awake() {
    FindParts();
}

// Authored references win, since only null ones are searched for. That also makes the second call,
// from Awake after Init, harmless.
void Tips::FindParts() {
    if (!text) text = CachedNode()->GetComponentInChildren<ph::Text>(true);
    if (!localizationText)
        localizationText = CachedNode()->GetComponentInChildren<LocalizationText>(true);
    if (!rtfSizeFitter) rtfSizeFitter = CachedNode()->GetComponent<ph::RectTransform>();
}

ph::Result<void> Tips::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("destroyTime", destroyTime); !r) return r;
    if (auto r = fields.ReadComponent("text", text); !r) return r;
    if (auto r = fields.ReadComponent("localizationText", localizationText); !r) return r;
    if (auto r = fields.ReadComponent("rtfSizeFitter", rtfSizeFitter); !r) return r;
    return {};
}

void Tips::Init(const std::string& str) {
    // A copy is made switched off, so it has not woken yet.
    FindParts();
    if (localizationText)
        localizationText->SetKey(str);
    else if (text)
        text->SetText(str);
    CachedNode()->SetActive(true);
    // Runs after the message is set, because the layout is measured from it.
    if (rtfSizeFitter) ph::LayoutRebuilder::ForceRebuildLayoutImmediate(*rtfSizeFitter);
    CachedNode()->GetScene().Destroy(CachedNode(), destroyTime);
}
