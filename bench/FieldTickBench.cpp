// The field world of the sample battle ground (map02) on the OpenGL device at 640 x 480:
// sixteen characters walking under gravity, pushed apart and settled by the collision passes,
// their shadows, the follow camera, the sky, the area grid and the minimap; then the same tick
// with the frame drawn (the tree queued, every preset flushed, the minimap drawn); and the
// battle scene's own tick there around the new game's hero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/Field/TMinimap.h"
#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/BinaryWriter.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/GameBuild.h"
#include "tools/MeshWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

// A character with an empty Update that never reports being airborne, so only Field::Tick's Move
// and the gravity and collision passes change its position.
class Walker : public TCharacter {
public:
    Walker() : TCharacter(0, 0.5f, 1.0f, true, true, -0.05f, "walker") {}
    void Update() override {}
    bool IsAirborne() override { return false; }
};

// The field scene for one map: camera, sky, area grid with its mesh pieces, and a collision world
// with its collision pieces, all sized from the map's contents. The area grid is a member that
// Field::Tick updates directly.
class World : public TFieldScene {
public:
    World(TFrame8* root, TCamera8* engine, const TMapData& map) : TFieldScene(root, nullptr) {
        camera_ = map.MakeCamera(root, cameraTarget_.Get(), engine);
        camera_->CreateSky(30, 0, 30, 0, map.Contents().fogColour, map.Contents().SkyTextureScale(), map.Contents().SkyTextureScale(),
                           map.Contents().SkyScrollU(), map.Contents().SkyScrollV(), "");
        // The area grid loads from the area folder plus the area name, while the collision world
        // uses the same name with a "_" prefix.
        area.Init(TMeshAreaManager::GetFolder() + map.Contents().areaName, map.Contents().areaCellWidth, map.Contents().areaCellDepth, root,
                  "TMeshAreaManager");
        map.LoadMeshPieces(&area);
        collisionWorld_.Build(TMeshAreaManager::GetFolder() + "_" + map.Contents().areaName, map.Contents().collisionCellWidth,
                              map.Contents().collisionCellDepth);
        map.LoadCollisionPieces(&collisionWorld_);
    }
    // Detaches the area grid while the scene is still whole; this runs before the area member and
    // the TFieldScene base are destroyed.
    ~World() override { area.Detach(); }
    bool Update() override { return true; }
    void Draw() override {}
    TMeshAreaManager area;
};

