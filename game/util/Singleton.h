// Singleton<T>: a plain (non-scene) single instance, made on first access and
// kept for the run, for holders that are not components.
#pragma once

#include <memory>

// The class-wide instance of T, default-constructed the first time it is
// asked for. T's default constructor must be public. Main thread only.
template <typename T>
class Singleton {
public:
    // The instance; made on the first call, never null, lives for the run.
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

protected:
    static inline std::unique_ptr<T> _instance;
};
