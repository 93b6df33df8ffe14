/*
 * Reads figures on the running process, the graphics card and the window from Linux, glibc, OpenGL
 * and SDL afresh on each call; nothing is cached here. A source that cannot be read gives a zero
 * or an empty text instead of an error. The full-screen calls act on the window whose GL context
 * is current on the calling thread.
 */
#include "engine/devui/MachineFigures.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Renderer.h"

namespace ph {

namespace {
// A file that cannot be opened leaves the line empty, so callers treat a missing and an empty file
// alike.
std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The first DRM card that names a PCI device.
std::string CardField(const char* field) {
    std::error_code ec;
    for (int card = 0; card < 8; ++card) {
        const std::filesystem::path path =
            "/sys/class/drm/card" + std::to_string(card) + "/device/" + field;
        // The error_code overload does not throw on a failed lookup. Card numbers may have gaps,
        // so a missing one does not end the search.
        if (!std::filesystem::exists(path, ec)) continue;
        if (std::string value = FirstLine(path); !value.empty()) return value;
    }
    return "";
}
}  // namespace

MemoryFigures MachineFigures::Memory() {
    MemoryFigures m;
    std::ifstream in("/proc/self/statm");
    long total = 0, resident = 0;
    // The counts are in pages: 1000 pages of 4096 bytes make 4096000 bytes. If the read fails,
    // both figures stay 0.
    if (in >> total >> resident) {
        const long page = sysconf(_SC_PAGESIZE);
        m.reservedBytes = static_cast<std::int64_t>(total) * page;
        m.residentBytes = static_cast<std::int64_t>(resident) * page;
    }
    const struct mallinfo2 info = mallinfo2();
    // glibc counts directly mapped blocks in hblkhd, outside arena and uordblks. They are in use
    // until freed, so they join both sums.
    m.heapBytes = static_cast<std::int64_t>(info.arena + info.hblkhd);
    m.heapUsedBytes = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
    return m;
}

void MachineFigures::ReleaseFreeMemory() {
    malloc_trim(0);
}

std::string MachineFigures::GraphicsDeviceId() {
    return CardField("device");
}

std::string MachineFigures::GraphicsVendorId() {
    return CardField("vendor");
}

std::int64_t MachineFigures::GraphicsMemoryMB() {
    if (!Renderer::Current()) return 0;
    // NVIDIA and AMD drivers report it through their own extensions; Mesa's
    // software renderer has no video memory of its own.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(0x9048, &kb);  // GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
        // Widened before multiplying: 8388608 KB times 1024 would overflow 32 bits. The result is
        // decimal megabytes, here 8589.
        return static_cast<std::int64_t>(kb) * 1024 / 1000000;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // The query writes four integers, so the array needs all four slots.
        GLint free[4] = {};
        glGetIntegerv(0x87FC, free);  // TEXTURE_FREE_MEMORY_ATI
        return static_cast<std::int64_t>(free[0]) * 1024 / 1000000;
    }
    return 0;
}

std::string MachineFigures::GraphicsDeviceType() {
    const Renderer* r = Renderer::Current();
    if (!r) return "Null";
    return r->Profile() == ShaderProfile::Es30 ? "OpenGLES3" : "OpenGLCore";
}

std::string MachineFigures::DeviceUniqueIdentifier(const std::string& appId) {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) return "";
    // FNV-1a over the machine id and the application's id.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : machine + "/" + appId) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero; padding keeps the length fixed, so a hash of
    // 255 reads 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool MachineFigures::FullScreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for both full-screen
    // modes.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool MachineFigures::SetFullScreen(bool on) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return false;
    return SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

}  // namespace ph
