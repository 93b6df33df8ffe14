// ExplodeOutAndFlyEffect: the burst-and-fly effect of a window (the stars of
// a passed level scattering and flying to the star counter). It holds
// template groups, inactive under one parent; each burst is a new copy of
// one of them, placed at the start point, which goes away by itself once
// its last object has arrived.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace ph {
class Prefab;
}
class ExplodeOutAndFlyGroup;

class ExplodeOutAndFlyEffect : public ph::Component {
public:
    ExplodeOutAndFlyEffect();

    // Copies groups[index] under the template's parent, moves the copy to
    // trFrom's world position and bursts `count` objects to trTo (see
    // ExplodeOutAndFlyGroup::ExplodeOut). Returns the copy; null (logged)
    // for an index without a group.
    ExplodeOutAndFlyGroup* ExplodeOutAndFly(int index, int count, ph::Node* trFrom, ph::Node* trTo,
                                            std::function<void()> onFlyTo,
                                            std::function<void()> onFlyEnded);

    // Adds a template group made from `description` (a node description
    // whose root carries an ExplodeOutAndFlyGroup) under `parent` (this
    // node when null), inactive. Returns the template, or null (logged).
    ExplodeOutAndFlyGroup* AddGroup(std::shared_ptr<const ph::Prefab> description,
                                    ph::Node* parent = nullptr);

    // The template groups, inactive; never shown themselves.
    std::vector<ExplodeOutAndFlyGroup*> groups;

protected:
    // Makes the authored templates.
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    std::vector<std::shared_ptr<const ph::Prefab>> descriptions_;
    std::vector<std::shared_ptr<const ph::Prefab>> authored_;
    ph::Node* groupsParent_ = nullptr;
};
