/*
 * Switches the pipe pieces on and off as game-state calls arrive, going through a helper that
 * skips references left null.
 */
#include "game/core/Pipe.h"

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"

void Pipe::SetActive(ph::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void Pipe::GameInit() {
    for (ph::Node* n : {gaLeft, gaRight, gaBottom, gaTop, gaUpwards}) SetActive(n, false);
}

void Pipe::GameIdle() {
    GameInit();
}

void Pipe::GameStart() {
    SetActive(gaBottom, false);
    for (ph::Node* n : {gaLeft, gaRight, gaTop, gaUpwards}) SetActive(n, true);
}

ph::Result<void> Pipe::ReadFields(const ph::PrefabFields& fields) {
    // Reading stops at the first field that fails and returns its error, so the references after
    // it keep their earlier values.
    for (auto [name, out] :
         {std::pair{"gaBottom", &gaBottom}, std::pair{"gaTop", &gaTop},
          std::pair{"gaLeft", &gaLeft}, std::pair{"gaRight", &gaRight},
          std::pair{"gaUpwards", &gaUpwards}, std::pair{"gaBackwards", &gaBackwards}})
        if (auto r = fields.Read(name, *out); !r) return r;
    return {};
}
