// kvsampletextures FOLDER: writes the sample game's texture packs into
// FOLDER/data/.
#include <cstdio>
#include <string>

#include "tools/SampleTextures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvsampletextures FOLDER\n");
        return 2;
    }
    std::string error;
    if (!kvtools::WriteSampleTextures(argv[1], error)) {
        std::fprintf(stderr, "kvsampletextures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
