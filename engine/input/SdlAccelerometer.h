// SdlAccelerometer: the device's accelerometer through SDL's sensor API, for
// Input::Acceleration. The app opens it with its window; while it is open,
// SDL delivers the sensor's readings as events that TranslateSdlEvent turns
// into acceleration events. A desktop without such a sensor opens nothing,
// and acceleration stays zero. Only the app includes this header.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace ph {

class SdlAccelerometer {
public:
    // The first accelerometer SDL knows of, opened; null when there is none
    // (or SDL's sensor subsystem cannot start). Needs SDL's events running.
    static std::unique_ptr<SdlAccelerometer> Open();
    SdlAccelerometer(const SdlAccelerometer&) = delete;
    SdlAccelerometer& operator=(const SdlAccelerometer&) = delete;
    ~SdlAccelerometer();

    // SDL's instance id of the open sensor; its events carry it.
    int InstanceId() const { return instanceId_; }

    struct Handle;

private:
    SdlAccelerometer(Handle* handle, int instanceId) : handle_(handle), instanceId_(instanceId) {}
    Handle* handle_;
    int instanceId_;
};

// An SDL accelerometer reading (m/s^2, pushing away from the earth: +y for a
// phone held upright) as the engine reports it: in g, as the device feels
// gravity pull, so an upright phone reads (0, -1, 0) and one lying face up
// (0, 0, -1).
Vec3 AccelerationFromSdl(float x, float y, float z);

}  // namespace ph
