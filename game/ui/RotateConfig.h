// RotateConfig: how far and how fast a window tilts with the device
// (UIBaseWindow::UpdateRoate). One plain record per window.
#pragma once

struct RotateConfig {
    bool allowRotate = true;
    float rotateXSpeed = 1;
    float rotateYSpeed = 1;
    float maxRotationX = 180;
    float maxRotationY = 180;
};
