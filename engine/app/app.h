// engine/app: the program's shell. Owns the app and its main-loop frame
// (App::RunFrame), its three modes (an SDL2 window with an OpenGL 3.3 core or
// ES 3.0 context; offscreen GL through EGL without a display; headless with
// no GL), the frame pacing to Time::TargetFrameRate, and the application
// services: quit, opening web and store addresses without a shell, product
// name, company, version and identifier, and device and screen information.
#pragma once

#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/app/DeviceInfo.h"
#include "engine/app/UrlOpener.h"
