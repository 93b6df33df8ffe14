// engine/core: the scene graph (Node, Component, Scene), prefabs and the
// component registry, the frame (Engine::Frame) and its clock (Time), the
// shared random generator, settings, the platform log and the Result type.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
