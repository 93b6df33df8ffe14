// The movers by name for prefabs: "PathMove", "StraightMove", "BezierMove".
#pragma once

// Registers the three movers with ph::ComponentRegistry. Call once at start,
// before prefabs that carry them are loaded; calling again is harmless.
void RegisterPathComponents();
