// kvsampletables FOLDER: writes the sample game's tables into FOLDER/data/tbl06/.
#include <cstdio>
#include <string>

#include "tools/SampleTables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvsampletables FOLDER\n");
        return 2;
    }
    std::string error;
    if (!kvtools::WriteSampleTables(argv[1], error)) {
        std::fprintf(stderr, "kvsampletables: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
