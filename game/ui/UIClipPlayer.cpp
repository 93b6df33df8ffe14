/*
 * Plays simple tween clips, read from prefab JSON, in step with the node's animator. ReadFields
 * validates the clips; Sample then looks up the clip named by the animator's current state and
 * poses the nodes for its normalized time. The first sampled clip makes ResolveTargets record the
 * rest pose of every node the clips move, and ApplyPart works from that pose, so repeated samples
 * do not add up. The moved flag on a target tells a later clip which nodes to put back.
 */
#include "game/ui/UIClipPlayer.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Dbg.h"

namespace {

struct EaseName {
    std::string_view name;
    ph::Ease ease;
};
// The names accepted for "ease", matched exactly and with case. The array size is written out, so
// a new curve needs the count raised with it.
constexpr std::array<EaseName, 8> EaseNames{{{"Linear", ph::Ease::Linear},
                                             {"InQuad", ph::Ease::InQuad},
                                             {"OutQuad", ph::Ease::OutQuad},
                                             {"InOutQuad", ph::Ease::InOutQuad},
                                             {"OutCubic", ph::Ease::OutCubic},
                                             {"InBack", ph::Ease::InBack},
                                             {"OutBack", ph::Ease::OutBack},
                                             {"OutSine", ph::Ease::OutSine}}};

// Also reads the two points of an "offset", where the numbers are x and y.
ph::Result<ph::Vec2> ReadPair(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return ph::Fail(where + ": two numbers [from, to] are expected");
    return ph::Vec2{value[0].get<float>(), value[1].get<float>()};
}

ph::Result<ph::Ease> ReadEase(const nlohmann::json& value, const std::string& where) {
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    auto found = std::find_if(EaseNames.begin(), EaseNames.end(),
                              [&](const EaseName& e) { return e.name == name; });
    if (found == EaseNames.end()) return ph::Fail(where + ".ease: unknown curve '" + name + "'");
    return found->ease;
}

// Reads one part of a clip. An unknown member is an error rather than ignored, so a misspelt name
// cannot silently drop a track; `where` leads each message to the exact entry.
ph::Result<UIClipPlayer::Part> ReadPart(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object() || !entry.contains("node") || !entry["node"].is_string())
        return ph::Fail(where + ": a part with a \"node\" path is expected");
    UIClipPlayer::Part part;
    for (const auto& [key, value] : entry.items()) {
        if (key == "node") {
            part.node = value.get<std::string>();
        } else if (key == "from" || key == "to") {
            if (!value.is_number()) return ph::Fail(where + "." + key + ": a number is expected");
            (key == "from" ? part.from : part.to) = value.get<float>();
        } else if (key == "scale" || key == "alpha" || key == "rotation") {
            ph::Result<ph::Vec2> pair = ReadPair(value, where + "." + key);
            if (!pair) return ph::Fail(pair.Error());
            (key == "scale" ? part.scale : key == "alpha" ? part.alpha : part.rotation) = *pair;
        } else if (key == "offset") {
            if (!value.is_array() || value.size() != 2)
                return ph::Fail(where + ".offset: two points [[x, y], [x, y]] are expected");
            ph::Result<ph::Vec2> a = ReadPair(value[0], where + ".offset[0]");
            if (!a) return ph::Fail(a.Error());
            ph::Result<ph::Vec2> b = ReadPair(value[1], where + ".offset[1]");
            if (!b) return ph::Fail(b.Error());
            part.offset = std::make_pair(*a, *b);
        } else if (key == "ease") {
            ph::Result<ph::Ease> ease = ReadEase(value, where);
            if (!ease) return ph::Fail(ease.Error());
            part.ease = *ease;
        } else {
            return ph::Fail(where + ": unknown member '" + key + "'");
        }
    }
    // Checked after the loop because "from" and "to" may come in either order or be left at their
    // defaults. The strict from < to keeps ApplyPart from dividing by zero.
    if (!(part.from >= 0 && part.from < part.to && part.to <= 1))
        return ph::Fail(where + ": 0 <= from < to <= 1 is expected");
    return part;
}

}  // namespace

ph::Result<void> UIClipPlayer::ReadFields(const ph::PrefabFields& fields) {
    const nlohmann::json& json = fields.Json();
    auto list = json.find("clips");
    // Without the field the present clips stay as they are.
    if (list == json.end()) return {};
    if (!list->is_array()) return ph::Fail("field 'clips': a list of clips is expected");
    clips.clear();
    // Targets belong to the old clips' paths, so they go with them, and clearing resolved_ makes
    // the next sample record them anew.
    targets_.clear();
    resolved_ = false;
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
                ph::Result<ph::Ease> ease = ReadEase(value, where);
                if (!ease) return ph::Fail(ease.Error());
                clip.ease = *ease;
            } else if (key == "parts") {
                if (!value.is_array()) return ph::Fail(where + ".parts: a list is expected");
                for (std::size_t k = 0; k < value.size(); ++k) {
                    ph::Result<Part> part =
                        ReadPart(value[k], where + ".parts[" + std::to_string(k) + "]");
                    if (!part) return ph::Fail(part.Error());
                    // Worked out before the part joins the list, or it would find itself. Parts on
                    // nodes A, B, A get true, true, false; list order decides, not start time.
                    part->firstOnNode =
                        std::none_of(clip.parts.begin(), clip.parts.end(),
                                     [&](const Part& p) { return p.node == part->node; });
                    clip.parts.push_back(std::move(part).Value());
                }
            } else {
                return ph::Fail(where + ": unknown member '" + key + "'");
            }
        }
        clips.push_back(std::move(clip));
    }
    return {};
}

