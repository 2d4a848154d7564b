// The sample game's maps as the map load uses them: every save point's map reads, its
// collision and area meshes hold a ground to stand on and its mesh pieces all stand on the
// grid; the battle ground has its walls, ramp, roof and pit where a body meets them, the golem
// halls their walls, the ledge before the boss's chamber and the chamber their walls, rim and
// throne, and the proving ground its slopes, ledge and pit; the story's save point stands on the
// ledge; the maps the event scenes end in hold ground where each scene leaves the party.
#include <gtest/gtest.h>

#include <cfloat>
#include <utility>
#include <vector>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFollowCamera.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/Field/TMinimap.h"
#include "MainCode/Field/TSkyDome.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"

namespace {

struct Body {
    D3DXVECTOR3 feet;
    float height = 0;
    bool found = false, wall = false, ground = false, ceiling = false;
    D3DXVECTOR3 normal;
    int surface = 0;
};

class SampleMapsTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string game = kvtest::SampleGameFolder();
        oldMaps_ = TMapData::GetFolder();
        TMapData::SetFolder(game + "/data/scr06/");
        TMesh8::SetMeshPath(game + "/data/msh06/");
        TTexture8::SetFolder(game + "/data/ptx06/");
    }
    void TearDown() override {
        TMapData::SetFolder(oldMaps_);
        EngineTest::TearDown();
    }
    // The collision world as the map load builds it.
    void Load(const std::string& path) {
        map = std::make_unique<TMapData>(path, nullptr, nullptr, nullptr);
        world.Build(TMeshAreaManager::GetFolder() + "_" + map->Contents().areaName, map->Contents().collisionCellWidth,
                    map->Contents().collisionCellDepth);
        map->LoadCollisionPieces(&world);
    }
    // A body of radius 0.5 dropped at (x, y, z), settled by 120 ticks of gravity and
    // collision; walking moves it by (dx, dz) each tick.
    Body Drop(float x, float y, float z, float dx = 0, float dz = 0, float rise = 0) {
        Body b;
        b.feet = {x, y, z};
        float vy = rise;
        for (int i = 0; i < 120; ++i) {
            vy = std::max(vy - 0.05f, -0.25f);
            b.feet += D3DXVECTOR3(dx, vy, dz);
            bool wall, ground, ceiling;
            world.GetMesh().Query(&b.feet, 0.5f, &b.height, &b.found, &wall, &ground, &ceiling, &b.normal, &b.surface);
            b.wall = b.wall || wall;
            b.ceiling = b.ceiling || ceiling;
            if (ground || (ceiling && vy > 0)) vy = 0;
        }
        return b;
    }

    std::unique_ptr<TMapData> map;
    TCollisionWorld world;

private:
    std::string oldMaps_;
};

TEST_F(SampleMapsTest, EverySavePointMapLoadsWithGroundAtItsStart) {
    for (const char* path : {"06.qkms/map01", "06.qkms/map02", "06.qkms/map03", "trial.qkms/map04", "trial.qkms/map06"}) {
        Load(path);
        ASSERT_TRUE(map->Contents().startPresent) << path;
        const D3DXVECTOR3 start = map->Contents().startPosition;
        const Body b = Drop(start.x, start.y + 2, start.z);
        EXPECT_TRUE(b.found) << path;
        EXPECT_NEAR(b.feet.y, start.y, 1e-3f) << path;

        TMeshAreaManager area;
        TCountedPtr<TFrame8> root = CreateFrame("Scene");
        area.Init(TMeshAreaManager::GetFolder() + map->Contents().areaName, map->Contents().areaCellWidth, map->Contents().areaCellDepth, root.Get(),
                  "TMeshAreaManager");
        map->LoadMeshPieces(&area);
        const D3DXVECTOR3 eye = map->Contents().startCamera;
        area.Update(&eye, &start);
        EXPECT_GT(area.GetRoot()->GetMeshes().size(), 0u) << path;
        // A piece whose centre lies off the grid would be dropped and never shown.
        std::size_t filed = 0;
        for (const auto& cell : area.GetPieces()) filed += cell.second.size();
        EXPECT_EQ(filed, map->Contents().meshPieces.size()) << path;

        TCamera8 engine;
        engine.SetProjection(map->Contents().nearClip, map->Contents().farClip, map->Contents().fieldOfView, 640, 480);
        TCountedPtr<TFrame8> target = CreateFrame("CameraTarget");
        TCountedPtr<TCamera> camera = map->MakeCamera(root.Get(), target.Get(), &engine);
        ASSERT_TRUE(camera) << path;
        ASSERT_TRUE(map->Contents().skyOn);
        camera->CreateSky(30, 0, 30, 0, map->Contents().fogColour, map->Contents().SkyTextureScale(), map->Contents().SkyTextureScale(),
                          map->Contents().SkyScrollU(), map->Contents().SkyScrollV(), "");
        camera->Place(map->Contents().startCamera, start, 100);
        EXPECT_NE(camera->GetSkyFrame(), nullptr);

        TMinimap minimap;
        minimap.Load(map->Contents().mapName);
        EXPECT_GT(minimap.GetPicture().GetWidth(), 0u) << path;
    }
}

