#include "MainCode/Field/TMeshAreaManager.h"

#include <gtest/gtest.h>

#include "MainCode/Field/CreateFrame.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "tools/ShapeGenerators.h"

namespace {

class AreaTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 40 x 40 from -20 to 20, cut into 4 x 4 cells of 10.
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "area.msh",
                                            kvtools::BuildMesh(kvtools::MakePlaneGrid("area", 40, 40, 8, 8))));
        area.Init("area.msh", 10, 10, root.Get(), "TMeshAreaManager");
    }
    // A small box standing at (x, z) with the preset on its material.
    TMesh8 Piece(float x, float z, std::uint16_t preset) {
        TMesh8 m = MakeMesh(kvtools::MakeBox("piece", 1, 1, 1));
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, x, 0.5f, z);
        m.TransformVertices(t);
        m.SetMaterialPreset(preset, -1);
        return m;
    }
    void Eye(float x, float z) {
        const D3DXVECTOR3 eye(x, 5, z), target(x, 0, z + 5);
        area.Update(&eye, &target);
    }
    const TMesh8* Shown(int i) { return &area.GetSubRoot()->GetMeshes()[static_cast<std::size_t>(i)]; }

    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    TMeshAreaManager area;
};

TEST_F(AreaTest, InitCutsTheMeshAndHangsBothFramesUnderTheParent) {
    EXPECT_EQ(area.GetCellsX(), 4);
    EXPECT_EQ(area.GetCellsZ(), 4);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), "TMeshAreaManagerRoot");
    EXPECT_EQ(root->GetChildren()[1]->GetName(), "TMeshAreaManagerSubRoot");
    EXPECT_EQ(area.GetEyeCell(), std::make_pair(-1, -1));
    area.Detach();
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(AreaTest, TheNineCellsAroundTheEyeAreShownAndRebuiltOnlyOnACellChange) {
    Eye(-10, -10);  // exactly on the lower border of cell (1, 1): all nine in range
    EXPECT_EQ(area.GetEyeCell(), std::make_pair(1, 1));
    EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 9u);
    const TMesh8* first = &area.GetRoot()->GetMeshes()[0];
    Eye(-5, -5);  // same cell: root untouched
    EXPECT_EQ(&area.GetRoot()->GetMeshes()[0], first);
    Eye(-25, -15);  // left of the grid by less than a cell: column 0 (truncation toward zero)
    EXPECT_EQ(area.GetEyeCell(), std::make_pair(0, 0));
    EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 4u);
    Eye(-45, -15);  // two cells out in x: nothing in range
    EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 0u);
    Eye(1e30f, 0);  // lost far away: nothing, and no conversion of a huge cell
    EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 0u);
    Eye(15, 15);  // corner cell (3, 3)
    EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 4u);
}

TEST_F(AreaTest, PiecesNearTheEyeFadeOrHide) {
    const struct {
        float distance;
        bool shown;
        float alpha;
        std::uint16_t preset;
    } cases[] = {{2.9f, false, 0, 0}, {3.0f, true, 0, 2200}, {5.5f, true, 0.5f, 2200}, {8.0f, true, 1, 2000}};
    for (const auto& c : cases) {
        TMeshAreaManager grid;
        grid.Init("area.msh", 10, 10, nullptr, "g");
        grid.AddPiece(Piece(5, 5, 3000));  // right at the eye, but multiplicative: shown as is
        grid.AddPiece(Piece(5, 5 + c.distance, 1200));  // same cell (2, 2) or the next row's
        const D3DXVECTOR3 eye(5, 5, 5);
        grid.Update(&eye, &eye);
        const auto& shown = grid.GetSubRoot()->GetMeshes();
        ASSERT_EQ(shown.size(), c.shown ? 2u : 1u) << c.distance;
        EXPECT_EQ(shown[0].GetMaterial(0)->GetPresetCode(), 3000);
        if (!c.shown) continue;
        EXPECT_EQ(shown[1].GetMaterial(0)->GetPresetCode(), c.preset) << c.distance;
        EXPECT_NEAR(shown[1].GetMaterial(0)->GetMaterial().Emissive.a, c.alpha, 1e-5f) << c.distance;
    }
    // A piece whose centre is outside the grid is dropped.
    area.AddPiece(Piece(30, 0, 1200));
    EXPECT_TRUE(area.GetPieces().empty());
}

}  // namespace
