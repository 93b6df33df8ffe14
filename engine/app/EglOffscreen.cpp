/*
 * Builds a GL context with no window and ties its life to the object that holds it. Create opens a
 * display, then chooses an API, a configuration, a context and, if needed, a surface, and makes
 * the context current on the calling thread. Each step writes its handle into the object at once,
 * so an early return lets the destructor undo just what exists. The count of live contexts is
 * shared by the whole process and decides when the display ends.
 */
#include "engine/app/EglOffscreen.h"

#include "engine/app/GlDriverPin.h"

#include <epoxy/egl.h>

#include <cstring>
#include <string>
#include <vector>

namespace ph {

// Each handle starts as EGL's "none" value, which is how the destructor tells what was made.
struct EglOffscreen::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {
// Contexts alive; the display is terminated when the last one goes.
int liveContexts = 0;

// Matches whole names only: a hit must start the list or follow a space, and must end at a space
// or the terminator. Looking for "EGL_EXT_platform" in "EGL_EXT_platform_device" finds the text
// but refuses it, because '_' follows. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports on the thread's latest EGL call and then resets, so this has to run before
// any further EGL call.
std::string EglError(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("EGL: ") + step + " failed (" + code + ")";
}

// Tries the displays that need no window system, best first.
EGLDisplay OpenDisplay(std::string& tried) {
    // Asked without a display, EGL lists what the client library itself supports. A library that
    // cannot answer returns null, which HasExtension takes as no extensions, leaving only the
    // default display to try.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        tried += " surfaceless";
    }
    if (HasExtension(client, "EGL_EXT_platform_device") &&
        HasExtension(client, "EGL_EXT_device_enumeration")) {
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (eglQueryDevicesEXT(8, devices, &count)) {
            // A device may be listed and still refuse to initialize, so the first one that does is
            // taken.
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d =
                    eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
            }
        }
        tried += " device";
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    // Each attempt adds its name with a leading space, so the message in Create reads "(tried
    // surfaceless device default)".
    tried += " default";
    return EGL_NO_DISPLAY;
}
}  // namespace

EglOffscreen::EglOffscreen(std::unique_ptr<Handles> handles, bool gles, int width, int height)
    : handles_(std::move(handles)), gles_(gles), width_(width), height_(height) {}

EglOffscreen::~EglOffscreen() {
    if (!handles_ || handles_->display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // from this thread first.
    eglMakeCurrent(handles_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (handles_->surface != EGL_NO_SURFACE)
        eglDestroySurface(handles_->display, handles_->surface);
    if (handles_->context != EGL_NO_CONTEXT)
        eglDestroyContext(handles_->display, handles_->context);
    // The last context ends the display too, so the driver's threads are
    // joined now rather than left running into the process's exit.
    if (--liveContexts == 0) eglTerminate(handles_->display);
    // Drops the state EGL keeps for this thread, and comes last because any later EGL call would
    // create it again.
    eglReleaseThread();
}

Result<std::unique_ptr<EglOffscreen>> EglOffscreen::Create(bool gles, int width, int height) {
    auto h = std::make_unique<Handles>();
    std::string tried;
    h->display = OpenDisplay(tried);
    if (h->display == EGL_NO_DISPLAY)
        return Fail("EGL: no display without a window system (tried" + tried + ")");
    // Initializing the display has loaded the driver by now, so there is something to find, and no
    // terminate can have unloaded it yet.
    PinLoadedGlDrivers();
    // From here the destructor cleans up whatever was made.
    ++liveContexts;
    // The count goes up before the object exists because its destructor takes one off, also when a
    // step below fails.
    auto context = std::make_unique<EglOffscreen>(std::move(h), gles, width, height);
    Handles& e = *context->handles_;

    // eglCreateContext makes a context for whichever API is bound on this thread, so this must
    // come before it.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return Fail(EglError("choosing the GL API"));
    const char* extensions = eglQueryString(e.display, EGL_EXTENSIONS);
    const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(e.display, configAttributes, &config, 1, &configs);
    // The count starts at 0, so a call that fails outright lands here just like one that matches
    // nothing.
    if (configs < 1) {
        // A surfaceless display may offer no configs at all; a context
        // without one is fine when nothing is drawn to a surface.
        if (!surfaceless || !HasExtension(extensions, "EGL_KHR_no_config_context"))
            return Fail(EglError("finding a frame-buffer configuration"));
        config = nullptr;
    }
    // Asks for 3.0 with ES and 3.3 on the desktop. The profile mask is added for desktop GL only,
    // as ES has no profiles.
    std::vector<EGLint> contextAttributes{EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION,
                                          gles ? 0 : 3};
    if (!gles) {
        contextAttributes.push_back(EGL_CONTEXT_OPENGL_PROFILE_MASK);
        contextAttributes.push_back(EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT);
    }
    contextAttributes.push_back(EGL_NONE);
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, contextAttributes.data());
    if (e.context == EGL_NO_CONTEXT)
        return Fail(EglError(gles ? "making an OpenGL ES 3.0 context"
                                  : "making an OpenGL 3.3 core context"));
    // The pbuffer exists only to have something to make current. A missing configuration was
    // accepted above only for surfaceless displays, so config is a real one here.
    if (!surfaceless) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        e.surface = eglCreatePbufferSurface(e.display, config, pbuffer);
        if (e.surface == EGL_NO_SURFACE) return Fail(EglError("making a pbuffer"));
    }
    // Without a pbuffer e.surface is still EGL_NO_SURFACE, which EGL accepts here only with
    // surfaceless support.
    if (!eglMakeCurrent(e.display, e.surface, e.surface, e.context))
        return Fail(EglError("making the context current"));
    return context;
}

}  // namespace ph
