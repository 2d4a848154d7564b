// kvbuildgame CONTENT_DIR GAME_DIR: builds the game folder from the sample game's sources,
// redoing only what changed since the last build. kvbuildgame --kinds lists the content kinds.
#include <cstdio>
#include <string>

#include "tools/GameBuild.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--kinds") {
        for (const auto& b : kvtools::RegisteredBuilders()) std::printf("%-10s %s\n", b.kind, b.summary);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvbuildgame CONTENT_DIR GAME_DIR | --kinds\n");
        return 2;
    }
    const kvtools::BuildResult result = kvtools::BuildGameFolder(argv[1], argv[2], kvtools::RunningToolStamp());
    for (const auto& step : result.log) std::printf("built %s\n", step.c_str());
    for (const auto& error : result.errors) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf("kvbuildgame: %d built, %d up to date, %d old files removed%s\n", result.built, result.kept,
                result.removed, result.Ok() ? "" : ", with errors");
    return result.Ok() ? 0 : 1;
}
