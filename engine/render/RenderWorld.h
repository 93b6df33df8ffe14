// RenderWorld: the live cameras, lights and renderers, kept by the components
// themselves (they join in OnEnable and leave in OnDisable), so a frame draws
// without walking the scene and Camera::Main works headless.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace ph {

class RenderWorld {
public:
    template <typename T>
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    template <typename T>
    static void Add(T* item) {
        auto& list = List<T>();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <typename T>
    static void Remove(T* item) {
        std::erase(List<T>(), item);
    }
};

}  // namespace ph
