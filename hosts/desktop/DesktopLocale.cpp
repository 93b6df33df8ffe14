/*
 * Brings a locale text into one underscore form; Resolve picks the source and FromText cleans it.
 */
#include "hosts/desktop/DesktopLocale.h"

#include <cstdlib>

std::string DesktopLocale::FromText(std::string_view text) {
    // Without a "." or "@" the search gives npos, and substr keeps the whole text.
    std::string locale(text.substr(0, text.find_first_of(".@")));
    for (char& c : locale)
        if (c == '-') c = '_';
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    return locale;
}

std::string DesktopLocale::Resolve(std::string_view configured) {
    if (!configured.empty()) return FromText(configured);
    const char* lang = std::getenv("LANG");
    return FromText(lang ? lang : "");
}
