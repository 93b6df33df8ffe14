// ComponentPool<T>: an ObjectPool of scene components whose nodes are
// switched on while handed out and off while waiting in the pool.
#pragma once

#include <cassert>
#include <functional>

#include "engine/core/Node.h"
#include "game/util/ObjectPool.h"

// A pool of T components made by a creator callback; the components are owned
// by their nodes, not by the pool, and must outlive it (or never be handed
// out again once their nodes are gone).
template <typename T>
class ComponentPool : public ObjectPool<T> {
public:
    using CreateAction = std::function<T*()>;
    using typename ObjectPool<T>::Action;

    explicit ComponentPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : ObjectPool<T>(std::move(actionOnGet), std::move(actionOnRelease)) {}

    // Sets the creator that makes a new component (typically on a new node).
    void Init(CreateAction actionOnCreate) { createAction = std::move(actionOnCreate); }

    // The creator's result. Without a creator there is nothing to make.
    T* Create() override {
        assert(createAction && "ComponentPool::Init was not given a creator");
        return createAction ? createAction() : nullptr;
    }

    // ObjectPool::Get, then switches the component's node on.
    T* Get() override {
        T* element = ObjectPool<T>::Get();
        if (element) element->GetNode()->SetActive(true);
        return element;
    }

    // ObjectPool::Release, then switches the component's node off.
    void Release(T* element) override {
        ObjectPool<T>::Release(element);
        if (element) element->GetNode()->SetActive(false);
    }

    // With `ignoreVisible` only ObjectPool::Release (the node stays on);
    // otherwise the virtual Release.
    void Release(T* element, bool ignoreVisible) {
        if (ignoreVisible)
            ObjectPool<T>::Release(element);
        else
            Release(element);
    }

protected:
    CreateAction createAction;
};
