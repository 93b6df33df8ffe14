// engine/routine: C++20 coroutines owned by a component. A Routine body waits
// with co_await on NextFrame(), EndOfFrame(), WaitSeconds() (scaled time),
// WaitRealSeconds(), WaitUntil() or another Routine; Routines starts and stops
// them, and an owner that is disabled or destroyed stops its routines and
// frees their frames. Resumes happen in the frame's Routines step (6) and
// EndOfFrame step (10), in the order the waits began.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
