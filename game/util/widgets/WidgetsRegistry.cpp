/*
 * Binds the widget classes to the type names by which prefabs ask for them.
 */
#include "game/util/widgets/WidgetsRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/widgets/CameraScaler.h"
#include "game/util/widgets/DelayDestroy.h"
#include "game/util/widgets/ExplodeOutAndFlyEffect.h"
#include "game/util/widgets/ExplodeOutAndFlyGroup.h"
#include "game/util/widgets/ExplodeOutAndFlyObject.h"
#include "game/util/widgets/RotateAndFlyImage.h"
#include "game/util/widgets/RotateAnimation.h"
#include "game/util/widgets/SelectableScale.h"
#include "game/util/widgets/ToggleObjectVisible.h"
#include "game/util/widgets/ToggleObjectVisibleAndInvisible.h"
#include "game/util/widgets/ToggleTextColor.h"
#include "game/util/widgets/TypewriterEffect.h"

// The strings are separate from the C++ class names: renaming a class leaves authored prefabs
// working, while changing a string breaks the prefabs that use it. A new widget needs its include
// above and a line here, and its string must match the one written in the prefabs. The template
// argument gives the registry the class, so the full class header is needed, not a forward
// declaration.
void RegisterWidgetComponents() {
    using ph::ComponentRegistry;
    ComponentRegistry::Register<SelectableScale>("SelectableScale");
    ComponentRegistry::Register<ToggleObjectVisible>("ToggleObjectVisible");
    ComponentRegistry::Register<ToggleObjectVisibleAndInvisible>("ToggleObjectVisibleAndInvisible");
    ComponentRegistry::Register<ToggleTextColor>("ToggleTextColor");
    ComponentRegistry::Register<TypewriterEffect>("TypewriterEffect");
    ComponentRegistry::Register<RotateAndFlyImage>("RotateAndFlyImage");
    ComponentRegistry::Register<RotateAnimation>("RotateAnimation");
    ComponentRegistry::Register<DelayDestroy>("DelayDestroy");
    ComponentRegistry::Register<CameraScaler>("CameraScaler");
    ComponentRegistry::Register<ExplodeOutAndFlyEffect>("ExplodeOutAndFlyEffect");
    ComponentRegistry::Register<ExplodeOutAndFlyGroup>("ExplodeOutAndFlyGroup");
    ComponentRegistry::Register<ExplodeOutAndFlyObject>("ExplodeOutAndFlyObject");
}
