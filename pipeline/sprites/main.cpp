// pairheap-atlas: packs rasterised UI pictures into atlas pages and indices.
//
//   pairheap-atlas --out <dir> [--borders <file>] [--sheet <file>] [--page <base>]
//                  <atlas>/<name>=<png> ...
//
// Writes "<base>_<n>.png" (base "UiAtlas") and "<atlas>.atlas" into <dir>;
// --borders gives nine-slice borders as JSON ({ "ui/panel": [l, b, r, t] }),
// --sheet writes a contact sheet of every picture. A bad picture, name or
// border fails the run (exit 1) with the reason.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/CryptoTypes.h"
#include "engine/resources/FileBytes.h"
#include "pipeline/sprites/AtlasPacker.h"

namespace {

// A wrong command line ends with exit code 2, so a script can tell it from a failed run, which
// Failed ends with 1.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "pairheap-atlas: %s\n"
                 "usage: pairheap-atlas --out <dir> [--borders <file>] [--sheet <file>]\n"
                 "                      [--page <base>] <atlas>/<name>=<png> ...\n",
                 why);
    return 2;
}

int Failed(const std::string& why) {
    std::fprintf(stderr, "pairheap-atlas: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using ph::pipeline::AtlasPacker;
    std::string out, bordersFile, sheetFile, pageBase = "UiAtlas";
    std::vector<std::pair<std::string, std::string>> pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            if (i + 1 >= argc) return Usage("every option takes a value");
            // The value is taken as it stands, even if it starts with "--", and an option given
            // twice keeps the last value.
            const std::string value = argv[++i];
            if (arg == "--out") {
                out = value;
            } else if (arg == "--borders") {
                bordersFile = value;
            } else if (arg == "--sheet") {
                sheetFile = value;
            } else if (arg == "--page") {
                pageBase = value;
            } else {
                return Usage(("unknown option " + std::string(arg)).c_str());
            }
            continue;
        }
        // The first '=' splits name from path, so the path may hold more of them.
        const auto eq = arg.find('=');
        if (eq == std::string_view::npos) return Usage("pictures are given as <name>=<png>");
        pictures.emplace_back(std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)));
    }
    // Checked before any file is read or written.
    if (out.empty()) return Usage("--out is needed");
    if (pictures.empty()) return Usage("no pictures given");

    std::map<std::string, std::array<int, 4>> borders;
    if (!bordersFile.empty()) {
        ph::Result<ph::Bytes> bytes = ph::FileBytes::Read(bordersFile);
        if (!bytes) return Failed(bytes.Error());
        // Borders are keyed by the full name, such as "ui/panel", the same text that stands before
        // the '='.
        auto read = AtlasPacker::ReadBorders(ph::AsText(*bytes));
        if (!read) return Failed(read.Error());
        borders = std::move(read).Value();
    }

    std::vector<ph::pipeline::PackInput> inputs;
    for (const auto& [name, file] : pictures) {
        ph::Result<ph::Image> image = ph::Image::Load(file);
        if (!image) return Failed(name + ": " + image.Error());
        ph::pipeline::PackInput in{name, std::move(image).Value(), {0, 0, 0, 0}};
        if (auto it = borders.find(name); it != borders.end()) {
            in.border = it->second;
            // Used borders are taken out, so what is left after the loop belongs to no picture,
            // and a misspelt name is reported instead of ignored. A picture given twice finds none
            // the second time, but Pack refuses it anyway.
            borders.erase(it);
        }
        inputs.push_back(std::move(in));
    }
    if (!borders.empty())
        return Failed("borders given for '" + borders.begin()->first + "', which is no picture");

    // The sheet comes before Pack, which takes `inputs` away, so it is there to look at even when
    // packing fails.
    if (!sheetFile.empty()) {
        if (auto written = AtlasPacker::ContactSheet(inputs).WritePng(sheetFile); !written)
            return Failed(written.Error());
    }
    // Read now, as `inputs` is moved from on the next line.
    const std::size_t count = inputs.size();
    auto packed = AtlasPacker::Pack(std::move(inputs));
    if (!packed) return Failed(packed.Error());
    // Write clears old atlas files in `out`, so it runs only once every picture has loaded and
    // packed; a bad one leaves the last atlas in place.
    if (auto written = AtlasPacker::Write(*packed, out, pageBase); !written)
        return Failed(written.Error());
    std::printf("pairheap-atlas: %zu pictures on %zu page(s)\n", count, packed->pages.size());
    return 0;
}
