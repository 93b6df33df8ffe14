/*
 * Registers each mover type under its own ClassName, the key by which the component registry can
 * create it from a prefab's text.
 */
#include "game/core/path/PathComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/path/BezierMove.h"
#include "game/core/path/PathMove.h"
#include "game/core/path/StraightMove.h"

void RegisterPathComponents() {
    ph::ComponentRegistry::Register<PathMove>(PathMove::ClassName);
    ph::ComponentRegistry::Register<StraightMove>(StraightMove::ClassName);
    ph::ComponentRegistry::Register<BezierMove>(BezierMove::ClassName);
}
