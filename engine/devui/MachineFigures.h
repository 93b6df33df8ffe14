// MachineFigures: what the developer overlay's memory, system and screen
// pages show that App::Device does not: this process's memory and its
// allocator's heap, the graphics adapter's ids and memory, a device
// identifier, and the window's full-screen switch.
#pragma once

#include <cstdint>
#include <string>

namespace ph {

struct MemoryFigures {
    std::int64_t reservedBytes = 0;  // address space the process has reserved
    std::int64_t residentBytes = 0;  // of that, held in memory now
    std::int64_t heapBytes = 0;      // what the allocator got from the system
    std::int64_t heapUsedBytes = 0;  // of that, handed out and not yet freed
};

class MachineFigures {
public:
    // This process's memory now (from /proc and the allocator).
    static MemoryFigures Memory();
    // Gives the allocator's free pages back to the system.
    static void ReleaseFreeMemory();

    // The graphics adapter's PCI device and vendor ids ("0x1234"), "" when
    // the system does not tell (a virtual machine, a software renderer).
    static std::string GraphicsDeviceId();
    static std::string GraphicsVendorId();
    // Video memory in megabytes where the driver reports it, else 0; needs
    // the GL context current (0 without one).
    static std::int64_t GraphicsMemoryMB();
    // "OpenGLCore", "OpenGLES3", or "Null" without a renderer.
    static std::string GraphicsDeviceType();

    // An identifier of this machine for this application: a hash of the
    // system's machine id and `appId`, so the raw machine id is never shown.
    static std::string DeviceUniqueIdentifier(const std::string& appId);

    // The window's full-screen state; false and no change without a window.
    static bool FullScreen();
    // Switches the window to full screen at the desktop's resolution or back;
    // false when there is no window or the system refused.
    static bool SetFullScreen(bool on);
};

}  // namespace ph
