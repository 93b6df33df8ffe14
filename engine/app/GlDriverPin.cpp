#include "engine/app/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace ph {

namespace {
bool IsGlDriver(const char* path) {
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    return std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
           std::strstr(name, "libEGL_mesa") || std::strstr(name, "libGLX_mesa") ||
           std::strstr(name, "libLLVM");
}
}  // namespace

void PinLoadedGlDrivers() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name && IsGlDriver(info->dlpi_name))
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only finds what is loaded already; RTLD_NODELETE keeps it.
    // The extra reference is never dropped, on purpose.
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace ph
