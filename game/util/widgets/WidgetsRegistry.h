// The widgets' entries in the component registry, so window and scene
// prefabs can carry them. Call once at start, after the UI's own entries;
// the registry holds code, not state, so Engine::Reset leaves it alone.
//
// Authored fields (each optional; defaults as in the class headers; nodes
// are { "node": "path" } below the prefab's root, components the same on
// the node that has them, sprites "atlas/name" for UiAssets, eases by
// member name, "Linear", "InSine"):
//
//   "SelectableScale"                  "updateMode" ("Normal", "AnimatePhysics",
//                                      "UnscaledTime" or 0 to 2), "shrinkScale",
//                                      "magnifyScale", "duration"
//   "ToggleObjectVisible"              "gaTarget" (node)
//   "ToggleObjectVisibleAndInvisible"  "gaOnTarget", "gaOffTarget" (nodes)
//   "ToggleTextColor"                  "txtTarget" (node with a Text),
//                                      "colorOn", "colorOff" ([r, g, b(, a)])
//   "TypewriterEffect"                 "charsPerSecond"
//   "RotateAndFlyImage"                "sprites" (list of sprites), "interval"
//   "RotateAnimation"                  "speed", "direction", "axis" ("X", "Y",
//                                      "Z" or 0 to 2)
//   "DelayDestroy"                     none (Init starts it)
//   "CameraScaler"                     none (on the node of the Camera)
//   "ExplodeOutAndFlyEffect"           "groups" (list of node descriptions, each
//                                      with an ExplodeOutAndFlyGroup on its
//                                      root), "groupsParent" (node; this node
//                                      when absent)
//   "ExplodeOutAndFlyGroup"            "config" { "spawnInterval", "radiusRange"
//                                      [min, max], "angleRange" [min, max],
//                                      "explodeOutDuration", "explodeEase",
//                                      "explodeOutPauseDuration",
//                                      "explodeOutPauseInterval", "flyDuration",
//                                      "flyInterval", "flyEase", "scaleTarget",
//                                      "scaleDuration" }, "objPrefab" (a node
//                                      description with an ExplodeOutAndFlyObject
//                                      on its root), "trTarget" (node)
//   "ExplodeOutAndFlyObject"           "gaExplodeOutEffect", "gaFlyEffect" (nodes)
#pragma once

void RegisterWidgetComponents();
