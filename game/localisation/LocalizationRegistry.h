// The localised components' entries in the component registry, so window
// prefabs can carry them. Call once at start, after the UI's own entries;
// the registry holds code, not state, so Engine::Reset leaves it alone.
//
// Authored fields (every one optional; a language is its member name,
// "Japanese", or its number, 13; sprites are "atlas/name" for UiAssets;
// textures are resource paths; nodes are { "node": "path" } below the
// prefab's root):
//
//   "LocalizationText"            "key", "prefix", "suffix", "insertRich",
//                                 "insertText" (texts); the Text on the
//                                 same node is found on wake.
//   "LocalizationImage"           "defaultSprite" (sprite), "languageSprites":
//                                 [ { "language": ..., "sprite": ... } ];
//                                 the Image on the same node.
//   "LocalizationMaterialTexture" "material" (node with a MeshRenderer, whose
//                                 shared material is changed), "defaultTexture"
//                                 (texture), "languageTextures":
//                                 [ { "language": ..., "texture": ... } ].
//   "LocalizationPart"            "defaultObeject" (node), "languageObjects":
//                                 [ { "language": ..., "obeject": node } ].
//   "LocalizationTextColor"       "defaultColor" ([r, g, b] or [r, g, b, a]),
//                                 "languageColors":
//                                 [ { "language": ..., "color": [...] } ];
//                                 the Text on the same node.
#pragma once

void RegisterLocalizationComponents();
