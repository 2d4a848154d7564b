// kvgamefiles FOLDER: writes "setting.ini" and "input.ini" into a game folder, keeping any
// that are there already.
#include <cstdio>
#include <string>

#include "tools/GameFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvgamefiles FOLDER\n");
        return 2;
    }
    std::string error;
    if (!kvtools::WriteGameFiles(argv[1], error)) {
        std::fprintf(stderr, "kvgamefiles: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
