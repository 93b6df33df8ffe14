// CameraScaler: fixes the visible width of the 3D scene to 10.8 world units
// on every screen by setting the orthographic camera's half-height from the
// screen's shape when the component wakes (a 1080 x 1920 portrait screen
// gives 9.6). It is not recomputed later.
#pragma once

#include "game/util/OptimizedComponent.h"

class CameraScaler : public OptimizedComponent {
public:
    CameraScaler();

protected:
    void Awake() override;
};
