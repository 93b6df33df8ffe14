// Keeps the GL driver libraries that EGL or SDL loaded in memory for the
// rest of the process. Terminating an EGL display unloads its driver, and a
// driver loaded again for the next app costs time; pinned, it stays, and
// whatever it keeps at exit stays attributable to it (the leak checker of the
// sanitizer builds names it instead of an unknown module). Internal to
// engine/app.
#pragma once

namespace ph {

// Pins every loaded Mesa or vendor GL driver module; safe to call often.
void PinLoadedGlDrivers();

}  // namespace ph
