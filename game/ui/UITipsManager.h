// UITipsManager: shows short tips ("not enough coins"), each a new copy of
// the tip template placed in the UI tree, so tips overlap and each goes by
// itself. The message is a localisation key when the template has a
// localised text.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "game/util/SingletonComponent.h"

class Tips;

class UITipsManager : public SingletonComponent<UITipsManager> {
public:
    static constexpr const char* ClassName = "UITipsManager";
    // The node name of the tip template in the UI tree.
    static constexpr const char* TemplateName = "Tips";

    // The template, placed in the UI tree and inactive. The engine copies
    // authored trees from their description, so the template is authored as
    // the manager's "template" field (a node description) and made under the
    // node of "tipsParent" when the manager wakes. Without a description no
    // tip can be shown.
    Tips* tips = nullptr;

    // One tip with the message `str`, placed above the earlier ones. Without
    // a template it logs an error and shows nothing.
    void Show(const std::string& str);

    void Init() override;

    ~UITipsManager() override;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    std::unique_ptr<ph::Prefab> template_;
    ph::Node* tipsParent_ = nullptr;
};
