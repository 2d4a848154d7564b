// kvsamplesounds FOLDER: writes the sample game's sound packs, sound lists and music into
// FOLDER/data/.
#include <cstdio>
#include <string>

#include "tools/SampleSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvsamplesounds FOLDER\n");
        return 2;
    }
    std::string error;
    if (!kvtools::WriteSampleSounds(argv[1], error)) {
        std::fprintf(stderr, "kvsamplesounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
