// SettlingWorld: Bullet's discrete dynamics world with one hook, run in each
// step after contacts are found and before islands are built and solved.
// The world thaws there the frozen bodies that something moving has just
// touched, so they meet the impact as the dynamic bodies they are (frozen,
// they would stop it dead for a step). Internal to engine/physics; the
// benchmark's bare Bullet loop uses it too, to run the same simulation.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <functional>

namespace ph {

class SettlingWorld final : public btDiscreteDynamicsWorld {
public:
    SettlingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

    // Runs before each step's islands are built; empty means nothing.
    std::function<void()> beforeIslands;

protected:
    void calculateSimulationIslands() override {
        if (beforeIslands) beforeIslands();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
};

}  // namespace ph
