/*
 * Turns the command line into an AppOptions and prints the help, both from one table. Parse looks
 * each argument up in Options, lets its Kind decide whether a value is taken and how it is
 * checked, and then stores it through a chain of name comparisons. A new option therefore needs a
 * table row, a field and a branch in that chain; with the row alone it would be accepted and do
 * nothing. The first failure ends the parse, and nothing is kept between calls.
 */
#include "apps/pairheap/AppOptions.h"

#include <charconv>
#include <sstream>
#include <string>

namespace {

// A Flag takes no value and the other kinds take exactly one. Count is a whole number of 0 or
// more, Text must not be empty, and Size is a width and height joined by an 'x'.
enum class Kind { Flag, Count, Text, Size };

// valueName appears in the help and in the message for a missing value, and stays empty for flags.
struct OptionSpec {
    const char* name;
    Kind kind;
    const char* valueName;
    const char* help;
};

// Usage prints the rows in this order.
constexpr OptionSpec Options[] = {
    {"--help", Kind::Flag, "", "show this help and exit"},
    {"--version", Kind::Flag, "", "print the version and exit"},
    {"--headless", Kind::Flag, "",
     "run without a window at a fixed 1/60 s step, as fast as possible"},
    {"--frames", Kind::Count, "N", "run N frames, then quit"},
    {"--level", Kind::Count, "N", "start level N at once (from the home state)"},
    {"--levels", Kind::Count, "K", "play K levels in a row (each pass starts the next)"},
    {"--autoplay", Kind::Flag, "", "let the player bot play"},
    {"--seed", Kind::Count, "S", "fix the random generator with seed S"},
    {"--plain", Kind::Flag, "", "no sign-in; the account plays in plain mode"},
    {"--window", Kind::Text, "NAME", "show the window NAME alone offscreen (with --screenshot)"},
    {"--lang", Kind::Text, "CODE", "locale of the window preview (ja_JP, ru_RU, ...)"},
    {"--report", Kind::Text, "FILE", "write a run report (JSON) to FILE"},
    {"--offscreen", Kind::Flag, "", "render into an offscreen surface instead of a window"},
    {"--screenshot", Kind::Text, "FILE", "save the last frame as a PNG to FILE"},
    {"--settings", Kind::Text, "FILE", "use this settings file"},
    {"--demo-drop", Kind::Count, "N", "drop N random items into the tray and watch them settle"},
    {"--size", Kind::Size, "WxH",
     "screen size in pixels of the window or offscreen frame (1080x2400)"},
};

// "-1" parses but fails the last test, while "5x", "+5" and "" fail before it. A number too large
// for long is refused as well, not cut down.
bool ParseCount(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// The largest side a screen size may have; far above any phone or monitor,
// small enough for every graphics driver's surface limit.
constexpr long MaxScreenSide = 8192;

// "1080x2400": two whole numbers of 1 to MaxScreenSide joined by an 'x'.
bool ParseSize(const std::string& text, ScreenSize& out) {
    // Splits at the first 'x' only: "1080x2400" splits at index 4, and "10x20x30" fails because
    // "20x30" is not a number. With nothing before or after the 'x', the empty part fails in
    // ParseCount.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long width = 0;
    long height = 0;
    if (!ParseCount(text.substr(0, x), width) || !ParseCount(text.substr(x + 1), height))
        return false;
    // The limits are checked while the sides are still long, so the casts to int below can't
    // overflow. out is written only on success.
    if (width < 1 || height < 1 || width > MaxScreenSide || height > MaxScreenSide) return false;
    out = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

}  // namespace

// Accepts both "--frames 10" and "--frames=10". When an option is repeated, the last value counts.
ph::Result<AppOptions> AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Cut at the first '=', so a value may contain more of them: "--report=a=b.json" gives the
        // name "--report" and the value "a=b.json".
        if (auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Only the full name matches; abbreviations are unknown options.
        const OptionSpec* known = nullptr;
        for (const OptionSpec& s : Options)
            if (name == s.name) known = &s;
        if (!known) return ph::Fail("unknown option '" + name + "' (see --help)");

        if (known->kind == Kind::Flag) {
            // Tests inlineValue and not the value itself, so that "--headless=" with nothing after
            // it is refused too.
            if (inlineValue) return ph::Fail("option '" + name + "' takes no value");
        } else if (!inlineValue) {
            if (i + 1 >= args.size())
                return ph::Fail("option '" + name + "' needs a value " + known->valueName);
            // Moving i on uses the argument up, so the loop doesn't read the value as an option
            // next.
            value = args[++i];
        }

        // Stays 0 for the other kinds. The kind is tested first in each check below, so a value is
        // only parsed in the form its option asks for.
        long count = 0;
        if (known->kind == Kind::Count && !ParseCount(value, count))
            return ph::Fail("option '" + name + "': '" + value +
                            "' is not a whole number of 0 or more");
        // Catches "--report=" and an empty argument after the name, both of which got past the
        // missing-value check above.
        if (known->kind == Kind::Text && value.empty())
            return ph::Fail("option '" + name + "' needs a value");
        ScreenSize size;
        if (known->kind == Kind::Size && !ParseSize(value, size))
            return ph::Fail("option '" + name + "': '" + value +
                            "' is not a size WIDTHxHEIGHT in pixels (1 to " +
                            std::to_string(MaxScreenSide) + " each)");

        if (name == "--help")
            o.help = true;
        else if (name == "--version")
            o.version = true;
        else if (name == "--headless")
            o.headless = true;
        else if (name == "--frames")
            o.frames = count;
        else if (name == "--level") {
            // ParseCount lets 0 through because it makes sense for other options, such as --seed,
            // so the lower bound of 1 is set here.
            if (count < 1) return ph::Fail("option '--level': levels start at 1");
            o.level = static_cast<int>(count);
        } else if (name == "--levels") {
            if (count < 1) return ph::Fail("option '--levels': play at least 1 level");
            o.levels = static_cast<int>(count);
        } else if (name == "--seed") {
            // 0xffffffff is the largest 32-bit value. Without the check, the cast would turn
            // 4294967296 into seed 0 with no message.
            if (count > 0xffffffffL)
                return ph::Fail("option '--seed': '" + value + "' is too large");
            o.seed = static_cast<std::uint32_t>(count);
        } else if (name == "--plain")
            o.plain = true;
        else if (name == "--window")
            o.window = value;
        else if (name == "--lang")
            o.lang = value;
        else if (name == "--autoplay")
            o.autoplay = true;
        else if (name == "--report")
            o.report = value;
        else if (name == "--offscreen")
            o.offscreen = true;
        else if (name == "--screenshot")
            o.screenshot = value;
        else if (name == "--settings")
            o.settings = value;
        else if (name == "--demo-drop")
            o.demoDrop = static_cast<int>(count);
        else if (name == "--size")
            o.size = size;
    }
    return o;
}

std::string AppOptions::Usage() {
    std::ostringstream out;
    out << "Usage: pairheap [options]\n\nOptions:\n";
    for (const OptionSpec& s : Options) {
        // Flags show their name alone, the rest show the value's name after it, as in "--frames
        // N".
        std::string left =
            std::string(s.name) + (s.kind == Kind::Flag ? "" : std::string(" ") + s.valueName);
        // Pads the left column to 20: "--frames N" has 10 characters and gets 10 spaces. The sizes
        // are unsigned, so the test also keeps 20 - left.size() from wrapping for a longer entry,
        // which gets a single space.
        out << "  " << left << std::string(left.size() < 20 ? 20 - left.size() : 1, ' ') << s.help
            << "\n";
    }
    return out.str();
}
