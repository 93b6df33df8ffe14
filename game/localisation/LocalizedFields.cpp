/*
 * Supplies the helpers ReadList relies on: one turns an entry's language into the enum, the other
 * finds the node that references start from.
 */
#include "game/localisation/LocalizedFields.h"

#include "engine/core/Node.h"

namespace LocalizedFields {

ph::Result<Language> ReadLanguage(const nlohmann::json& entry) {
    const auto it = entry.find("language");
    if (it == entry.end()) return ph::Fail("no \"language\"");
    if (it->is_string()) {
        Language language{};
        if (ParseLanguage(it->get<std::string>(), language)) return language;
        return ph::Fail("\"language\": no language named '" + it->get<std::string>() + "'");
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        // The range is checked before the cast, so no number outside 1 to 17 becomes a Language. A
        // value written 13.0 is not an integer in JSON terms and fails below.
        if (value >= 1 && value <= 17) return static_cast<Language>(value);
        return ph::Fail("\"language\": " + std::to_string(value) + " is no language (1 to 17)");
    }
    return ph::Fail("\"language\": a language name or number is expected");
}

ph::Node& PrefabRoot(ph::Node& node) {
    ph::Node* root = &node;
    while (root->Parent()) root = root->Parent();
    return *root;
}

}  // namespace LocalizedFields