TEST_F(SampleMapsTest, TheBattleGroundHasWallsARampARoofAndAPit) {
    Load("06.qkms/map02");
    EXPECT_EQ(map->GetMapKind(), TMapData::kBattleMap);
    const Body wall = Drop(25, 0, 0, 0.2f, 0);  // walks along +x into the edge wall at x 30
    EXPECT_TRUE(wall.wall);
    EXPECT_NEAR(wall.feet.x, 29.5f, 1e-2f);
    const Body ramp = Drop(12, 0, 20, 0, -0.1f);  // walks along -z up the ramp onto the platform
    EXPECT_NEAR(ramp.feet.y, 3, 1e-2f);
    const Body roof = Drop(-15, 0, 15, 0, 0, 0.25f);  // jumps under the roof
    EXPECT_TRUE(roof.ceiling);
    EXPECT_NEAR(roof.feet.y, 0, 1e-2f);
    const Body pit = Drop(-6, 0, -2);  // falls into the pit
    EXPECT_NEAR(pit.feet.y, -3, 1e-2f);
}

TEST_F(SampleMapsTest, TheGolemHallsAreWalledAllAround) {
    // Walks from inside the hall, off the floor's grid lines (where a point on an edge may miss
    // both triangles), to each wall; the middles of the long walls lie far from their corners.
    const struct {
        D3DXVECTOR3 from;
        float dx, dz;
        float stopX, stopZ;
    } walks[] = {
        {{-4.97f, 0, -0.03f}, 0, 0.2f, -4.97f, 13.5f},    // +z, from the door's end
        {{-4.97f, 0, -0.03f}, 0, -0.2f, -4.97f, -19.5f},  // -z
        {{-5.97f, 0, -5.03f}, -0.2f, 0, -19.5f, -5.03f},  // -x, the door's end
        {{-5.97f, 0, -7.03f}, 0.2f, 0, 7.5f, -7.03f},     // +x, beside the golems' dais
    };
    for (const char* path : {"06.qkms/d07_05reboss", "06.qkms/d07_05hall", "06.qkms/d07_02reboss", "06.qkms/d07_02hall"}) {
        Load(path);
        for (const auto& w : walks) {
            const Body b = Drop(w.from.x, w.from.y, w.from.z, w.dx, w.dz);
            EXPECT_TRUE(b.wall) << path << " " << w.dx << "," << w.dz;
            EXPECT_NEAR(b.feet.x, w.stopX, 1e-2f) << path << " " << w.dx << "," << w.dz;
            EXPECT_NEAR(b.feet.z, w.stopZ, 1e-2f) << path << " " << w.dx << "," << w.dz;
            EXPECT_NEAR(b.feet.y, 0, 1e-2f) << path << " " << w.dx << "," << w.dz;
        }
    }
}

// The ledge before the boss's chamber and the chamber itself: a body walked from inside, off the
// floor's grid lines, stops at every wall (the middles of the long walls lie far from their
// corners), at the chamber's throne and at the ledge's rim, and a jump at the rim does not
// carry it over the edge into the cave.
TEST_F(SampleMapsTest, TheLedgeAndTheChamberAreClosedAllAround) {
    struct Walk {
        const char* what;
        D3DXVECTOR3 from;
        float dx, dz, rise;
        float stopX, stopZ;
    };
    const std::vector<Walk> ledge = {
        {"rim", {-1.03f, 16, 67.97f}, 0, 0.2f, 0, -1.03f, 74.9f},
        {"jump at the rim", {-1.03f, 16, 74.5f}, 0, 0.1f, 0.5f, -1.03f, 74.9f},
        {"back wall", {-1.03f, 16, 61.97f}, 0, -0.2f, 0, -1.03f, 48.5f},
        {"west wall", {-0.03f, 16, 63.97f}, -0.2f, 0, 0, -9.5f, 63.97f},
        {"east wall", {-0.03f, 16, 63.97f}, 0.2f, 0, 0, 9.5f, 63.97f},
    };
    const std::vector<Walk> chamber = {
        {"back wall", {3.03f, 0, -0.03f}, 0, 0.2f, 0, 3.03f, 9.5f},
        {"entrance wall", {-3.03f, 0, -0.03f}, 0, -0.2f, 0, -3.03f, -15.5f},
        {"west wall", {-0.03f, 0, -2.03f}, -0.2f, 0, 0, -11.5f, -2.03f},
        {"east wall", {-0.03f, 0, -2.03f}, 0.2f, 0, 0, 11.5f, -2.03f},
        {"throne", {-0.03f, 0, 5.03f}, 0, 0.2f, 0, -0.03f, 8.5f},
    };
    const std::pair<const char*, const std::vector<Walk>*> rooms[] = {
        {"06.qkms/d07_10boss", &ledge},     {"06.qkms/d07_11boss", &chamber},  {"06.qkms/d07_11throne", &chamber},
        {"06.qkms/d07_11boss2", &chamber}, {"06.qkms/d07_11throne2", &chamber},
    };
    for (const auto& [path, walks] : rooms) {
        Load(path);
        for (const Walk& w : *walks) {
            const Body b = Drop(w.from.x, w.from.y, w.from.z, w.dx, w.dz, w.rise);
            EXPECT_TRUE(b.wall) << path << " " << w.what;
            // A push off a wall's triangles may shift the body by a few hundredths along it.
            EXPECT_NEAR(b.feet.x, w.stopX, 3e-2f) << path << " " << w.what;
            EXPECT_NEAR(b.feet.z, w.stopZ, 3e-2f) << path << " " << w.what;
            EXPECT_NEAR(b.feet.y, w.from.y, 1e-2f) << path << " " << w.what;
        }
    }
}

