// HostStateReset: puts the static state of the host bridge, the adverts and
// the analytics back to launch values on Engine::Reset, so no test inherits
// another's. Internal to game/host.
#pragma once

namespace HostStateReset {
// Joins the frame's services once; every entry point of game/host calls it.
void Ensure();
}  // namespace HostStateReset
