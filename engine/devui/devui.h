// engine/devui: the immediate-mode interface developer tools draw with. It
// owns the Dear ImGui context and its frame: each frame, while anything
// asks to draw, it feeds the context from Input (pointer, keys, typed
// text), runs the registered drawers and puts what they drew into the
// renderer's 2D overlay after the UI. Headless the same pass runs and
// nothing is drawn, so a tool's logic can be tested without GL. The ImGui
// calls themselves (ImGui::Begin, ImGui::Button, ...) are the drawing
// interface; this header brings them in. Also here: the machine figures the
// tools show (memory, graphics ids, full screen) and the quality levels.
#pragma once

#include <imgui.h>

#include "engine/devui/DevUi.h"
#include "engine/devui/MachineFigures.h"
#include "engine/devui/QualitySettings.h"
