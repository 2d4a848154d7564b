/*
 * Checks that WriteSampleEffects fills a temporary folder with every effect mesh and frame file
 * the name lists give, plus the effect texture pack, and that it fails with an error when given a
 * file.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tools/SampleEffects.h"

namespace {

TEST(SampleEffects, AGameFolderGetsEveryEffectFileInTheLoadersFolders) {
    kvtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(kvtools::WriteSampleEffects(dir.Path(), error)) << error;
    for (const std::string& mesh : kvtools::SampleEffectMeshNames())
        EXPECT_TRUE(kvtest::FileExists(dir / ("data/msh06/effect/" + mesh))) << mesh;
    for (const std::string& frame : kvtools::SampleEffectFrameNames())
        EXPECT_TRUE(kvtest::FileExists(dir / ("data/frm06/effect/" + frame))) << frame;
    EXPECT_TRUE(kvtest::FileExists(dir / "data/ptx06/effect.ptx"));
    EXPECT_EQ(kvtools::SampleEffectTextureNames().size(), 14u);
    // The pack written above is an ordinary file, so writing beneath it must fail and leave a
    // message in error.
    EXPECT_FALSE(kvtools::WriteSampleEffects(dir / "data/ptx06/effect.ptx", error)) << "a file is no folder";
    EXPECT_FALSE(error.empty());
}

}  // namespace
