/*
 * Keeps a single map from shader name to source and revision, filled with the built-in shaders on
 * the first call that touches it. Register swaps a source and raises its revision, so a caller
 * that remembers the revision it compiled can tell when to compile again.
 */
#include "engine/render/ShaderLibrary.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/render/ShaderSources.h"

namespace ph {

namespace {
struct Entry {
    std::unique_ptr<ShaderSource> source;
    std::uint32_t revision = 0;
};

std::map<std::string, Entry, std::less<>>& Entries() {
    // Built on first use, so Register works even during static initialisation. Built-ins start at
    // revision 1, because 0 means unknown.
    static std::map<std::string, Entry, std::less<>> entries = [] {
        std::map<std::string, Entry, std::less<>> e;
        for (auto& [name, source] : BuiltInShaders())
            e[name] = Entry{std::make_unique<ShaderSource>(std::move(source)), 1};
        return e;
    }();
    return entries;
}
}  // namespace

void ShaderLibrary::Register(std::string name, ShaderSource source) {
    Entry& e = Entries()[std::move(name)];
    // The old source is destroyed here, which ends pointers from Find; replacing a built-in takes
    // it from revision 1 to 2.
    e.source = std::make_unique<ShaderSource>(std::move(source));
    ++e.revision;
}

const ShaderSource* ShaderLibrary::Find(std::string_view name) {
    auto it = Entries().find(name);
    return it == Entries().end() ? nullptr : it->second.source.get();
}

std::uint32_t ShaderLibrary::Revision(std::string_view name) {
    auto it = Entries().find(name);
    return it == Entries().end() ? 0 : it->second.revision;
}

std::string ShaderLibrary::Prelude(ShaderProfile profile) {
    if (profile == ShaderProfile::Es30)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n"
               "#define PH_GLES 1\n";
    return "#version 330 core\n"
           "#define PH_GLES 0\n";
}

}  // namespace ph
