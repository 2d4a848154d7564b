/*
 * Exercises TRenderPresetManager8 through the recording test device. Starting the device creates
 * twelve presets, keyed by code, and each one is a TDrawQueue8 that owns a recorded state block.
 * Meshes queue each of their materials into the preset that the material names. Sort orders a
 * queue by sort key, then by depth in a direction set by the preset. FlushAll applies each
 * non-empty preset's block in code order, issues its draws and empties it, while a device reset
 * tears the presets down and rebuilds them only once a reset succeeds.
 */
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TDrawQueue8.h"
#include "tools/ShapeGenerators.h"

namespace {

class PresetTest : public kvtest::EngineTest {
protected:
    // GetPreset returns the base preset type, and every listed code is a draw queue, so the
    // downcast holds for codes that IsPresetCode accepts; unknown codes give null.
    TDrawQueue8* Queue(std::uint16_t code) { return static_cast<TDrawQueue8*>(TRenderPresetManager8::GetPreset(code)); }
    // Translation along z only: with the fixture's camera, the queued depth equals z, as the
    // values 5 and -3 in the sort test show.
    D3DXMATRIX At(float z) {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 0, 0, z);
        return m;
    }
    TCamera8 camera;
};

TEST_F(PresetTest, TheDeviceStartsTwelvePresetsEachRecordingDefaultsThenItsSevenStates) {
    EXPECT_EQ(TRenderPresetManager8::GetPresetCount(), 12u);
    // These twelve codes all give presets and the count is twelve, so no other code holds one;
    // 1234 lies between them and must be rejected.
    for (std::uint16_t code : {0, 1100, 1200, 1300, 2000, 2100, 2200, 2300, 3000, 4000, 4100, 5000}) {
        EXPECT_TRUE(TRenderPresetManager8::IsPresetCode(code));
        ASSERT_NE(TRenderPresetManager8::GetPreset(code), nullptr) << code;
        EXPECT_NE(TRenderPresetManager8::GetPreset(code)->GetStateBlock(), TRenderPreset8::kNoBlock) << code;
    }
    EXPECT_EQ(TRenderPresetManager8::GetPreset(1234), nullptr);
    EXPECT_FALSE(TRenderPresetManager8::IsPresetCode(1234));

    // Recording 2300 again shows what goes into its block.
    Recorder()->calls.clear();
    // RecordBlock discards the old block before recording, hence DeleteStateBlock first, and the
    // render states between Begin and End are two builder defaults followed by the seven of preset
    // 2300.
    TRenderPresetManager8::GetPreset(2300)->RecordBlock();
    std::vector<std::string> names;
    std::vector<std::vector<std::uint64_t>> states;
    for (const auto& c : Recorder()->calls) {
        names.push_back(c.name);
        if (c.name == "SetRenderState") states.push_back(c.args);
    }
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "DeleteStateBlock");
    EXPECT_EQ(names[1], "BeginStateBlock");
    EXPECT_EQ(names.back(), "EndStateBlock");
    using S = std::vector<std::uint64_t>;
    EXPECT_EQ(states, (std::vector<S>{{D3DRS_LIGHTING, 0},  // the builder's defaults
                                      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                      {D3DRS_ZENABLE, 1},
                                      {D3DRS_ZWRITEENABLE, 0},
                                      {D3DRS_ALPHABLENDENABLE, 1},
                                      {D3DRS_CULLMODE, D3DCULL_NONE},
                                      {D3DRS_FOGENABLE, 0},
                                      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}));
}

TEST_F(PresetTest, QueuesSortByKeyThenDepthByTheirMode) {
    TMesh8 mesh = MakeMesh(kvtools::MakeBox("b", 1, 1, 1));
    // Two entries with equal keys at z -3 and 5: preset 1200 puts the larger depth first and
    // preset 2000 the smaller.
    for (std::uint16_t code : {1200, 2000}) {
        TDrawQueue8* q = Queue(code);
        q->Enqueue(At(-3), &camera, 0, &mesh);
        q->Enqueue(At(5), &camera, 0, &mesh);
        q->Sort();
        ASSERT_EQ(q->GetQueue().size(), 2u);
        EXPECT_EQ(q->GetQueue()[0].depth, code == 1200 ? 5.0f : -3.0f) << code;
        // Entries point at this stack mesh, so the queue is emptied before the next code or phase
        // reuses it.
        q->Clear();
    }
    // The copy carries its own sort key, so preset 2000 must place key 1 first even though its
    // depth of 100 would otherwise put it after the entry at -100.
    TMesh8 late = mesh;
    late.SetMaterialSortKey(0xFFFE);
    mesh.SetMaterialSortKey(1);
    TDrawQueue8* q = Queue(2000);
    q->Enqueue(At(-100), &camera, 0, &late);
    q->Enqueue(At(100), &camera, 0, &mesh);
    q->Sort();
    EXPECT_EQ(q->GetQueue()[0].mesh, &mesh);
    EXPECT_EQ(q->GetQueue()[0].key, 1);
    q->Clear();
}

