/*
 * Turns a family and style into a font file path and face index by asking fontconfig for its
 * closest match, then checking that the match really carries those names. The request pattern is
 * filled in and substituted before matching, and the answer is read from a second pattern. Strings
 * read from that pattern are borrowed, so they are copied into the FontFile before it is
 * destroyed. Each failure message starts with the requested family and style.
 */
#include "engine/render/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace ph {

namespace {
// The sizes are compared first because std::equal reads as many bytes from b as a has. The casts
// are needed because std::tolower is undefined for negative values, which bytes above 0x7F become
// where char is signed.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Text(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}
}  // namespace

Result<FontFile> FindSystemFont(std::string_view family, std::string_view style) {
    const std::string where = "font '" + std::string(family) + "' " + std::string(style);
    if (!FcInit()) return Fail(where + ": fontconfig cannot start");
    Pattern pattern(FcPatternCreate());
    if (!pattern) return Fail(where + ": out of memory");
    // fontconfig reads zero-terminated strings, which a string_view does not promise, so both
    // names are copied first.
    const std::string familyText(family), styleText(style);
    FcPatternAddString(pattern.get(), FC_FAMILY, Text(familyText));
    // An empty style puts no constraint on the match, and styleMatches below starts out true for
    // it.
    if (!styleText.empty()) FcPatternAddString(pattern.get(), FC_STYLE, Text(styleText));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) return Fail(where + ": fontconfig finds no font at all");

    // These pointers will point into match, which owns the strings: they must not be freed or
    // outlive it.
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedStyle = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return Fail(where + ": the match has no file");
    // The result is ignored on purpose: without an index in the match, the initial 0 stands for
    // the first face.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily);
    FcPatternGetString(match.get(), FC_STYLE, 0, &matchedStyle);

    FontFile found;
    found.path = reinterpret_cast<const char*>(file);
    found.faceIndex = index;
    found.family = matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : "";
    found.style = matchedStyle ? reinterpret_cast<const char*>(matchedStyle) : "";
    // fontconfig always offers something; a stand-in family would draw
    // boxes for the glyphs the game needs, so it counts as missing. A face
    // lists several family names (one per language): any may match.
    bool familyMatches = false;
    // The loop stops at the first index past the last name. It reuses matchedFamily, which is fine
    // because found.family already holds a copy of the first name.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &matchedFamily) == FcResultMatch;
         ++i)
        if (SameName(reinterpret_cast<const char*>(matchedFamily), family)) familyMatches = true;
    bool styleMatches = style.empty();
    for (int i = 0; FcPatternGetString(match.get(), FC_STYLE, i, &matchedStyle) == FcResultMatch;
         ++i)
        if (SameName(reinterpret_cast<const char*>(matchedStyle), style)) styleMatches = true;
    if (!familyMatches || !styleMatches)
        return Fail(where + " is not installed (fontconfig offers '" + found.family + "' " +
                    found.style + ")");
    return found;
}

}  // namespace ph