// The game folder is built first, then a 0.6 x 1.0 x 0.4 box is written as walker.tob under
// msh06/char06. The device is only started if none exists yet. ready becomes true only after the
// map, world, minimap, walkers and start camera are all in place.
struct Field {
    Field() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        folder = std::filesystem::temp_directory_path() / ("kv_field_tick_bench_" + std::to_string(getpid()));
        if (!kvtools::BuildGameFolder(std::string(KV_SOURCE_DIR) + "/content", folder.string(), "bench").Ok()) return;
        const std::string game = folder.string();
        std::filesystem::create_directories(game + "/data/msh06/char06");
        kvtools::WriteFileBytes(game + "/data/msh06/char06/walker.tob",
                                kvtools::BuildMesh(kvtools::MakeBox("walker", 0.6f, 1.0f, 0.4f)));
        TD3D8* d3d = TD3D8::GetInstance();
        if (!d3d->IsInitialized()) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "KvFieldTickBench";
            RegisterClassExA(&wc);
            window = CreateWindowExA(0, "KvFieldTickBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                     nullptr, nullptr);
            owner = d3d->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)),
                              D3D_SDK_VERSION, "", "InitLog.txt");
        }
        if (!d3d->IsInitialized()) return;
        TSprite8::SetScreenSize(640, 480, static_cast<int>(d3d->GetScreenWidth()), static_cast<int>(d3d->GetScreenHeight()));
        TMapData::SetFolder(game + "/data/scr06/");
        TMesh8::SetMeshPath(game + "/data/msh06/");
        TTexture8::SetFolder(game + "/data/ptx06/");
        map = std::make_unique<TMapData>("06.qkms/map02", nullptr, nullptr, nullptr);
        engine.SetProjection(map->Contents().nearClip, map->Contents().farClip, map->Contents().fieldOfView, 640, 480);
        // Fog start, end and colour come from the map, so the drawn frame matches the map's
        // settings.
        d3d->SetFog(true, map->Contents().fogStart, map->Contents().fogEnd, map->Contents().fogColour);
        world = std::make_unique<World>(root.Get(), &engine, *map);
        minimap = std::make_unique<TMinimap>();
        minimap->Load(map->Contents().mapName);
        for (int i = 0; i < 16; ++i) {
            walkers.push_back(std::make_unique<Walker>());
            // Walkers stand on a 4 x 4 grid 3 units apart: x is -4, -1, 2 or 5 and z is 8, 11, 14
            // or 17, all at y = 1.
            walkers.back()->SetPosition({static_cast<float>(i % 4) * 3 - 4, 1, static_cast<float>(i / 4) * 3 + 8});
            walkers.back()->Attach(world.get());
        }
        world->GetCamera()->Place(map->Contents().startCamera, map->Contents().startPosition, 100);
        ready = true;
    }
    // The battle scene of the same map around the new game's first member, built on first use.
    TFieldScene* Battle() {
        if (battle) return battle.get();
        const std::string game = folder.string();
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder(game + "/data/chrdata06/");
        TWeponState::SetFolder(game + "/data/chrdata06/");
        SetTableFolder(game + "/data/tbl06/");
        LoadGameTables();
        LoadWeponTable(GetTableFolder() + "wepon.tbl");
        GetGameData()->NewGame();
        hero = TPartyMember::Create(nullptr, 0);
        if (!hero) return nullptr;
        battleMinimap = std::make_unique<TMinimap>();
        // The host hands the battle scene its frame root, the shared engine camera, its own
        // minimap and the hero.
        TFieldHost host;
        host.sceneFrame = battleRoot.Get();
        host.engineCamera = &engine;
        host.minimap = battleMinimap.get();
        host.player = hero.Get();
        battle = TFieldScene::Create(*map, host);
        return battle.get();
    }
    // The battle scene goes before the hero it holds, and walkers are detached before the world
    // they are attached to is destroyed.
    ~Field() {
        battle.reset();
        hero = TCountedPtr<TPartyMember>();
        battleMinimap.reset();
        for (auto& w : walkers) w->Detach();
        walkers.clear();
        world.reset();
        minimap.reset();
        root->RemoveAllChildren();
        if (owner) TD3D8::GetInstance()->Terminate();
        if (window) DestroyWindow(window);
        std::filesystem::remove_all(folder);
    }
    // Each walker moves 0.1 per tick while its heading turns 0.02 rad, so it circles with radius 5
    // over about 314 ticks. Walker i starts i radians further on: for tick 1 and i = 0, a = 0.02
    // and the step is about (0.09998, 0, 0.002).
    void Tick() {
        ++tick;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = static_cast<float>(tick) * 0.02f + static_cast<float>(i);
            walkers[i]->Move(std::cos(a) * 0.1f, 0, std::sin(a) * 0.1f);
            walkers[i]->ApplyGravity();
        }
        // Collision runs after every walker has moved and fallen, so the passes settle this tick's
        // positions.
        TCollisionWorld* c = world->GetCollisionWorld();
        c->PushApart();
        c->CollideGround();
        c->CollideMeshes();
        for (auto& w : walkers) w->UpdateShadow();
        // The camera target copies walker 0's frame, so the follow camera tracks it. The eye is
        // read only after the camera update so the area grid sees this tick's view.
        world->GetCameraTarget()->SetMatrix(walkers[0]->GetFramePtr()->GetMatrix());
        world->GetCamera()->Update();
        D3DXVECTOR3 eye, target;
        world->GetCamera()->GetCameraFrame()->GetPosition(&eye);
        world->GetCameraTarget()->GetPosition(&target);
        world->area.Update(&eye, &target);
        minimap->Update(walkers[0].get());
    }
    // The frame is cleared to the world's colour and the frame tree is queued under an identity
    // matrix. Every preset is flushed before the minimap is drawn, so the minimap lands on top of
    // the 3D scene.
    void DrawFrame() {
        TD3D8* d3d = TD3D8::GetInstance();
        d3d->Clear(world->GetClearColor(), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        root->Draw(&engine, &identity);
        TRenderPresetManager8::FlushAll();
        minimap->Draw(408, 312);
        d3d->EndScene();
    }

    HWND window = nullptr;
    bool owner = false;
    bool ready = false;
    std::filesystem::path folder;
    TCamera8 engine;
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    std::unique_ptr<TMapData> map;
    std::unique_ptr<World> world;
    std::vector<std::unique_ptr<Walker>> walkers;
    std::unique_ptr<TMinimap> minimap;
    int tick = 0;
    TCountedPtr<TFrame8> battleRoot = CreateFrame("Scene");
    TCountedPtr<TPartyMember> hero;
    std::unique_ptr<TMinimap> battleMinimap;
    std::unique_ptr<TFieldScene> battle;
};

Field& TheField() {
    static Field field;
    return field;
}

void BM_FieldWorldTickSampleBattleMap(benchmark::State& state) {
    Field& f = TheField();
    if (!f.ready) {
        state.SkipWithError("no sample game or device");
        return;
    }
    for (auto _ : state) f.Tick();
}

void BM_FieldWorldFrameSampleBattleMap(benchmark::State& state) {
    Field& f = TheField();
    if (!f.ready) {
        state.SkipWithError("no sample game or device");
        return;
    }
    for (auto _ : state) {
        f.Tick();
        f.DrawFrame();
    }
}

void BM_BattleSceneTickSampleBattleMap(benchmark::State& state) {
    Field& f = TheField();
    // The battle scene is only built when the field setup succeeded; otherwise the benchmark is
    // skipped.
    TFieldScene* scene = f.ready ? f.Battle() : nullptr;
    if (!scene) {
        state.SkipWithError("no sample game, device or hero");
        return;
    }
    // Update's result is marked as used so the call cannot be optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(scene->Update());
}

BENCHMARK(BM_FieldWorldTickSampleBattleMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldWorldFrameSampleBattleMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleSceneTickSampleBattleMap)->Unit(benchmark::kMicrosecond);

}  // namespace
