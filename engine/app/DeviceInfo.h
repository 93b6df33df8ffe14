// DeviceInfo: what the machine is, for the debug overlay's system, screen and
// memory pages and for analytics.
#pragma once

#include <cstdint>
#include <string>

namespace ph {

struct DeviceInfo {
    std::string osName;         // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12)"
    std::string deviceModel;    // the machine's product name where it says one
    std::string deviceName;     // host name
    std::string deviceType;     // "Desktop" (a phone build says "Handheld")
    std::string processorType;  // model name of the first processor
    int processorCount = 0;     // logical processors
    std::int64_t systemMemoryMB = 0;
    std::string graphicsDeviceName;     // GL_RENDERER; empty headless
    std::string graphicsDeviceVendor;   // GL_VENDOR
    std::string graphicsDeviceVersion;  // GL_VERSION
    int screenWidth = 0;                // pixels
    int screenHeight = 0;
    float screenDpi = 0;  // 0 when unknown

    // Fills in what the operating system tells about this machine (the
    // graphics and screen fields are the app's to fill).
    static DeviceInfo QuerySystem();
    // Resident memory of this process in megabytes (10^6 bytes).
    static std::int64_t ProcessMemoryMB();
};

}  // namespace ph
