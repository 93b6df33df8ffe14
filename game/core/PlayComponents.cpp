/*
 * Ties the type names used in prefabs to the component classes behind them, in one call that
 * covers the engine's groups, the path components and the play scene's own classes.
 */
#include "game/core/PlayComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistry.h"
#include "game/core/Bag.h"
#include "game/core/Boom.h"
#include "game/core/Item.h"
#include "game/core/ItemManager.h"
#include "game/core/OrganicPosition.h"
#include "game/core/OrganicVisible.h"
#include "game/core/Pipe.h"
#include "game/core/SceneModel.h"
#include "game/core/Terrain.h"
#include "game/core/path/PathComponents.h"

void RegisterPlayComponents() {
    ph::PhysicsWorld::RegisterComponents();
    ph::RegisterRenderComponents();
    ph::Animator::RegisterComponent();
    RegisterPathComponents();
    // The text is the name prefabs use, so changing it breaks those that carry it, while the class
    // itself can be renamed freely.
    ph::ComponentRegistry::Register<Item>("Item");
    ph::ComponentRegistry::Register<ItemManager>("ItemManager");
    ph::ComponentRegistry::Register<Terrain>("Terrain");
    ph::ComponentRegistry::Register<Bag>("Bag");
    ph::ComponentRegistry::Register<Boom>("Boom");
    ph::ComponentRegistry::Register<Pipe>("Pipe");
    ph::ComponentRegistry::Register<OrganicPosition>("OrganicPosition");
    ph::ComponentRegistry::Register<OrganicVisible>("OrganicVisible");
    ph::ComponentRegistry::Register<SceneModel>("SceneModel");
}
