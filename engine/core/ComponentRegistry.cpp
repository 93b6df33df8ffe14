/*
 * Keeps one process-wide map from type name to factory; Add fills it, and Create looks a name up
 * and runs its factory.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace ph {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    // Built on first use, so registering during static initialisation works too.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void ComponentRegistry::Add(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    return Factories().count(typeName) > 0;
}

}  // namespace ph
