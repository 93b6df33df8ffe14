// RectMask2D: clips everything below its node to its rectangle (scroll
// areas, lists): graphics are drawn only inside it, those wholly outside are
// skipped, and the pointer hits nothing below it outside it. Masks nest;
// the clip is their intersection. The clip is the rectangle's screen bounds.
#pragma once

#include "engine/core/Component.h"

namespace ph {

class RectMask2D : public Component {
public:
    RectMask2D();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;
};

}  // namespace ph
