/*
 * Checks how a frame file is turned into JSON: each test writes a file with BuildFrameFile (or raw
 * bytes), then reads it with DumpFrameFile. The dump must give each node's name and its sixteen
 * matrix values, and list every animation track by kind with its keys. A missing or damaged file
 * must make DumpFrameFile return false, with an error that names the file.
 */
#include "tools/FrameDump.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tools/FrameWriter.h"

namespace {

TEST(FrameDump, PrintsTheTreeWithMatricesAndTracks) {
    kvtools::FrameData root;
    root.name = "Scene";
    // Only element 12 is set, so the dump must show the identity matrix with 2.5 in that one
    // position.
    root.matrix[12] = 2.5f;
    root.children.resize(1);
    root.children[0].name = "腕";
    // Two tracks: kind 2 with keys at times 0 and 30 and three values per key (the key at 30 holds
    // 1, 2, 3), and kind 0 with one key at time 5 and four values, which the dump names rotation.
    root.children[0].animations.push_back({{{2, {0, 30}, {0, 0, 0, 1, 2, 3}}, {0, {5}, {0, 0, 0, 1}}}});
    kvtest::TempDir dir;
    kvtest::WriteBytes(dir / "a.frm", kvtools::BuildFrameFile(root));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpFrameFile(dir / "a.frm", out, error)) << error;
    const std::string& t = out.dump();
    EXPECT_NE(t.find("\"name\":\"Scene\",\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,2.5,0,0,1]"), std::string::npos) << t;
    // The node name is matched as UTF-8 bytes, so the dump must give names in that encoding.
    const std::string armUtf8 = reinterpret_cast<const char*>(u8"\"name\":\"腕\"");
    EXPECT_NE(t.find(armUtf8), std::string::npos) << t;
    EXPECT_NE(t.find("{\"kind\":0,\"type\":\"rotation\",\"keys\":[{\"time\":5,\"value\":[0,0,0,1]}]}"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("{\"time\":30,\"value\":[1,2,3]}"), std::string::npos) << t;
}

TEST(FrameDump, ReportsMissingAndDamagedFiles) {
    kvtest::TempDir dir;
    kvtools::Json out;
    std::string error;
    EXPECT_FALSE(kvtools::DumpFrameFile(dir / "none.frm", out, error));
    EXPECT_NE(error.find("none.frm"), std::string::npos) << error;
    // A file too short for what it is read as, which must be refused and not read past its end.
    kvtest::WriteBytes(dir / "short.frm", {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 'a'});
    EXPECT_FALSE(kvtools::DumpFrameFile(dir / "short.frm", out, error));
    EXPECT_NE(error.find("short.frm"), std::string::npos) << error;
}

}  // namespace
