// Where a line of text may break: after spaces in Latin and Cyrillic text,
// and between CJK characters except before closing punctuation (and after
// opening punctuation), as CJK typesetting does. Internal to engine/render.
#pragma once

namespace ph {

// A space that a line may break after and drops at its end.
bool IsBreakingSpace(char32_t c);
// True when a line may break between `before` and `after`.
bool BreakAllowed(char32_t before, char32_t after);

}  // namespace ph
