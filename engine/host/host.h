// engine/host: the seam between the game and the host activity it runs in
// (the Android activity with its advertising, analytics, sign-in and device
// services, or the desktop's own stand-in). Owns:
//
//   - calls into the host: the activity object is found by class name and
//     static member (Host::FindActivity), then called by method name with
//     plain arguments (texts, 32- and 64-bit integers, a pair of 64-bit
//     integers) for no result, a bool or a text (HostActivity);
//   - the host platform in force (HostPlatform): the one a platform build
//     sets, else the default one the desktop installs, else none;
//   - callbacks from the host: queued from any thread (Host::SendMessage)
//     and delivered on the main thread in the host-callback step of
//     Engine::Frame, by object name and method name with one text argument,
//     to a node's components (Node::SendMessage); HostReceiver is the base
//     of components that register their named methods.
//
// The queue is guarded by a mutex: host callbacks may arrive from the host's
// own threads. Nothing else here is for use off the main thread.
#pragma once

#include "engine/host/Host.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostReceiver.h"
#include "engine/host/HostTypes.h"
