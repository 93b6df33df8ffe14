#include "game/ui/UIClipPlayer.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Easing.h"
#include "engine/ui/CanvasGroup.h"

namespace {

struct EaseName {
    std::string_view name;
    ph::Ease ease;
};
constexpr std::array<EaseName, 8> EaseNames{{{"Linear", ph::Ease::Linear},
                                             {"InQuad", ph::Ease::InQuad},
                                             {"OutQuad", ph::Ease::OutQuad},
                                             {"InOutQuad", ph::Ease::InOutQuad},
                                             {"OutCubic", ph::Ease::OutCubic},
                                             {"InBack", ph::Ease::InBack},
                                             {"OutBack", ph::Ease::OutBack},
                                             {"OutSine", ph::Ease::OutSine}}};

ph::Result<ph::Vec2> ReadPair(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return ph::Fail(where + ": two numbers [from, to] are expected");
    return ph::Vec2{value[0].get<float>(), value[1].get<float>()};
}

}  // namespace

ph::Result<void> UIClipPlayer::ReadFields(const ph::PrefabFields& fields) {
    const nlohmann::json& json = fields.Json();
    auto list = json.find("clips");
    if (list == json.end()) return {};
    if (!list->is_array()) return ph::Fail("field 'clips': a list of clips is expected");
    clips.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "field 'clips'[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            return ph::Fail(where + ": a clip with a \"name\" is expected");
        Clip clip;
        clip.name = entry["name"].get<std::string>();
        for (const auto& [key, value] : entry.items()) {
            if (key == "name") continue;
            if (key == "scale" || key == "alpha") {
                ph::Result<ph::Vec2> pair = ReadPair(value, where + "." + key);
                if (!pair) return ph::Fail(pair.Error());
                (key == "scale" ? clip.scale : clip.alpha) = *pair;
            } else if (key == "ease") {
                const std::string name = value.is_string() ? value.get<std::string>() : "";
                auto found = std::find_if(EaseNames.begin(), EaseNames.end(),
                                          [&](const EaseName& e) { return e.name == name; });
                if (found == EaseNames.end())
                    return ph::Fail(where + ".ease: unknown curve '" + name + "'");
                clip.ease = found->ease;
            } else {
                return ph::Fail(where + ": unknown member '" + key + "'");
            }
        }
        clips.push_back(std::move(clip));
    }
    return {};
}

const UIClipPlayer::Clip* UIClipPlayer::FindClip(std::string_view name) const {
    for (const Clip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void UIClipPlayer::Sample() {
    const ph::Animator* animator = CachedAnimator();
    if (!animator || !animator->Controller()) return;
    const auto& controller = *animator->Controller();
    const int state = controller.FindState(animator->CurrentStateName());
    if (state < 0) return;
    const Clip* clip = FindClip(controller.States()[static_cast<std::size_t>(state)].clip);
    if (!clip) return;
    const float t = ph::EaseValue(clip->ease, std::clamp(animator->NormalizedTime(), 0.0f, 1.0f));
    if (clip->scale) {
        const float s = clip->scale->x + (clip->scale->y - clip->scale->x) * t;
        CachedNode()->SetLocalScale({s, s, 1});
    }
    if (clip->alpha)
        if (auto* group = Cached<ph::CanvasGroup>())
            group->SetAlpha(clip->alpha->x + (clip->alpha->y - clip->alpha->x) * t);
}
