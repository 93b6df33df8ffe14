/*
 * Binds each localised component class to the type name that prefabs use for it.
 */
#include "game/localisation/LocalizationRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "game/localisation/LocalizationImage.h"
#include "game/localisation/LocalizationMaterialTexture.h"
#include "game/localisation/LocalizationPart.h"
#include "game/localisation/LocalizationText.h"
#include "game/localisation/LocalizationTextColor.h"

void RegisterLocalizationComponents() {
    // The name is a separate string, so renaming the class must leave it alone, or prefabs that
    // use it would no longer match.
    ph::ComponentRegistry::Register<LocalizationText>("LocalizationText");
    ph::ComponentRegistry::Register<LocalizationImage>("LocalizationImage");
    ph::ComponentRegistry::Register<LocalizationMaterialTexture>("LocalizationMaterialTexture");
    ph::ComponentRegistry::Register<LocalizationPart>("LocalizationPart");
    ph::ComponentRegistry::Register<LocalizationTextColor>("LocalizationTextColor");
}
