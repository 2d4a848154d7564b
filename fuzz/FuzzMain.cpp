// libFuzzer's entry points for a target. "-kv_seeds=FOLDER" writes the target's seeds into
// FOLDER (one file each) and ends: scripts/fuzz.sh makes the starting corpus so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"

namespace {

void WriteSeeds(const std::string& folder) {
    const auto seeds = kvfuzz::Seeds();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = folder + "/seed" + std::to_string(i);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kvfuzz::Start();
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, "-kv_seeds=", 10) == 0) {
            WriteSeeds(arg + 10);
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Run(data, size);
    kvfuzz::AfterRun();
    return 0;
}
