// The ordinary build's stand-in for the fuzzer: runs a target over its seeds and over every
// file below the folders or files named on the command line (the kept findings), so CTest
// replays them under the sanitizers of the ordinary build. "-kv_seeds=FOLDER" writes the seeds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
    kvfuzz::Start();
    // As the fuzzer: "-kv_seeds=FOLDER" writes the seeds there and ends.
    if (argc == 2 && std::string(argv[1]).rfind("-kv_seeds=", 0) == 0) {
        const auto seeds = kvfuzz::Seeds();
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(std::string(argv[1] + 10) + "/seed" + std::to_string(i), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
        }
        return 0;
    }
    std::size_t runs = 0;
    for (const auto& seed : kvfuzz::Seeds()) {
        kvfuzz::Run(seed.data(), seed.size());
        kvfuzz::AfterRun();
        ++runs;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path().string());
        } else if (std::filesystem::exists(p)) {
            files.push_back(p.string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        kvfuzz::Run(bytes.data(), bytes.size());
        kvfuzz::AfterRun();
        ++runs;
    }
    std::printf("%zu inputs replayed\n", runs);
    return 0;
}
