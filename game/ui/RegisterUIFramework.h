// RegisterUIFramework: the window framework's entries in the component
// registry (so the UI root and the window prefabs can name them) and its
// shader. Call once at start, after ph::RegisterUiComponents.
#pragma once

// "UIManager", "UIMaskManager", "UITipsManager", "Tips", "UIGuideMask",
// "UIClipPlayer"; the guide mask's shader; and the windows' placeholder
// pictures (UIPlaceholderArt).
void RegisterUIFramework();
