/*
 * Runs the bag through one visit as a chain of callbacks. MoveIn flies the body in by a tween
 * whose end calls OnMoveInEnded, which starts the hover and triggers the shake. The shake's
 * animation events then come in by name through HandleMessage and lead to the drop callback or to
 * a wobble. MoveOut reverses this and ends in OnMoveOutEnded, which hides the node and reports
 * back. Both flights share moveTween_, so each kills what it holds before starting its own.
 */
#include "game/core/Bag.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/core/path/PathMove.h"
#include "game/util/Dbg.h"

namespace {

// The wobble of the body at each shake: a quick squash and back.
constexpr ph::Vec3 PulseScale{1.08f, 0.9f, 1.08f};
constexpr float PulseHalf = 0.08f;

}  // namespace

// The number is padded to two digits, so 3 gives "BagMove03". The buffer has room for the 7
// letters, 8 digits and the closing zero; snprintf would cut off a longer name.
std::string Bag::HoverPathName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "BagMove%02d", n);
    return name;
}

void Bag::MoveIn(std::function<void()> onDropDown, std::function<void()> onOutEnded) {
    // The callbacks are stored before the check for a body, so the new pair replaces the old one
    // even when nothing can fly.
    onBagDropDown = std::move(onDropDown);
    onMoveOutEnded = std::move(onOutEnded);
    GetNode()->SetActive(true);
    if (!trBagContent) {
        Dbg::LogError("Bag: no body (trBagContent) to fly in");
        return;
    }
    // The hover carries the body; every fly-in starts it from the bag's origin.
    if (pathMove && pathMove->GetNode() != trBagContent) {
        pathMove->Stop();
        pathMove->GetNode()->SetLocalPosition({0, 0, 0});
    }
    // A fly-out may still be running, and two tweens must not move the same body at once.
    moveTween_.Kill();
    trBagContent->SetPosition(inPos);
    moveTween_ = ph::Tweens::Move(*trBagContent, {0, 0, 0}, MoveDuration).OnComplete([this] {
        OnMoveInEnded();
    });
}

void Bag::OnMoveInEnded() {
    const int n = ph::Random::Range(1, HoverPathCount + 1);
    if (pathMove) {
        // Without a target node the world origin serves as the end point, so the bag hovers all
        // the same.
        const ph::Vec3 target = trTarget ? trTarget->Position() : ph::Vec3{0, 0, 0};
        pathMove->Move(nullptr, target, HoverPathName(n), HoverSpeed, 0, false, true);
    }
    Shake();
}

void Bag::Shake() {
    if (bagAni) bagAni->SetTrigger("shake");
}

void Bag::OnDropDown() {
    if (onBagDropDown) onBagDropDown();
}

void Bag::MoveOut() {
    if (bagAni) bagAni->SetTrigger("normal");
    if (pathMove) pathMove->Stop();
    if (!trBagContent) {
        // With no body there is no tween to wait for, so the end step runs at once and the caller
        // still gets its onMoveOutEnded.
        OnMoveOutEnded();
        return;
    }
    moveTween_.Kill();
    moveTween_ = ph::Tweens::Move(*trBagContent, outPos, MoveDuration).OnComplete([this] {
        OnMoveOutEnded();
    });
}

void Bag::OnMoveOutEnded() {
    if (bagAni) bagAni->SetTrigger("normal");
    GetNode()->SetActive(false);
    if (trBagContent) trBagContent->SetLocalPosition({0, 0, 0});
    // Called last, so the callback finds the bag already hidden and the body back at its local
    // origin.
    if (onMoveOutEnded) onMoveOutEnded();
}

void Bag::Pulse() {
    if (!trBagContent || trBagContent->ChildCount() == 0) return;
    // The model, not the body: the body's place belongs to the fly tweens.
    ph::Node* model = trBagContent->Child(0);
    // A pulse may arrive while the one before is still running. Killing that one and resetting the
    // scale to 1 makes each wobble start from the same shape; SetTarget below ties the sequence to
    // the model so that this Kill can find it.
    ph::Tweens::Kill(model);
    model->SetLocalScale({1, 1, 1});
    ph::Tweens::NewSequence()
        .Append(ph::Tweens::Scale(*model, PulseScale, PulseHalf))
        .Append(ph::Tweens::Scale(*model, ph::Vec3{1, 1, 1}, PulseHalf))
        .SetTarget(model);
}

bool Bag::HandleMessage(std::string_view method, std::string_view arg) {
    (void)arg;
    if (method == "OnDropDown") {
        OnDropDown();
        return true;
    }
    if (method == "OnShakePulse") {
        Pulse();
        return true;
    }
    return false;
}

ph::Result<void> Bag::ReadFields(const ph::PrefabFields& fields) {
    if (fields.Has("dropPoints")) {
        const nlohmann::json& list = fields.Json()["dropPoints"];
        if (!list.is_array())
            return ph::Fail("field 'dropPoints': expected a list of node references");
        // Stops at the first bad entry and names it by its index from 0: a fault in the second
        // entry is reported as 'dropPoints[1]'. List order is kept in dropPoints.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "field 'dropPoints[" + std::to_string(i) + "]': ";
            const nlohmann::json& entry = list[i];
            if (!entry.is_object() || !entry.contains("node") || !entry["node"].is_string())
                return ph::Fail(where + "expected { \"node\": \"path\" }");
            const std::string path = entry["node"].get<std::string>();
            ph::Node* point = GetNode()->Find(path);
            if (!point) return ph::Fail(where + "no node '" + path + "' below the bag");
            dropPoints.push_back(point);
        }
    }
    if (auto r = fields.ReadComponent("bagAni", bagAni); !r) return r;
    if (auto r = fields.Read("trBagContent", trBagContent); !r) return r;
    if (auto r = fields.Read("trTarget", trTarget); !r) return r;
    return fields.ReadComponent("pathMove", pathMove);
}
