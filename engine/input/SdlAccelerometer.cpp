/*
 * Opens the first acceleration sensor that SDL can open and converts its readings to the engine's
 * units, pairing each successful start of the sensor subsystem with one quit, either when no
 * sensor opens or in the destructor.
 */
#include "engine/input/SdlAccelerometer.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace ph {

struct SdlAccelerometer::Handle {
    SDL_Sensor* sensor = nullptr;
};

std::unique_ptr<SdlAccelerometer> SdlAccelerometer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Info(std::string("input: no sensors: ") + SDL_GetError());
        return nullptr;
    }
    for (int i = 0, n = SDL_NumSensors(); i < n; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) continue;
        auto* handle = new Handle{sensor};
        return std::unique_ptr<SdlAccelerometer>(
            new SdlAccelerometer(handle, static_cast<int>(SDL_SensorGetInstanceID(sensor))));
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

SdlAccelerometer::~SdlAccelerometer() {
    // The sensor has to be closed while its subsystem is still running.
    SDL_SensorClose(handle_->sensor);
    delete handle_;
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Vec3 AccelerationFromSdl(float x, float y, float z) {
    const float g = static_cast<float>(SDL_STANDARD_GRAVITY);
    // A raw y of 4.903325 becomes -0.5.
    return {-x / g, -y / g, -z / g};
}

}  // namespace ph
