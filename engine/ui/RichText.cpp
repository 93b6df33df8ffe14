/*
 * Splits markup into runs of text with an optional size and colour, in three passes. Tokenise cuts
 * the input into well-formed tags and literal text, Match marks the tags that have a partner, and
 * Parse walks the result with one stack for sizes and one for colours. Tags that were not marked
 * are put out as the text they were written as. Strip joins the runs of Parse, so both agree on
 * what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderTypes.h"

namespace ph {

namespace {
enum class TagKind { Size, Color, Bold, Italic };

struct Token {
    // A view into the caller's string, which must outlive the tokens.
    std::string_view source;  // the token's text as written
    bool tag = false;         // a well-formed tag (else literal text)
    bool closing = false;
    TagKind kind = TagKind::Size;
    float size = 0;
    Color color;
    bool markup = false;  // a tag matched with its partner
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float f = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value must be used up, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", which the finite check rejects; the range is above 0 and up to 10000.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 10000)
        return std::nullopt;
    return f;
}

// Reads "<...>" at the start of `s` as a tag; false when it is none.
bool ReadTag(std::string_view body, Token& t) {
    std::string_view name = body, value;
    bool hasValue = false;
    if (const auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        hasValue = true;
    }
    if (!name.empty() && name.front() == '/') {
        t.closing = true;
        name.remove_prefix(1);
        // A closing tag takes no value, so "</size=5>" stays text.
        if (hasValue) return false;
    }
    const std::string n = Lower(name);
    if (n == "size") {
        t.kind = TagKind::Size;
        if (t.closing) return true;
        if (!hasValue) return false;
        const auto s = ParseSize(value);
        if (!s) return false;
        t.size = *s;
        return true;
    }
    if (n == "color" || n == "colour") {
        t.kind = TagKind::Color;
        if (t.closing) return true;
        if (!hasValue) return false;
        const auto c = RichText::ParseColor(Unquote(value));
        if (!c) return false;
        t.color = *c;
        return true;
    }
    if (n == "b" || n == "i") {
        t.kind = n == "b" ? TagKind::Bold : TagKind::Italic;
        return !hasValue;
    }
    return false;
}

std::vector<Token> Tokenise(std::string_view s) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    // Puts out the text gathered since the last accepted tag; an empty stretch adds no token.
    auto flushLiteral = [&](std::size_t end) {
        if (end <= literalStart) return;
        Token literal;
        literal.source = s.substr(literalStart, end - literalStart);
        tokens.push_back(literal);
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        const std::size_t close = s.find('>', i + 1);
        // With no '>' left, no later '<' can start a tag either, so the rest is literal.
        if (close == std::string_view::npos) break;
        const std::string_view body = s.substr(i + 1, close - i - 1);
        // In "a < b <i>" the first '<' reaches the '>' of the tag and has another '<' inside;
        // going on lets the second one be read as the tag. The length limit bounds what is tried
        // as a tag.
        if (body.find('<') != std::string_view::npos || body.size() > 64) continue;
        Token t;
        // A refused tag leaves literalStart alone, so its characters stay part of the surrounding
        // literal.
        if (!ReadTag(body, t)) continue;
        flushLiteral(i);
        t.source = s.substr(i, close - i + 1);
        t.tag = true;
        tokens.push_back(t);
        i = close;
        literalStart = close + 1;
    }
    flushLiteral(s.size());
    return tokens;
}

// Pairs opening and closing tags; what is left unpaired stays literal.
void Match(std::vector<Token>& tokens) {
    // Holds indices of opening tags still waiting. A closing tag pairs only with the innermost
    // one: in "<b><i>x</b>" the </b> meets <i> on top, so nothing pairs and all three tags stay
    // text.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.tag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].markup = true;
            t.markup = true;
            open.pop_back();
        }
    }
}

struct Named {
    const char* name;
    std::uint32_t rgb;
};
constexpr Named Names[] = {
    {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
    {"blue", 0x0000ff},    {"yellow", 0xffff00}, {"cyan", 0x00ffff},   {"aqua", 0x00ffff},
    {"magenta", 0xff00ff}, {"grey", 0x808080},   {"gray", 0x808080},   {"orange", 0xffa500},
    {"purple", 0x800080},  {"brown", 0xa52a2a},  {"lime", 0x00ff00},   {"navy", 0x000080},
    {"olive", 0x808000},   {"teal", 0x008080},   {"silver", 0xc0c0c0}, {"maroon", 0x800000},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        v.remove_prefix(1);
        std::uint32_t digits[8] = {};
        if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const int h = Hex(v[i]);
            if (h < 0) return std::nullopt;
            digits[i] = static_cast<std::uint32_t>(h);
        }
        auto channel = [&](std::size_t i) -> float {
            // Short forms repeat each digit: 8 becomes 8 * 17 = 136, the same as 88 in the long
            // form, and f becomes 255.
            if (v.size() <= 4) return static_cast<float>(digits[i] * 17) / 255.0f;
            return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        };
        const bool alpha = v.size() == 4 || v.size() == 8;
        return Color{channel(0), channel(1), channel(2), alpha ? channel(3) : 1.0f};
    }
    const std::string n = Lower(v);
    for (const Named& c : Names)
        if (n == c.name) return ColorFromHex(c.rgb);
    return std::nullopt;
}

std::vector<RichTextRun> RichText::Parse(std::string_view markup) {
    std::vector<Token> tokens = Tokenise(markup);
    Match(tokens);
    std::vector<RichTextRun> runs;
    std::vector<float> sizes;
    std::vector<Color> colors;
    // Adds text with the innermost open size and colour, each chosen on its own, so a colour
    // inside a size keeps that size.
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        std::optional<float> size;
        std::optional<Color> color;
        if (!sizes.empty()) size = sizes.back();
        if (!colors.empty()) color = colors.back();
        // Equal neighbours are joined: "a<b>b</b>c" gives one run "abc", because bold changes
        // neither size nor colour.
        if (!runs.empty() && runs.back().size == size && runs.back().color == color) {
            runs.back().text += text;
            return;
        }
        runs.push_back({std::string(text), size, color});
    };
    for (const Token& t : tokens) {
        if (!t.markup) {
            append(t.source);
            continue;
        }
        // Matched bold and italic tags fall through both branches and so vanish from the output.
        if (t.kind == TagKind::Size) {
            // Match pairs tags in strict nesting, so each closing tag here has its own entry on
            // top of the stack and pop_back never meets an empty one.
            if (t.closing)
                sizes.pop_back();
            else
                sizes.push_back(t.size);
        } else if (t.kind == TagKind::Color) {
            if (t.closing)
                colors.pop_back();
            else
                colors.push_back(t.color);
        }
    }
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const RichTextRun& r : Parse(markup)) out += r.text;
    return out;
}

}  // namespace ph
