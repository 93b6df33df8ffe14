// pairheap-classmaker: writes the source text of one class.
//
//   pairheap-classmaker DESCRIPTION.json OUTPUT
//
// DESCRIPTION.json describes the class (see ClassDescription.h); OUTPUT is
// replaced by the class text. A description that cannot be read or a file
// that cannot be written is reported with its path and the reason, and the
// command ends with a non-zero status.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tools/classmaker/ClassDescription.h"
#include "game/tools/classmaker/ClassMaker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pairheap-classmaker DESCRIPTION.json OUTPUT\n");
        return 2;
    }
    const std::string description = argv[1];
    const std::string output = argv[2];

    std::ifstream in(description, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pairheap-classmaker: cannot read %s\n", description.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (ph::Result<void> loaded = ClassDescription::Load(text.str(), output); !loaded) {
        std::fprintf(stderr, "pairheap-classmaker: %s: %s\n", description.c_str(),
                     loaded.Error().c_str());
        return 1;
    }
    if (ph::Result<void> written = ClassMaker::Create(); !written) {
        std::fprintf(stderr, "pairheap-classmaker: %s\n", written.Error().c_str());
        return 1;
    }
    return 0;
}