// The story's own save point (39, the one id of the chapter's range 31 to 40 the other maps leave
// free) stands on the ledge's ground.
TEST_F(SampleMapsTest, TheStorysSavePointStandsOnTheLedge) {
    Load("06.qkms/d07_10boss");
    ASSERT_EQ(map->Contents().savePoints.size(), 1u);
    EXPECT_EQ(map->Contents().savePoints[0].id, 39u);
    const D3DXVECTOR3 at = map->Contents().savePoints[0].position;
    const Body b = Drop(at.x + 0.03f, at.y + 2, at.z + 0.03f);
    EXPECT_TRUE(b.found);
    EXPECT_NEAR(b.feet.y, at.y, 1e-3f);
}

TEST_F(SampleMapsTest, TheProvingGroundHasSlopesALedgeAndAPitThatEndsTheGame) {
    Load("06.qkms/map03");
    EXPECT_EQ(map->GetMapKind(), TMapData::kBattleMap);
    EXPECT_TRUE(map->Contents().fixedEnemies.empty() && map->Contents().spawnPoints.empty());
    const Body up = Drop(0, 0, -10, 0, 0.08f);  // walks along +z up the slope; stops on the platform's far half
    EXPECT_NEAR(up.feet.z, -0.4f, 1e-2f);
    EXPECT_NEAR(up.feet.y, 1.5f, 1e-2f);
    const Body down = Drop(0, 1.5f, -1, 0, 0.06f);  // over the platform and down the far slope
    EXPECT_NEAR(down.feet.y, 0, 1e-2f);
    const Body halfway = Drop(0, 2, 3.5f);  // stands halfway down
    EXPECT_NEAR(halfway.feet.y, 0.75f, 1e-2f);
    const Body ledge = Drop(0, 0, 7, 0, 0.1f);  // walks into the ledge's face
    EXPECT_TRUE(ledge.wall);
    EXPECT_NEAR(ledge.feet.z, 8.5f, 1e-2f);
    EXPECT_NEAR(Drop(0, 3, 10.5f).feet.y, 1.2f, 1e-2f);  // dropped onto the ledge
    const Body pit = Drop(6, 0, -10);  // falls into the pit
    EXPECT_NEAR(pit.feet.y, -10, 1e-2f);
    ASSERT_EQ(map->Contents().eventAreas.size(), 1u);
    const TEventAreaRecord& depths = map->Contents().eventAreas[0];
    EXPECT_EQ(depths.script, "map03.qksc/PitFall");
    EXPECT_TRUE(depths.boxMin.y < pit.feet.y && pit.feet.y < depths.boxMax.y && depths.boxMax.y < -1);
    ASSERT_EQ(map->Contents().savePoints.size(), 1u);
    EXPECT_EQ(map->Contents().savePoints[0].id, 33u);
}

}  // namespace

// Each scene that ends in the field, and each way on from the map it ends in, puts the party at a
// place of its own, not at the map's start: there must be ground there, or the party falls out
// of the world on arrival.
TEST_F(SampleMapsTest, EveryMapAnEventSceneEndsInHasGroundWhereTheSceneLeavesTheParty) {
    const struct {
        const char* path;
        D3DXVECTOR3 at;
    } endings[] = {
        {"06.qkms/d08_00", {0, 0, 10}},       {"06.qkms/d07_00", {0, 0, -12}},
        {"06.qkms/d07_05reboss", {-6, 0, 0}}, {"06.qkms/d07_02reboss", {-6, 0, 0}},
        {"06.qkms/d07_10boss", {0, 16, 64}},  {"06.qkms/d07_11boss", {0, 0, 0}},
        {"06.qkms/d07_11boss2", {0, 0, 0}},   {"06.qkms/d07_05hall", {-6, 0, 0}},
        {"06.qkms/d07_02hall", {-6, 0, 0}},   {"06.qkms/d07_11throne", {0, 0, 0}},
        {"06.qkms/d07_11throne2", {0, 0, 0}},
    };
    for (const auto& e : endings) {
        Load(e.path);
        const Body b = Drop(e.at.x + 0.03f, e.at.y + 2, e.at.z + 0.03f);
        EXPECT_TRUE(b.found) << e.path;
        EXPECT_NEAR(b.feet.y, e.at.y, 1e-3f) << e.path;
    }
}
