// HostLanguageCodes: the device's language and country codes as the host
// reports them, upper-cased ("ZH", "TW"), and where the game reads them.
//
// On the phone the host bridge answers these (its Language and Country
// calls). Until that bridge is wired, the desktop locale stands in: the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty, read as
// "language[_COUNTRY][.encoding][@modifier]" ("ja_JP.UTF-8" gives JA, JP).
// The bridge replaces the stand-in with HostLanguageCodes::SetSource; tests
// do the same to pick a language.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct HostLanguageCodes {
    std::string Language;  // upper-cased language code, "EN"; may be empty
    std::string Country;   // upper-cased country code, "US"; may be empty

    using Source = std::function<HostLanguageCodes()>;

    // The codes as the current source reports them, read anew on each call.
    static HostLanguageCodes Current();
    // Makes `source` answer Current(); an empty source goes back to the
    // desktop locale.
    static void SetSource(Source source);

    // The stand-in source: the desktop locale from the environment.
    static HostLanguageCodes FromDesktopLocale();
    // The codes of one locale text: "pt_BR.UTF-8" gives PT, BR; a script
    // part is skipped, so "zh_Hant_TW" gives ZH, TW; "C" gives C and no country.
    static HostLanguageCodes FromLocaleText(std::string_view locale);
};
