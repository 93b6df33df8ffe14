// SingletonComponent<T>: the base of the managers that exist once in the
// scene (GameController, SoundController, UIManager, TimerManager, ...). The
// first T to wake up registers itself; `Instance` hands it out, making a node
// with one when there is none yet.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/util/OptimizedComponent.h"
#include "game/util/SingletonRegistry.h"

// A class-wide single instance of the component T (T derives from
// SingletonComponent<T>). T names itself for the node `Instance` makes:
//
//   class SoundController : public SingletonComponent<SoundController> {
//   public:
//       static constexpr const char* ClassName = "SoundController";
//       ...
//   };
//
// The name is spelled out rather than taken from the compiler's type names,
// whose form differs between compilers and carries namespaces.
//
// The registration ends when the registered component is destroyed and on
// ph::Engine::Reset, so `Instance` never hands out a destroyed component.
template <typename T>
class SingletonComponent : public OptimizedComponent {
public:
    // The registered T. With none, makes a scene root named T::ClassName,
    // adds a T to it (which registers itself as it wakes) and returns that T.
    // The node is not kept across scene changes. Main thread only.
    static T* Instance();

    // Registers this component when no T is registered yet; otherwise this one
    // stays unregistered. Overrides call this first, then do their own set-up.
    virtual void Init();

protected:
    // The creation hook: runs Init. Overrides of Awake call this first.
    void Awake() override { Init(); }

    // The registered instance, or null.
    static inline T* _instance = nullptr;

private:
    static void Forget() { _instance = nullptr; }
};

template <typename T>
T* SingletonComponent<T>::Instance() {
    static_assert(
        requires { std::string(T::ClassName); },
        "a singleton component declares static constexpr const char* ClassName");
    if (_instance) return _instance;
    ph::Node* node = ph::Engine::GetScene().CreateNode(std::string(T::ClassName));
    return node->AddComponent<T>();
}

template <typename T>
void SingletonComponent<T>::Init() {
    if (_instance) return;
    _instance = static_cast<T*>(this);
    SingletonRegistry::Register(*this, &Forget);
}
