// The built-in shaders' sources, handed to ShaderLibrary when it is first
// used. Internal to engine/render.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/ShaderLibrary.h"

namespace ph {

std::vector<std::pair<std::string, ShaderSource>> BuiltInShaders();

}  // namespace ph
