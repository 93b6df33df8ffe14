// SettingToggles: the music, sound and vibration switches as the pause and
// settings windows show them. Wire connects each toggle to its setting and
// then sets it from the setting, once; later shows keep what the toggles
// show. A missing toggle is skipped.
#pragma once

namespace ph {
class Toggle;
}  // namespace ph

namespace SettingToggles {

void Wire(ph::Toggle* toggleMusic, ph::Toggle* toggleSound, ph::Toggle* toggleVibration);

}  // namespace SettingToggles
