/*
 * Tests the weapon and accessory tables: a weapon table of twelve kinds plus one record whose mesh
 * is never written is put in a scratch folder and loaded, then usability per character, icon
 * texture names, the copied instances and their element colours, and missing meshes are checked.
 * The fixture points the mesh path at the folder and clears it on teardown, and globals is
 * declared first so it outlives the folder and the device.
 */
#include "MainCode/Data/TWeponTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "MainCode/Data/TAccessoryTable.h"
#include "TableFixtures.h"
#include "pro_common/code/TCommon/my_error.h"
#include "support/TestDevice.h"
#include "tools/MeshWriter.h"
#include "tools/PtxWriter.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/ShapeGenerators.h"
#include "support/GameGlobals.h"

namespace {

TWeponRecord Wepon(std::int32_t id, std::int32_t kind, std::int32_t element, const std::string& mesh = "blade") {
    // Kind k gets attack 30 + k and reach 0.5·k; kind 3 gives attack 33 and reach 1.5.
    return {id, "w", kind, 30 + kind, 0.5f * kind, element, {}, mesh};
}

class WeponTableTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        std::vector<TWeponRecord> records;
        // Ids 1100–1111 carry kinds 0–11 and elements kind % 7, so kinds 7–11 reuse elements 0–4.
        for (int kind = 0; kind < 12; ++kind) records.push_back(Wepon(1100 + kind, kind, kind % 7));
        // Id 1200 names mesh "missing", which is never written.
        records.push_back(Wepon(1200, 0, 0, "missing"));
        kvtest::WriteTable(dir / "wepon.tbl", records);
        LoadWeponTable(dir / "wepon.tbl");
        mkdir((dir / "wepon").c_str(), 0755);
        kvtest::WriteBytes(dir / "wepon/blade.msh", kvtools::BuildMesh(kvtools::MakeBox("blade", 0.1f, 1.0f, 0.1f)));
        // The trailing slash is needed because mesh names are appended to this path.
        TMesh8::SetMeshPath(dir.Path() + "/");
    }
    void TearDown() override { TMesh8::SetMeshPath(""); }
    kvtest::TempDir dir;
    kvtest::TestDevice device;
};

TEST_F(WeponTableTest, HeroAndHeroineUseTheirOwnKindsAndShareThreeOthers) {
    // Kinds 0–2 are shared; 5–8 and 10 belong to character 0 only, and 3, 4, 9 and 11 to character
    // 1 only; character 2 uses none.
    const bool hero[12] = {true, true, true, false, false, true, true, true, true, false, true, false};
    const bool heroine[12] = {true, true, true, true, true, false, false, false, false, true, false, true};
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_EQ(IsWeponUsableBy(0, 1100 + kind), hero[kind]) << kind;
        EXPECT_EQ(IsWeponUsableBy(1, 1100 + kind), heroine[kind]) << kind;
        EXPECT_FALSE(IsWeponUsableBy(2, 1100 + kind)) << kind;
    }
}

TEST_F(WeponTableTest, IconNameCarriesTheKindPlusTwo) {
    // The icon number is kind + 2, two digits: 1107 is kind 7, so itm09.
    EXPECT_EQ(MakeItemIconTextureName(1100), "itm_icon.ptx/itm02_icon");
    EXPECT_EQ(MakeItemIconTextureName(1107), "itm_icon.ptx/itm09_icon");
    EXPECT_EQ(MakeItemIconTextureName(1111), "itm_icon.ptx/itm13_icon");
    // The icon sprite is built on that texture from the texture folder.
    const auto image = kvtools::GenerateImage(4, 4, [](std::uint32_t, std::uint32_t) { return 0xFF00FF00u; });
    // The texture file holds only the itm09 entry, so the icon built for 1107 must find its
    // texture there.
    kvtools::WriteFileBytes(dir / "itm_icon.ptx", kvtools::BuildPtx({{"itm09_icon", kvtools::MakePtxEntry(image, 0)}}));
    TTexture8::SetFolder(dir.Path() + "/");
    const auto icon = MakeItemIconName(1107);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetTexture().GetName(), "itm_icon.ptx/itm09_icon");
    EXPECT_NE(icon->GetTexture().GetTexture(), nullptr);
    TTexture8::SetFolder("");
}

TEST_F(WeponTableTest, InstanceCopiesTheRecordWithTheColourOfItsElementAndItsMesh) {
    struct Case {
        std::int32_t id;
        std::array<float, 3> colour;
    };
    // Ids 1100–1106 have elements 0–6, so this covers one colour per element.
    const Case cases[] = {{1100, {0.3f, 0.5f, 0.5f}},  {1101, {1.0f, 0.4f, 0.2f}},  {1102, {0.3f, 0.3f, 1.0f}},
                          {1103, {0.0f, 0.5f, 0.25f}}, {1104, {0.5f, 0.25f, 0.25f}}, {1105, {0.8f, 0.8f, 0.5f}},
                          {1106, {0.25f, 0.0f, 0.5f}}};
    for (const Case& c : cases) {
        const auto w = CopyWepon(c.id);
        ASSERT_TRUE(w);
        // A count of 1 means the returned instance is its only holder.
        EXPECT_EQ(w.UseCount(), 1);
        EXPECT_EQ(w->colour, c.colour) << c.id;
        EXPECT_EQ(w->id, c.id);
        EXPECT_EQ(w->kind, c.id - 1100);
        EXPECT_EQ(w->element, (c.id - 1100) % 7);
        EXPECT_EQ(w->attack, 30 + c.id - 1100);
        EXPECT_FLOAT_EQ(w->reach, 0.5f * (c.id - 1100));
        EXPECT_EQ(w->mesh.GetName(), "blade");
    }
}

TEST_F(WeponTableTest, AMissingMeshThrows) {
    EXPECT_THROW(CopyWepon(1200), my_error);
    // An id the table lacks names the mesh "wepon/.msh", which does not exist either.
    EXPECT_THROW(CopyWepon(1999), my_error);
}

TEST(AccessoryTable, CopyAccessoryHoldsTheDefences) {
    kvtest::GameGlobals globals;

    kvtest::TempDir dir;
    kvtest::WriteTable(dir / "accessory.tbl",
                       std::vector<TAccessoryRecord>{{2005, "a", 0, 12, 5, {0, 0.25f, 0, 0, 0, 0.5f}, {}, ""}});
    LoadAccessoryTable(dir / "accessory.tbl");
    const auto a = CopyAccessory(2005);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.UseCount(), 1);
    EXPECT_EQ(a->id, 2005);
    EXPECT_EQ(a->physicalDefence, 12);
    EXPECT_EQ(a->magicDefence, 5);
    EXPECT_EQ(a->elementDefences, (std::array<float, 6>{0, 0.25f, 0, 0, 0, 0.5f}));
    // An absent id yields the default record's zeros.
    const auto none = CopyAccessory(2999);
    EXPECT_EQ(none->physicalDefence, 0);
}

}  // namespace
