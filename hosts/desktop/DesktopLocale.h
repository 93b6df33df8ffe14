// DesktopLocale: the device locale the desktop host reports, in the form an
// Android device gives it ("en_US", "zh_CN_#Hans"): the locale set for the
// host, else the desktop's LANG.
#pragma once

#include <string>
#include <string_view>

struct DesktopLocale {
    // The host's locale text: `configured` when it is not empty, else LANG.
    // A POSIX locale text loses its encoding and modifier ("pt_BR.UTF-8"
    // gives pt_BR); a hyphen reads as an underscore ("en-GB" gives en_GB);
    // none at all, "C" or "POSIX" gives en_US.
    static std::string Resolve(std::string_view configured);
    // The same for one locale text.
    static std::string FromText(std::string_view text);
};
