// The battle display made from the sample game's own files: every picture it names is in the
// packs, the faces of both heroes, the sound sets and the status meshes load.
#include <gtest/gtest.h>

#include "FakeMember.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/Effect/TStatusIcons.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"

namespace {

// Points the texture, mesh and table folders at the sample game's data folders, loads the tables,
// and puts the previous folders back after each test.
class SampleHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldTextures_ = TTexture8::GetFolder();
        oldTables_ = GetTableFolder();
        oldMeshes_ = TMesh8::GetMeshPath();
        const std::string& game = kvtest::SampleGameFolder();
        TTexture8::SetFolder(game + "/data/ptx06/");
        TMesh8::SetMeshPath(game + "/data/msh06/");
        SetTableFolder(game + "/data/tbl06/");
        // Loading must follow SetTableFolder, since the tables are read from that folder.
        LoadGameTables();
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse, freeing the tables before their folder is restored.
        FreeGameTables();
        SetTableFolder(oldTables_);
        TMesh8::SetMeshPath(oldMeshes_);
        TTexture8::SetFolder(oldTextures_);
    }

    // A member, so a drawing device exists while textures and meshes load.
    kvtest::TestDevice device;

private:
    std::string oldTextures_, oldTables_, oldMeshes_;
};

TEST_F(SampleHudTest, EveryPictureMeshAndSoundSetOfTheDisplayIsThere) {
    // A missing entry would leave a null texture, and the stream names the entry that failed.
    for (const char* name : {"sprite.ptx/word", "sprite.ptx/guage09", "sprite.ptx/bar00", "sprite.ptx/ring01_c",
                             "sprite.ptx/ring_cursor00", "sprite.ptx/guage06", "sprite.ptx/ring_cursor01",
                             "itm_icon.ptx/itm01_icon"})
        EXPECT_NE(TTexture8::Load(name).GetTexture(), nullptr) << name;
    TGlyphAtlas atlas("sprite.ptx/word");
    EXPECT_EQ(atlas.GetGlyph('A').GetWidth(), 128u);
    TStatusGauge gauge(&atlas);
    for (int member : {0, 1}) {
        kvtest::FakeMember m;
        // Party index 0 with weapon 1001 and index 1 with weapon 1003 stand for the two heroes,
        // and each must find a face texture.
        m.partyIndex = member;
        m.weaponId = member == 0 ? 1001 : 1003;
        gauge.SetCharacter(m);
        EXPECT_NE(gauge.GetFace().GetTexture().GetTexture(), nullptr) << member;
    }
    // Must construct without throwing, given the sample game's mesh folder.
    EXPECT_NO_THROW(TStatusIcons());
    // The list name is appended straight to the folder, which SetUp ends with '/'. Each sample
    // list must hold exactly one id.
    for (const char* list : {"subset/itemring_se.tbl", "subset/skillgauge_se.tbl"})
        EXPECT_EQ(TSoundSet(nullptr, GetTableFolder() + list).GetIds().size(), 1u) << list;
}

}  // namespace
