/*
 * Steps an image through a list of sprites on game time. ReadFields fills the list, Start picks
 * the first picture at random, and Update moves index on and has ShowPicture put that sprite on
 * the UiImage of the same node.
 */
#include "game/util/widgets/RotateAndFlyImage.h"

#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiImage.h"
#include "game/util/Dbg.h"

void RotateAndFlyImage::Start() {
    // The result is used directly as an index, so the upper bound must be exclusive.
    index = ph::Random::Range(0, static_cast<int>(sprites.size()));
    ShowPicture();
}

void RotateAndFlyImage::Update() {
    rotateTime += ph::Time::DeltaTime();
    if (rotateTime > interval) {
        ++index;
        if (index >= static_cast<int>(sprites.size())) index = 0;
        ShowPicture();
        // Time beyond the interval is dropped, and a frame steps at most once: with an interval of
        // 0.1 and frames of 0.04 seconds, each picture shows for 0.12.
        rotateTime = 0;
    }
}

void RotateAndFlyImage::ShowPicture() {
    if (sprites.empty()) return;
    if (ph::UiImage* image = GetComponent<ph::UiImage>())
        image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

ph::Result<void> RotateAndFlyImage::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("interval", interval); !r) return r;
    if (!fields.Has("sprites")) return {};
    std::vector<std::string> paths;
    if (auto r = fields.Read("sprites", paths); !r) return r;
    sprites.clear();
    for (const std::string& path : paths) {
        // A picture that is missing is left out of the flip-book.
        if (std::shared_ptr<ph::Sprite> sprite = ph::UiAssets::FindSprite(path))
            sprites.push_back(std::move(sprite));
        else
            Dbg::LogErrorFormat("RotateAndFlyImage: no sprite '{0}'", path);
    }
    return {};
}
