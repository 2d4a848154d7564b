/*
 * Checks how a packed map's description becomes engine objects. Each visual piece gets a preset
 * code and a drawer class from its two indices, and collision meshes go to the collision world.
 * LoadWorld builds the camera, sky, area grid and fog, and MakeCamera picks a camera from the
 * map's camera kind. The fixture points TMapData's static folders at the test directory and writes
 * the box and plane meshes there. Map() writes a one-entry pack t.qkms holding map m and loads it,
 * so every test calls Map before asking the map for anything. The old folders are saved in SetUp
 * and restored in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMinimap.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/Field/TMorphMaterialColorDrawer8.h"
#include "MainCode/Field/TMorphVertexColorDrawer8.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"
#include "tools/MapPackWriter.h"
#include "tools/PackWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

class MapPiecesTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folders are static settings on TMapData, so they are kept here and put back in
        // TearDown, which stops them from leaking into later tests.
        oldPacks_ = TMapData::GetFolder();
        oldPieces_ = TMapData::GetMeshFolder();
        TMapData::SetFolder(dir.Path() + "/");
        TMapData::SetMeshFolder("visual06/");
        // The pieces name box.msh and _box.msh, so both are written under the mesh folder set just
        // above. The area mesh stays at the top of the directory.
        std::filesystem::create_directories(dir / "visual06");
        Write("visual06/box.msh", kvtools::MakeBox("box", 1, 1, 1));
        Write("visual06/_box.msh", kvtools::MakeBox("_box", 1, 1, 1));
        Write("area.msh", kvtools::MakePlaneGrid("area", 100, 100, 2, 2));
        // This grid is the one LoadMeshPieces fills in the first test, and Pieces() reads it back.
        grid.Init("area.msh", 10, 10, nullptr, "g");
    }
    void TearDown() override {
        TMapData::SetFolder(oldPacks_);
        TMapData::SetMeshFolder(oldPieces_);
        EngineTest::TearDown();
    }
    void Write(const std::string& name, const TMeshFileData& data) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / name, kvtools::BuildMesh(data)));
    }
    // A map with one piece per (preset index, drawer kind), placed along x.
    TMapData& Map(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pieces, std::uint32_t cameraKind = 16,
                  bool fog = false) {
        // Every map gets a header and a projection. The projection's far value of 100 is what the
        // LoadWorld test later expects on the engine camera, and a.msh is the map mesh that test
        // writes into map06.
        kvtools::MapWriter w;
        w.Header(1, "a.msh", "", "", 10, 10, 10, 10).Projection(1, 100, 45);
        if (fog) w.Fog(10, 50, 0xFF336699).Sky("", 0.1f, 0.2f, 0.5f);
        // Kind 16 writes a follow camera, 32 a path camera with one offset point and one fixed
        // point, and 8 writes the record that LoadWorld and MakeCamera are expected to refuse. Any
        // other value writes no camera record.
        if (cameraKind == 16) w.FollowCamera(6, 3, 0.5f, "f");
        if (cameraKind == 32)
            w.PathCamera().OffsetCameraPoint({0, 0, 0}, 0, 1, 5, 2).FixedCameraPoint({9, 0, 9}, {9, 9, 9});
        if (cameraKind == 8) w.Camera8(0, {});
        // Pieces start at x -40 and step by 10, so piece i sits at -40 + 10i. Piece 2 is therefore
        // at -20, which is what the bounding-sphere check expects.
        float x = -40;
        for (const auto& [preset, drawer] : pieces) {
            kvtools::MapPiece p;
            p.position = {x, 0, 0};
            p.preset = preset;
            p.drawer = drawer;
            p.mesh = "box.msh";
            // Only drawer kind 0 names a collision mesh. The others name "non", and the test
            // expects those to add nothing to the collision world.
            p.collision = drawer == 0 ? "_box.msh" : "non";
            p.mirror = 1;
            w.MeshPiece(p);
            x += 10;
        }
        // Each call overwrites t.qkms. map_ keeps the last loaded map alive, so the returned
        // reference stays valid until the next call or the end of the fixture.
        kvtest::WriteBytes(dir / "t.qkms", kvtools::BuildPack({{"m", w.Build()}}));
        map_ = std::make_unique<TMapData>("t.qkms/m", nullptr, nullptr, nullptr);
        return *map_;
    }
    // Flattens the grid's cells in the order GetPieces yields them. The first test reads pieces[i]
    // as the i-th written piece, so it relies on this order.
    std::vector<const TMesh8*> Pieces() const {
        std::vector<const TMesh8*> out;
        for (const auto& [cell, list] : grid.GetPieces())
            for (const TMesh8& m : list) out.push_back(&m);
        return out;
    }

    TMeshAreaManager grid;

private:
    std::unique_ptr<TMapData> map_;
    std::string oldPacks_, oldPieces_;
};

TEST_F(MapPiecesTest, PiecesGetTheirPresetAndDrawerAndArePlaced) {
    // Each pair is (preset index, drawer kind), and the pieces are laid along x in this order.
    TMapData& m = Map({{0, 0}, {1, 1}, {7, 3}, {8, 2}, {2, 4}, {3, 5}, {4, 7}});
    m.LoadMeshPieces(&grid);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 7u);
    // Expected codes by position: preset index 1 gives 0, 7 gives 2300, 8 gives 2200, and 2, 3 and
    // 4 give 1100, 1200 and 1300. Position 0 is checked separately below.
    const std::uint16_t presets[] = {0, 0, 2300, 2200, 1100, 1200, 1300};
    // A box loaded with no map gives the preset code and drawer class that a piece keeps when its
    // index or kind leaves them alone.
    const TMesh8 plain = MakeMesh(kvtools::MakeBox("box", 1, 1, 1));
    for (int i = 1; i < 7; ++i) EXPECT_EQ(pieces[i]->GetMaterial(0)->GetPresetCode(), presets[i]) << i;
    EXPECT_EQ(pieces[0]->GetMaterial(0)->GetPresetCode(), plain.GetMaterial(0)->GetPresetCode());  // index 0 keeps
    // Drawer kinds 1 and 3 both give the material-colour drawer and 2 gives the vertex-colour
    // drawer. Kinds 4 and 5 give the two morph drawers.
    auto drawer = [&](int i) -> const TMeshDrawer8& { return *pieces[i]->GetDrawer(); };
    EXPECT_EQ(typeid(drawer(1)), typeid(TMaterialColorDrawer8));
    EXPECT_EQ(typeid(drawer(2)), typeid(TMaterialColorDrawer8));
    EXPECT_EQ(typeid(drawer(3)), typeid(TVertexColorDrawer8));
    EXPECT_EQ(typeid(drawer(4)), typeid(TMorphMaterialColorDrawer8));
    EXPECT_EQ(typeid(drawer(5)), typeid(TMorphVertexColorDrawer8));
    EXPECT_EQ(typeid(drawer(6)), typeid(*plain.GetDrawer()));  // kind 7 keeps the mesh's own
    // Pieces 1 and 2 have the same drawer class but must each hold their own drawer object.
    EXPECT_NE(pieces[1]->GetDrawer().Get(), pieces[2]->GetDrawer().Get());  // a drawer each
    EXPECT_EQ(static_cast<const TMorphVertexColorDrawer8&>(drawer(5)).GetFlags(), 0x80000003u);
    TMeshSphere s;
    pieces[2]->GetBoundingSphere(&s, nullptr);
    EXPECT_NEAR(s.centre.x, -20, 1e-4f);

    // Only piece 0 has drawer kind 0, so the world holds one piece, centred at x -40.
    TCollisionWorld world;
    m.LoadCollisionPieces(&world);
    ASSERT_EQ(world.GetPieces().size(), 1u);
    EXPECT_NEAR(world.GetPieces().front().GetSphere().centre.x, -40, 1e-4f);
}

// The world steps of the map load, on a scene of the test's own.
class LoadingScene : public TFieldScene {
public:
    // Update and Draw are emptied, so the scene does nothing beyond what the test calls on it.
    explicit LoadingScene(TFrame8* root) : TFieldScene(root, nullptr) {}
    bool Update() override { return true; }
    void Draw() override {}
    using TFieldScene::LoadWorld;
};

TEST_F(MapPiecesTest, LoadWorldBuildsCameraSkyGridAndCollisionAndSetsTheFog) {
    // LoadWorld reads the map mesh from map06 and the sky from sky, so both folders are filled
    // first. The collision mesh _a.msh is the 10 by 10 plane grid that the face count of 200 below
    // is checked against.
    std::filesystem::create_directories(dir / "map06");
    std::filesystem::create_directories(dir / "sky");
    Write("map06/a.msh", kvtools::MakePlaneGrid("a", 100, 100, 10, 10));
    Write("map06/_a.msh", kvtools::MakePlaneGrid("_a", 100, 100, 10, 10));
    Write("sky/sky00.msh", kvtools::MakeSphere("sky", 1, 8, 4));
    Write("sky/sky00_00.msh", kvtools::MakeSphere("sky", 1, 8, 4));
    // The three scenes below share this root.
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    TCamera8 engine;
    {
        LoadingScene scene(root.Get());
        // With fog on, the map's fog colour becomes both the clear colour and the fog colour, the
        // fog range ends at 50, and the far plane comes from the projection.
        scene.LoadWorld(Map({{0, 0}}, 16, true), &engine, nullptr);
        EXPECT_EQ(scene.GetClearColor(), 0xFF336699u);
        EXPECT_EQ(scene.GetFogColor(), 0xFF336699u);
        bool on;
        float start, end;
        D3DCOLOR colour;
        TD3D8::GetInstance()->GetFog(&on, &start, &end, &colour);
        EXPECT_TRUE(on);
        EXPECT_EQ(end, 50);
        EXPECT_EQ(engine.GetFar(), 100);
        ASSERT_NE(scene.GetCamera(), nullptr);
        EXPECT_EQ(scene.GetCamera()->GetKind(), 16);
        EXPECT_NE(scene.GetCamera()->GetSkyFrame(), nullptr);
        EXPECT_EQ(scene.GetAreaGrid()->GetCellsX(), 10);
        EXPECT_EQ(scene.GetCollisionWorld()->GetMesh().GetFaceCount(), 200);
        EXPECT_EQ(scene.GetCollisionWorld()->GetPieces().size(), 1u);
        // Under the root: the camera, the sky, and the grid's two frames.
        EXPECT_EQ(root->GetChildren().size(), 4u);
    }
    // Clears the first scene's frames from the shared root before the next load.
    root->RemoveAllChildren();
    {
        LoadingScene scene(root.Get());
        // Without fog, the test expects a white clear colour, fog switched off with range 100 to
        // 200, and no sky frame.
        scene.LoadWorld(Map({}, 16, false), &engine, nullptr);
        EXPECT_EQ(scene.GetClearColor(), 0xFFFFFFFFu);
        bool on;
        float start, end;
        D3DCOLOR colour;
        TD3D8::GetInstance()->GetFog(&on, &start, &end, &colour);
        EXPECT_FALSE(on);
        EXPECT_EQ(start, 100);
        EXPECT_EQ(end, 200);
        EXPECT_EQ(scene.GetCamera()->GetSkyFrame(), nullptr);
    }
    {
        LoadingScene scene(root.Get());
        // A kind-8 camera must make LoadWorld throw a my_error whose text names the map path, and
        // the scene must be left with no camera.
        try {
            scene.LoadWorld(Map({}, 8), &engine, nullptr);
            ADD_FAILURE() << "a map without a camera was loaded";
        } catch (const my_error& e) {
            EXPECT_NE(std::string(e.what()).find("t.qkms/m"), std::string::npos) << e.what();
        }
        EXPECT_EQ(scene.GetCamera(), nullptr);
    }
}

// For kinds 16 and 32 the made camera reports the map's kind. For kind 8 MakeCamera returns a null
// pointer.
TEST_F(MapPiecesTest, TheCameraFollowsTheMapsCameraKind) {
    TCountedPtr<TFrame8> root = CreateFrame("Scene"), target = CreateFrame("CameraTarget");
    EXPECT_EQ(Map({}, 16).MakeCamera(root.Get(), target.Get(), nullptr)->GetKind(), 16);
    EXPECT_EQ(Map({}, 32).MakeCamera(root.Get(), target.Get(), nullptr)->GetKind(), 32);
    EXPECT_FALSE(Map({}, 8).MakeCamera(root.Get(), target.Get(), nullptr));
}

}  // namespace
