/*
 * Sizes the orthographic camera once, on waking.
 */
#include "game/util/widgets/CameraScaler.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

CameraScaler::CameraScaler() {
    SetReceivesUpdates(false);
}

void CameraScaler::Awake() {
    if (ph::Camera* camera = Cached<ph::Camera>()) {
        const float height = static_cast<float>(ph::Screen::Height());
        const float width = static_cast<float>(ph::Screen::Width());
        // 5.4 is half the 10.8 unit width: a 1080 x 2400 screen gives 2400 * 5.4 / 1080 = 12.
        camera->SetOrthographicSize(height * 5.4f / width);
    }
}
