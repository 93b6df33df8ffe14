// The keys of the tips on screen under a UI root, for the tests that follow
// what the game tells the player.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/localisation/LocalizationText.h"
#include "game/ui/Tips.h"

namespace ph::test {

inline std::vector<std::string> TipKeys(ph::Node* root) {
    std::vector<std::string> keys;
    std::vector<ph::Node*> open{root};
    while (!open.empty()) {
        ph::Node* node = open.back();
        open.pop_back();
        if (!node || !node->ActiveInHierarchy()) continue;
        if (auto* tip = node->GetComponent<Tips>(); tip && tip->localizationText)
            keys.push_back(tip->localizationText->Key());
        for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return keys;
}

}  // namespace ph::test
