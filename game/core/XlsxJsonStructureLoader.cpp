/*
 * Finds a design table's text resource from its type name and returns the deciphered JSON for the
 * template Load to parse. ResourceName must repeat the derivation the resources were named with,
 * or the lookup misses.
 */
#include "game/core/XlsxJsonStructureLoader.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Error.h"
#include "engine/resources/TextAsset.h"
#include "game/util/Utils.h"
#include "game/util/resources/ResourceManager.h"

std::string XlsxJsonStructureLoader::ResourceName(std::string_view fileName) {
    std::optional<std::string> name =
        CoreUtils::Utils::AESEncrypt(std::string(fileName) + std::string(fileName));
    // Without a cipher text the name is empty, which leaves just the "Jsons\" prefix.
    std::string derived = name.value_or(std::string());
    std::replace(derived.begin(), derived.end(), '/', 'a');
    return "Jsons\\" + derived;
}

std::string XlsxJsonStructureLoader::Source(const std::string& resourceName,
                                            std::string_view fileName) {
    // The enciphered name is unreadable, so messages carry the plain table name beside it.
    return resourceName + " (table " + std::string(fileName) + ")";
}

std::string XlsxJsonStructureLoader::LoadText(const std::string& resourceName,
                                              const std::string& source) {
    const std::shared_ptr<ph::TextAsset> asset =
        ResourceManager::LoadResource<ph::TextAsset>(resourceName, false, false);
    if (!asset) throw ph::Error(resourceName + ": was not found");
    std::optional<std::string> plain;
    try {
        plain = CoreUtils::Utils::AESDecrypt(std::string(asset->Text()));
    } catch (const ph::Error& e) {
        // Rethrown only to put the table in front of the cipher's own message.
        throw ph::Error(source + ": cannot be deciphered (" + e.what() + ")");
    }
    if (!plain) throw ph::Error(source + ": is empty");
    return std::move(*plain);
}