// With duplicate names the first clip in the list wins.
const UIClipPlayer::Clip* UIClipPlayer::FindClip(std::string_view name) const {
    for (const Clip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Goes from the animator's state to that state's clip name and then to the clip. If any link is
// missing it returns without touching a node.
void UIClipPlayer::Sample() {
    const ph::Animator* animator = CachedAnimator();
    if (!animator || !animator->Controller()) return;
    const auto& controller = *animator->Controller();
    const int state = controller.FindState(animator->CurrentStateName());
    if (state < 0) return;
    const Clip* clip = FindClip(controller.States()[static_cast<std::size_t>(state)].clip);
    if (!clip) return;
    // Must run before anything below moves a node, since it records the rest pose.
    ResolveTargets();
    // Parts the last clip moved and this one does not go back to rest.
    for (Target& target : targets_) {
        if (!target.moved || !target.node) continue;
        // Nodes the new clip also moves are skipped here, as ApplyPart poses them from rest
        // anyway.
        if (std::any_of(clip->parts.begin(), clip->parts.end(),
                        [&](const Part& p) { return p.node == target.path; }))
            continue;
        target.node->SetLocalScale(target.scale);
        target.node->SetLocalEulerAngles(target.euler);
        if (auto* rect = target.node->GetComponent<ph::RectTransform>())
            rect->SetAnchoredPosition(target.position);
        if (auto* group = target.node->GetComponent<ph::CanvasGroup>())
            group->SetAlpha(target.alpha);
        // Rest is written once per move; after that the node is left alone until a part moves it
        // again.
        target.moved = false;
    }
    const float normalized = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
    // The first part on a node applies even before its start, holding its "from" values. Later
    // parts wait their turn: with linear alpha 0 to 1 over 0-0.3 and then 1 to 0 over 0.7-1,
    // applying the second at time 0.1 would write 1 over the first part's 0.33.
    for (const Part& part : clip->parts)
        if (normalized >= part.from || part.firstOnNode) ApplyPart(part, normalized);
    const float t = ph::EaseValue(clip->ease, std::clamp(animator->NormalizedTime(), 0.0f, 1.0f));
    if (clip->scale) {
        // The clip's own scale is absolute and replaces the node's: [0.8, 1] at t = 0.5 sets 0.9
        // on x and y, whatever the authored scale was.
        const float s = clip->scale->x + (clip->scale->y - clip->scale->x) * t;
        CachedNode()->SetLocalScale({s, s, 1});
    }
    if (clip->alpha)
        if (auto* group = Cached<ph::CanvasGroup>())
            group->SetAlpha(clip->alpha->x + (clip->alpha->y - clip->alpha->x) * t);
}

void UIClipPlayer::ResolveTargets() {
    // Resolving again in mid-animation would take a moved pose for the rest pose.
    if (resolved_) return;
    resolved_ = true;
    for (const Clip& clip : clips)
        for (const Part& part : clip.parts) {
            // Clips and parts that share a path share one target, and so one rest pose.
            if (FindTarget(part.node)) continue;
            Target target;
            target.path = part.node;
            target.node = CachedNode()->Find(part.node);
            if (!target.node) {
                Dbg::LogError("UIClipPlayer '" + CachedNode()->Name() + "': clip '" + clip.name +
                              "' moves '" + part.node + "', which is missing");
            } else {
                target.scale = target.node->LocalScale();
                target.euler = target.node->LocalEulerAngles();
                if (auto* rect = target.node->GetComponent<ph::RectTransform>())
                    target.position = rect->AnchoredPosition();
                if (auto* group = target.node->GetComponent<ph::CanvasGroup>())
                    target.alpha = group->Alpha();
            }
            // A missing node is stored too, with a null pointer, so its error is logged once and
            // not on every sample.
            targets_.push_back(std::move(target));
        }
}

// The pointer is into targets_, so it holds only until that vector grows or is cleared.
UIClipPlayer::Target* UIClipPlayer::FindTarget(std::string_view path) {
    for (Target& target : targets_)
        if (target.path == path) return &target;
    return nullptr;
}

// Poses one node from its rest values. Scale multiplies rest, rotation is added to the z angle and
// offset to the position, while alpha replaces the old value.
void UIClipPlayer::ApplyPart(const Part& part, float normalizedTime) {
    Target* target = FindTarget(part.node);
    if (!target || !target->node) return;
    // Rescales clip time to the part's own span: from 0.2 to 0.6 at time 0.3 gives 0.25, so a
    // linear scale of [0, 1] on a rest scale of 2 sets 0.5. The clamp holds the start value before
    // the span and the end value after it.
    const float local =
        std::clamp((normalizedTime - part.from) / (part.to - part.from), 0.0f, 1.0f);
    const float t = ph::EaseValue(part.ease, local);
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    if (part.scale) {
        const float s = lerp(part.scale->x, part.scale->y);
        target->node->SetLocalScale({target->scale.x * s, target->scale.y * s, target->scale.z});
    }
    if (part.rotation)
        target->node->SetLocalEulerAngles(
            {target->euler.x, target->euler.y,
             target->euler.z + lerp(part.rotation->x, part.rotation->y)});
    if (part.offset)
        if (auto* rect = target->node->GetComponent<ph::RectTransform>())
            rect->SetAnchoredPosition(target->position +
                                      ph::Vec2{lerp(part.offset->first.x, part.offset->second.x),
                                               lerp(part.offset->first.y, part.offset->second.y)});
    if (part.alpha)
        if (auto* group = target->node->GetComponent<ph::CanvasGroup>())
            group->SetAlpha(lerp(part.alpha->x, part.alpha->y));
    target->moved = true;
}
