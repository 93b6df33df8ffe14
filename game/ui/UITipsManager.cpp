/*
 * Turns an authored node description into tips on screen. ReadFields parses it into a prefab, Init
 * makes one inactive instance from it, and Show makes a new instance beside that one for each
 * message. They must run in that order, since Show needs both the prefab and the instance.
 */
#include "game/ui/UITipsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"
#include "game/ui/Tips.h"
#include "game/util/Dbg.h"

UITipsManager::~UITipsManager() = default;

ph::Result<void> UITipsManager::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("tipsParent", tipsParent_); !r) return r;
    const nlohmann::json& json = fields.Json();
    // A missing template is accepted here and only reported when Show is called.
    if (auto it = json.find("template"); it != json.end()) {
        if (!it->is_object()) return ph::Fail("field 'template': a node description is expected");
        // The parser takes the text of a whole prefab, so the bare node is wrapped with a name and
        // root.
        nlohmann::json prefab = {{"name", TemplateName}, {"root", *it}};
        ph::Result<ph::Prefab> parsed = ph::Prefab::Parse(prefab.dump(), TemplateName);
        if (!parsed) return ph::Fail("field 'template': " + parsed.Error());
        template_ = std::make_unique<ph::Prefab>(std::move(parsed).Value());
    }
    return {};
}

void UITipsManager::Init() {
    SingletonComponent<UITipsManager>::Init();
    // Keeps a second Init from making another template.
    if (tips) return;
    if (template_) {
        ph::Result<ph::Node*> made =
            template_->Instantiate(tipsParent_ ? tipsParent_ : CachedNode());
        if (!made) {
            Dbg::LogError(made.Error());
            return;
        }
        (*made)->SetActive(false);
        tips = (*made)->GetComponent<Tips>();
        if (!tips) Dbg::LogError("UITipsManager: the tip template has no Tips on its root");
    }
}

void UITipsManager::Show(const std::string& str) {
    if (!tips || !template_) {
        Dbg::LogError("UITipsManager: no tip template to show " + str);
        return;
    }
    // Last under the template's own parent: above the tips shown before.
    ph::Result<ph::Node*> copy = template_->Instantiate(tips->CachedNode()->Parent());
    if (!copy) {
        Dbg::LogError(copy.Error());
        return;
    }
    // A copy whose root has no Tips gets no message.
    if (Tips* tip = (*copy)->GetComponent<Tips>()) tip->Init(str);
}
