// The sample game built from content/ into a scratch game folder, once per benchmark run.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "tools/GameBuild.h"
#include "tools/GameFiles.h"

namespace kvbench {

inline const std::string& SampleGameFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/kv_bench_game_XXXXXX";
        const std::string dir = mkdtemp(pattern);
        std::string error;
        kvtools::WriteGameFiles(dir, error);
        const kvtools::BuildResult built =
            kvtools::BuildGameFolder(std::string(KV_SOURCE_DIR) + "/content", dir, "bench");
        for (const std::string& e : built.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return dir;
    }();
    return folder;
}

}  // namespace kvbench
