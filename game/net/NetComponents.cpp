/*
 * Ties each component class to its own ClassName constant, so the registered name follows the
 * class when that constant is changed.
 */
#include "game/net/NetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/net/CashAndStrengthDisplay.h"
#include "game/net/FlyStengthIcon.h"
#include "game/net/StrengthDisplay.h"

void RegisterNetComponents() {
    ph::ComponentRegistry::Register<StrengthDisplay>(StrengthDisplay::ClassName);
    ph::ComponentRegistry::Register<CashAndStrengthDisplay>(CashAndStrengthDisplay::ClassName);
    ph::ComponentRegistry::Register<FlyStengthIcon>(FlyStengthIcon::ClassName);
}
