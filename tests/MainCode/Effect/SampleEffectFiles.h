// The sample game's effect files (meshes, frame files and "effect.ptx"), built once per test
// program from their sources in content/, and copied where a test's loaders look for them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"
#include "tools/GameBuild.h"

namespace kvtest {

// A game folder holding the effect files alone.
inline const std::string& SampleEffectGame() {
    static TempDir content, game;
    static const bool built = [] {
        namespace fs = std::filesystem;
        const std::string source = SampleContentFolder();
        fs::create_directories(content / "models");
        fs::create_directories(content / "textures");
        fs::copy(source + "/models/effect", content / "models/effect", fs::copy_options::recursive);
        fs::copy(source + "/frames", content / "frames", fs::copy_options::recursive);
        fs::copy_file(source + "/textures/effect.jsonl", content / "textures/effect.jsonl");
        const auto result = kvtools::BuildGameFolder(content.Path(), game.Path(), "tests");
        for (const auto& e : result.errors) ADD_FAILURE() << e;
        return result.Ok();
    }();
    (void)built;
    return game.Path();
}

// Copies the effect meshes and frame files into folder/effect/ and the sprites into
// folder/effect.ptx, for a test whose mesh, frame and texture folders are all folder.
inline void CopySampleEffects(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string game = SampleEffectGame();
    const auto overwrite = fs::copy_options::overwrite_existing | fs::copy_options::recursive;
    fs::create_directories(folder + "/effect");
    fs::copy(game + "/data/msh06/effect", folder + "/effect", overwrite);
    fs::copy(game + "/data/frm06/effect", folder + "/effect", overwrite);
    fs::copy(game + "/data/ptx06/effect.ptx", folder + "/effect.ptx", overwrite);
}

}  // namespace kvtest
