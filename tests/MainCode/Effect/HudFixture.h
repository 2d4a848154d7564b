// The battle display's tests: a scratch game folder with the display's texture packs, its
// sound lists and the status meshes, the tables loaded (empty, so records are set by hand),
// the drawing device on the recording device and the sound mixed by hand; a member whose
// values the tests set.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "FakeMember.h"
#include "platform/sound_testing.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"
#include "tools/MeshWriter.h"
#include "tools/PseWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"
#include "tools/TableWriter.h"

namespace kvtest {

class HudTest : public ::testing::Test {
protected:
    // Sound values that tell the sounds apart in the mix.
    static constexpr std::int16_t kTurnValue = 1200, kMoveValue = 2400;

    void SetUp() override {
        oldTextures_ = TTexture8::GetFolder();
        oldTables_ = GetTableFolder();
        oldMeshes_ = TMesh8::GetMeshPath();
        oldPse_ = TDSound8::GetInstance()->GetPseFolder();
        TTexture8::SetFolder(dir / "");
        TMesh8::SetMeshPath(dir / "");
        SetTableFaultSink([](const std::string&) {});
        SetTableFolder(dir / "");
        LoadGameTables();
        WriteTextures();
        WriteSounds();
        WriteMeshes();
        TDSound8::GetInstance()->SetPseFolder(dir / "");
        TDSound8::GetInstance()->Init(nullptr);
        TDSound8::GetInstance()->CreateCache(dir / "se.tbl", "se.pse/", 0, -10000, 0);
        atlas = std::make_unique<TGlyphAtlas>("sprite.ptx/word");
    }
    void TearDown() override {
        atlas.reset();
        TDSound8::GetInstance()->Release();
        TDSound8::GetInstance()->SetPseFolder(oldPse_);
        FreeGameTables();
        SetTableFaultSink(nullptr);
        SetTableFolder(oldTables_);
        TMesh8::SetMeshPath(oldMeshes_);
        TTexture8::SetFolder(oldTextures_);
        TSprite8::SetBlendMode(1);
    }

    static kvtools::PtxItem Picture(const char* name, std::uint32_t width, std::uint32_t height) {
        const auto image = kvtools::GenerateImage(width, height, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
        return {name, kvtools::MakePtxEntry(image, 1)};
    }
    void WriteTextures() {
        WriteBytes(dir / "sprite.ptx",
                   kvtools::BuildPtx({Picture("word", 128, 128), Picture("guage09", 256, 160), Picture("bar00", 256, 16),
                                      Picture("ring01_c", 256, 256), Picture("ring_cursor00", 32, 32),
                                      Picture("ring_cursor01", 24, 24), Picture("guage06", 256, 64)}));
        WriteBytes(dir / "itm_icon.ptx", kvtools::BuildPtx({Picture("itm01_icon", 24, 24), Picture("itm02_icon", 20, 20)}));
        WriteBytes(dir / "face.ptx", kvtools::BuildPtx({Picture("orlo", 64, 64)}));
        WriteBytes(dir / "itemicon.ptx", kvtools::BuildPtx({Picture("potion", 32, 32)}));
        WriteBytes(dir / "skl_icon.ptx", kvtools::BuildPtx({Picture("act00_skl", 16, 16)}));
    }
    void WriteSounds() {
        std::vector<kvtools::PseSound> pack;
        kvtools::TableWriter list;
        list.Column("id", 0).Column("name", 1);
        for (auto [id, value] : {std::pair{607u, kTurnValue}, {601u, kMoveValue}}) {
            kvtools::PseSound s;
            s.name = "s" + std::to_string(id);
            s.samples = kvtools::Pcm16Bytes({value, value});
            pack.push_back(s);
            list.U32(id).String(s.name).EndRecord();
            kvtools::TableWriter set;
            set.Column("id", 0);
            set.Row(id);
            std::filesystem::create_directories(dir / "subset");
            ASSERT_TRUE(set.Write(dir / (id == 607 ? "subset/itemring_se.tbl" : "subset/skillgauge_se.tbl")));
        }
        WriteBytes(dir / "se.pse", kvtools::BuildPse(pack));
        ASSERT_TRUE(list.Write(dir / "se.tbl"));
    }
    void WriteMeshes() {
        std::filesystem::create_directories(dir / "effect");
        for (const char* name : {"poison", "sickness", "confusion", "fear", "slow", "silence", "boost"})
            WriteBytes(dir / (std::string("effect/icon_status_") + name + ".msh"),
                       kvtools::BuildMesh(kvtools::MakeBox(name, 1, 1, 1)));
    }
    // The first sample mixed over the next tick of sound (0 when silent).
    std::int16_t Mixed() {
        const auto mixed = hand.Advance(1);
        return mixed.empty() ? 0 : mixed[0];
    }

    platform::SoundByHand hand;
    TempDir dir;
    TestDevice device;
    std::unique_ptr<TGlyphAtlas> atlas;

private:
    std::string oldTextures_, oldTables_, oldMeshes_, oldPse_;
};

// The cell of a sprite by its top-left texture coordinates (column, row of the 8 by 8 grid).
inline std::pair<int, int> CellOf(const TSprite8& sprite) {
    const TSpriteVertex8* v = sprite.GetVertices();
    return {static_cast<int>(v[0].u * 8 + 0.5f), static_cast<int>(v[0].v * 8 + 0.5f)};
}

// The character a sprite copied from the atlas shows, '?' when it is no cell of it.
inline char CharOf(const TSprite8& sprite) {
    if (!sprite.GetTexture().GetTexture()) return '?';
    const auto [c, r] = CellOf(sprite);
    return TGlyphAtlas::CellCharacter(r * 8 + c);
}

}  // namespace kvtest
