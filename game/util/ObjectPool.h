// ObjectPool<T>: reuses objects instead of making new ones, for things that
// come and go often (the pooled audio sources of the sound controller).
#pragma once

#include <algorithm>
#include <cassert>
#include <functional>
#include <list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "game/util/Dbg.h"
#include "game/util/IReference.h"

// A pool of T objects, handed out and taken back as `T*`. Objects the pool
// makes itself (the base Create) are owned by the pool and live as long as
// it; a derived pool may make them elsewhere (ComponentPool's components are
// owned by their nodes). The last object released is the next one handed
// out. An object is never held twice in the free stack, whatever the caller
// does, so one object is never handed to two users.
template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T*)>;

    // A pool with optional callbacks given each object as it is handed out and
    // as it comes back.
    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    virtual ~ObjectPool() = default;

    // Objects this pool has created.
    int CountAll() const { return m_CountAll; }
    // Objects waiting in the free stack.
    int CountInactive() const { return static_cast<int>(m_InactiveStack.size()); }
    // CountAll minus CountInactive.
    int CountActive() const { return m_CountAll - CountInactive(); }

    // A new object, default-constructed and owned by the pool.
    virtual T* Create();

    // The last released object, or a new one from Create when none is free
    // (counted in CountAll); passed to the get callback and listed as active.
    virtual T* Get();

    // Takes `element` back: off the active list, through the release callback,
    // onto the free stack, then cleared if it is an IReference. Releasing an
    // object that is not active logs an error; releasing one that is already
    // free logs an error and otherwise does nothing.
    virtual void Release(T* element);

    // Releases every active object, first handed out first, through Release.
    void ReleaseAll() {
        while (!m_ActiveList.empty()) Release(m_ActiveList.front());
    }

protected:
    std::list<T*> m_ActiveList;
    std::vector<T*> m_InactiveStack;  // the back is the top
    Action m_ActionOnGet;
    Action m_ActionOnRelease;

private:
    int m_CountAll = 0;
    std::vector<std::unique_ptr<T>> m_Owned;
};

template <typename T>
T* ObjectPool<T>::Create() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_base_of_v<ph::Component, T>) {
        m_Owned.push_back(std::make_unique<T>());
        return m_Owned.back().get();
    } else {
        // A component lives on a node, and a T without a default constructor
        // cannot be made here: such pools override Create (ComponentPool).
        assert(false && "this pool's objects are made by an override of Create");
        return nullptr;
    }
}

template <typename T>
T* ObjectPool<T>::Get() {
    T* element;
    if (m_InactiveStack.empty()) {
        element = Create();
        ++m_CountAll;
    } else {
        element = m_InactiveStack.back();
        m_InactiveStack.pop_back();
    }
    if (m_ActionOnGet) m_ActionOnGet(element);
    m_ActiveList.push_back(element);
    return element;
}

template <typename T>
void ObjectPool<T>::Release(T* element) {
    const auto active = std::find(m_ActiveList.begin(), m_ActiveList.end(), element);
    if (active == m_ActiveList.end())
        Dbg::LogError("Internal error. Trying to destroy object that is not in m_ActiveList.");
    else
        m_ActiveList.erase(active);
    if (!m_InactiveStack.empty() && m_InactiveStack.back() == element)
        Dbg::LogError("Internal error. Trying to destroy object that is already released to pool.");
    // Anywhere in the stack, not just on top: a second copy would later be
    // handed to a second user while the first still holds it.
    if (std::find(m_InactiveStack.begin(), m_InactiveStack.end(), element) != m_InactiveStack.end())
        return;
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    m_InactiveStack.push_back(element);
    if constexpr (std::is_polymorphic_v<T>)
        if (auto* reference = dynamic_cast<IReference*>(element)) reference->Clear();
}
