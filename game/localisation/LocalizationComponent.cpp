/*
 * Ties the component's enabled span to the language event, with the component itself as the
 * subscription's key.
 */
#include "game/localisation/LocalizationComponent.h"

#include "game/localisation/LanguageData.h"

void LocalizationComponent::OnEnable() {
    LanguageData::OnLanguageChanged().Add(this, [this] { RefreshDisplay(); });
    RefreshDisplay();
}

void LocalizationComponent::OnDisable() {
    LanguageData::OnLanguageChanged().Remove(this);
}
