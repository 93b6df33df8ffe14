// soundsynth <recipes-dir> <out-dir>: writes every sound recipe of the folder
// as a 16-bit WAV clip under <out-dir>/resources/Sounds/.
#include <iostream>

#include "pipeline/sounds/SoundBuild.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundsynth <recipes-dir> <out-dir>\n";
        return 2;
    }
    ph::Result<std::vector<std::string>> made = SoundBuild::Run(argv[1], argv[2]);
    if (!made) {
        std::cerr << "soundsynth: " << made.Error() << "\n";
        return 1;
    }
    std::cout << "soundsynth: " << made->size() << " sounds written to "
              << SoundBuild::ClipFile(argv[2], "x").parent_path().string() << "\n";
    return 0;
}
