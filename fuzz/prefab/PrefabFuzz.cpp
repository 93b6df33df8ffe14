// Scene prefabs: any text is parsed as a prefab and, when it parses, built
// into the scene. Parsing and building must end in a tree or in a failure
// that leaves nothing in the scene; the components read every kind of
// authored field and reference, so the readers see bad values too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "fuzz/PrefabCheck.h"

namespace {

// Reads one field of each kind the prefab readers know.
class FuzzFields : public ph::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    ph::Vec2 size{0, 0};
    ph::Vec3 offset{0, 0, 0};
    ph::Color tint;
    std::vector<float> curve;
    std::vector<std::string> names;
    ph::Node* target = nullptr;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& f) override {
        if (auto r = f.Read("flag", flag); !r) return r;
        if (auto r = f.Read("count", count); !r) return r;
        if (auto r = f.Read("speed", speed); !r) return r;
        if (auto r = f.Read("label", label); !r) return r;
        if (auto r = f.Read("size", size); !r) return r;
        if (auto r = f.Read("offset", offset); !r) return r;
        if (auto r = f.Read("tint", tint); !r) return r;
        if (auto r = f.Read("curve", curve); !r) return r;
        if (auto r = f.Read("names", names); !r) return r;
        return f.Read("target", target);
    }
};

// Refers to another component by node.
class FuzzLink : public ph::Component {
public:
    FuzzFields* other = nullptr;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& f) override {
        return f.ReadComponent("other", other);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ph::Engine::Reset();
    ph::ComponentRegistry::Register<FuzzFields>("FuzzFields");
    ph::ComponentRegistry::Register<FuzzLink>("FuzzLink");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ph::fuzz::CheckPrefab(data, size, "fuzz.prefab");
}
