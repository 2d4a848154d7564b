// kvsampleeffects FOLDER: writes the sample game's effect meshes, frame files and effect.ptx
// into FOLDER/data/msh06/effect/, FOLDER/data/frm06/effect/ and FOLDER/data/ptx06/.
#include <cstdio>
#include <string>

#include "tools/SampleEffects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvsampleeffects FOLDER\n");
        return 2;
    }
    std::string error;
    if (!kvtools::WriteSampleEffects(argv[1], error)) {
        std::fprintf(stderr, "kvsampleeffects: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
