/*
 * Keeps node descriptions as templates and makes a fresh burst from one on request. ReadFields
 * parses the authored list without building any nodes, Awake turns it into inactive template
 * groups through AddGroup, and ExplodeOutAndFly instantiates the chosen description again for its
 * burst. The index a caller passes is a position in groups, so the templates must have been added
 * first. The group made for a burst ends itself; this component keeps no pointer to it.
 */
#include "game/util/widgets/ExplodeOutAndFlyEffect.h"

#include <string>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "game/util/Dbg.h"
#include "game/util/widgets/ExplodeOutAndFlyGroup.h"
#include "game/util/widgets/WidgetFields.h"

ExplodeOutAndFlyEffect::ExplodeOutAndFlyEffect() {
    SetReceivesUpdates(false);
}

ph::Result<void> ExplodeOutAndFlyEffect::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("groupsParent", groupsParent_); !r) return r;
    const nlohmann::json& json = fields.Json();
    const auto it = json.find("groups");
    if (it == json.end()) return {};
    if (!it->is_array()) return ph::Fail("field 'groups': a list of node descriptions is expected");
    authored_.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        ph::Result<std::shared_ptr<const ph::Prefab>> parsed =
            WidgetFields::ParseTemplate((*it)[i], "ExplodeOutAndFlyGroup");
        if (!parsed)
            return ph::Fail("field 'groups' entry " + std::to_string(i) + ": " + parsed.Error());
        authored_.push_back(std::move(parsed).Value());
    }
    return {};
}

void ExplodeOutAndFlyEffect::Awake() {
    std::vector<std::shared_ptr<const ph::Prefab>> authored = std::move(authored_);
    authored_.clear();
    // A description that AddGroup turns down takes no index: if the second of three fails, the
    // third becomes group 1.
    for (auto& description : authored) AddGroup(std::move(description), groupsParent_);
}

ExplodeOutAndFlyGroup* ExplodeOutAndFlyEffect::AddGroup(
    std::shared_ptr<const ph::Prefab> description, ph::Node* parent) {
    if (!description) return nullptr;
    ph::Result<ph::Node*> made = description->Instantiate(parent ? parent : GetNode());
    if (!made) {
        Dbg::LogError(made.Error());
        return nullptr;
    }
    (*made)->SetActive(false);
    ExplodeOutAndFlyGroup* group = (*made)->GetComponent<ExplodeOutAndFlyGroup>();
    if (!group) {
        Dbg::LogError("ExplodeOutAndFlyEffect: a group template has no ExplodeOutAndFlyGroup");
        return nullptr;
    }
    // Both lists grow together and only on success, so groups[i] was made from descriptions_[i].
    // ExplodeOutAndFly relies on that pairing.
    groups.push_back(group);
    descriptions_.push_back(std::move(description));
    return group;
}

ExplodeOutAndFlyGroup* ExplodeOutAndFlyEffect::ExplodeOutAndFly(int index, int count,
                                                                ph::Node* trFrom, ph::Node* trTo,
                                                                std::function<void()> onFlyTo,
                                                                std::function<void()> onFlyEnded) {
    if (index < 0 || index >= static_cast<int>(groups.size())) {
        Dbg::LogErrorFormat("ExplodeOutAndFlyEffect: no group {0} (there are {1})", index,
                            groups.size());
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    ph::Result<ph::Node*> made = descriptions_[at]->Instantiate(groups[at]->GetNode()->Parent());
    if (!made) {
        Dbg::LogError(made.Error());
        return nullptr;
    }
    ExplodeOutAndFlyGroup* copy = (*made)->GetComponent<ExplodeOutAndFlyGroup>();
    if (!copy) return nullptr;
    // Placed before the burst starts, because the objects are spawned as children of the copy and
    // set out from where it stands.
    if (trFrom) (*made)->SetPosition(trFrom->Position());
    // With a count of 0 or less, onFlyEnded has run and the copy has been given up for destruction
    // by the time this returns.
    copy->ExplodeOut(count, trTo, std::move(onFlyTo), std::move(onFlyEnded));
    return copy;
}
