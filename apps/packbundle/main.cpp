// packbundle: packs a folder into an asset bundle file for the game's data
// folder ("ui", "windows", "materials").
//
//   packbundle <folder> <out-file>
//
// Every file below the folder becomes one entry, named by its path below the
// folder without extension ("Popups/RateWindow"), its kind taken from its
// extension. The same folder always gives the same bytes. The output file is
// replaced only once the new bundle is complete and has been read back.
#include <cstdio>
#include <string>

#include "engine/resources/resources.h"

namespace {
int Usage() {
    std::fputs("usage: packbundle <folder> <out-file>\n", stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string folder = argv[1];
    const std::string out = argv[2];
    if (folder.empty() || out.empty() || folder.starts_with("-") || out.starts_with("-"))
        return Usage();

    ph::BundleWriter writer;
    if (auto added = writer.AddFolder(folder); !added) {
        std::fprintf(stderr, "packbundle: %s\n", added.Error().c_str());
        return 1;
    }
    // Reading the bundle back before writing it catches a fault of the writer
    // here rather than on a player's device.
    ph::Bytes bytes = writer.Finish();
    if (auto check = ph::AssetBundle::LoadFromBytes(bytes, out); !check) {
        std::fprintf(stderr, "packbundle: the packed bundle does not read back: %s\n",
                     check.Error().c_str());
        return 1;
    }
    if (auto written = ph::FileBytes::Write(out, bytes); !written) {
        std::fprintf(stderr, "packbundle: %s\n", written.Error().c_str());
        return 1;
    }
    std::printf("packbundle: %zu entries, %zu bytes -> %s\n", writer.EntryCount(), bytes.size(),
                out.c_str());
    return 0;
}