TEST_F(PresetTest, FlushDrawsEachNonEmptyPresetOnceInCodeOrderAndEmptiesIt) {
    // Three materials, opaque, half alpha and zero alpha, taken by the faces in turn 0, 1, 2, 0,
    // so no two neighbouring faces share one.
    auto data = kvtools::MakeBox("two", 1, 1, 1);
    data.materials.push_back(kvtools::MakeMaterial("blend", 1, 1, 1, 0.5f));
    data.materials.push_back(kvtools::MakeMaterial("hidden", 1, 1, 1, 0));
    for (std::size_t f = 0; f < data.faceMaterials.size(); ++f) data.faceMaterials[f] = f % 3;
    TMesh8 mesh = MakeMesh(data);
    // The preset follows alpha: opaque goes to 1200 and partial alpha to 2000; the zero-alpha
    // material gets code 0, and the draw count below shows its faces are not drawn.
    ASSERT_EQ(mesh.GetMaterial(0)->GetPresetCode(), 1200);
    ASSERT_EQ(mesh.GetMaterial(1)->GetPresetCode(), 2000);
    ASSERT_EQ(mesh.GetMaterial(2)->GetPresetCode(), 0);

    Recorder()->calls.clear();
    TRenderPresetManager8::FlushAll();
    EXPECT_TRUE(Recorder()->calls.empty());  // nothing queued: no state changes

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // QueueDraw adds one entry per drawable material to that preset's queue instead of drawing.
    mesh.QueueDraw(identity, &camera);
    EXPECT_EQ(Queue(1200)->GetQueue().size(), 1u);
    EXPECT_EQ(Queue(2000)->GetQueue().size(), 1u);
    // Flush must apply 1200's block before 2000's, each once, and draw every run of a material's
    // faces separately.
    TRenderPresetManager8::FlushAll();
    std::vector<std::uint64_t> applied;
    std::size_t draws = 0;
    for (const auto& c : Recorder()->calls) {
        if (c.name == "ApplyStateBlock") applied.push_back(c.args[0]);
        draws += c.name == "DrawIndexedPrimitive";
    }
    EXPECT_EQ(applied, (std::vector<std::uint64_t>{Queue(1200)->GetStateBlock(), Queue(2000)->GetStateBlock()}));
    EXPECT_EQ(draws, 8u);  // faces 0-11 cycle the three materials: 4 runs each, 2 drawn materials
    EXPECT_TRUE(Queue(1200)->GetQueue().empty());
    EXPECT_TRUE(Queue(2000)->GetQueue().empty());
}

TEST_F(PresetTest, AMaterialWithACodeOfNoPresetIsNeverQueued) {
    auto data = kvtools::MakeBox("two", 1, 1, 1);
    data.materials.push_back(kvtools::MakeMaterial("blend", 1, 1, 1, 0.5f));
    for (std::size_t f = 0; f < data.faceMaterials.size(); ++f) data.faceMaterials[f] = f % 2;
    TMesh8 mesh = MakeMesh(data);
    // Material 0's code becomes 1234, which names no preset, so its faces are dropped at queue
    // time rather than drawn by any preset.
    mesh.SetMaterialPreset(1234, 0);
    ASSERT_EQ(mesh.GetMaterial(0)->GetPresetCode(), 1234);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    mesh.QueueDraw(identity, &camera);
    std::size_t queued = 0;
    // Every preset except code 0 is summed; only material 1's entry may be found.
    for (std::uint16_t code : {1100, 1200, 1300, 2000, 2100, 2200, 2300, 3000, 4000, 4100, 5000})
        queued += Queue(code)->GetQueue().size();
    EXPECT_EQ(queued, 1u);
    ASSERT_EQ(Queue(2000)->GetQueue().size(), 1u);
    EXPECT_EQ(Queue(2000)->GetQueue()[0].materialIndex, 1);
    Recorder()->calls.clear();
    TRenderPresetManager8::FlushAll();
    EXPECT_EQ(Recorder()->CallsNamed("DrawIndexedPrimitive").size(), 6u);  // material 1's faces only
}

TEST_F(PresetTest, AResetReplacesThePresetsWithFreshBlocksAndEmptyQueues) {
    TMesh8 mesh = MakeMesh(kvtools::MakeBox("b", 1, 1, 1));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    mesh.QueueDraw(identity, &camera);
    // The recorder lets the next CheckLostDevice attempt a reset and makes the first one fail,
    // which must leave no presets at all.
    Recorder()->ReadyForReset();
    Recorder()->FailResets(1);
    EXPECT_FALSE(TD3D8::GetInstance()->CheckLostDevice());
    EXPECT_EQ(TRenderPresetManager8::GetPresetCount(), 0u);
    EXPECT_EQ(TRenderPresetManager8::GetPreset(1200), nullptr);
    mesh.QueueDraw(identity, &camera);  // between the failed reset and the next: queued nowhere
    EXPECT_FALSE(TD3D8::GetInstance()->CheckLostDevice());
    // Once CheckLostDevice reports true, the twelve presets exist again with newly recorded
    // blocks, and neither earlier QueueDraw left an entry behind.
    EXPECT_TRUE(TD3D8::GetInstance()->CheckLostDevice());
    EXPECT_EQ(TRenderPresetManager8::GetPresetCount(), 12u);
    EXPECT_TRUE(Queue(1200)->GetQueue().empty());
    EXPECT_NE(Queue(1200)->GetStateBlock(), TRenderPreset8::kNoBlock);
}

}  // namespace
