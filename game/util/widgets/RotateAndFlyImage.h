// RotateAndFlyImage: a flip-book on an image display: it starts on a random
// picture and steps to the next one (wrapping round) every `interval`
// seconds of game time.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace ph {
class Sprite;
class UiImage;
}  // namespace ph

class RotateAndFlyImage : public ph::Component {
public:
    std::vector<std::shared_ptr<ph::Sprite>> sprites;
    float interval = 0.1f;
    int index = 0;
    // Game seconds the present picture has shown.
    float rotateTime = 0;

protected:
    void Start() override;
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    void ShowPicture();
};
