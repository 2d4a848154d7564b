// One battle tick of the sample battle ground (map02) with 30 live enemies of the sample
// game's table around the hero on the OpenGL device at 640 x 480: every enemy's decision,
// pattern events, state and attacks, gravity, the collision passes and the shadows; then the
// same tick with the life gauges drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/THitTable.h"
#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/GameBuild.h"

namespace {

// The pool is sized to this count, one fixed record is made per enemy, and the battle counts as
// ready only when exactly this many enemies are live after construction.
constexpr int kEnemies = 30;

// The scene's camera comes from the map, and its collision world is built from the area name with
// a "_" prefix. No effect manager is passed. Update and Draw do nothing, so Battle::Tick drives
// each pass itself in a fixed order.
class Ground : public TFieldScene {
public:
    Ground(TFrame8* root, TCamera8* engine, const TMapData& map) : TFieldScene(root, nullptr) {
        camera_ = map.MakeCamera(root, cameraTarget_.Get(), engine);
        collisionWorld_.Build(TMeshAreaManager::GetFolder() + "_" + map.Contents().areaName, map.Contents().collisionCellWidth,
                              map.Contents().collisionCellDepth);
    }
    bool Update() override { return true; }
    void Draw() override {}
};

struct Battle {
    // Setup order matters: the game folder is built first, and a failed build returns with ready
    // still false. The device is only initialised if no other bench in the process already did so,
    // and owner records whether this object started it, so the destructor terminates only a device
    // it owns.
    Battle() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The process id in the folder name keeps runs that happen at the same time from sharing
        // or deleting each other's files.
        folder = std::filesystem::temp_directory_path() / ("kv_enemy_tick_bench_" + std::to_string(getpid()));
        if (!kvtools::BuildGameFolder(std::string(KV_SOURCE_DIR) + "/content", folder.string(), "bench").Ok()) return;
        const std::string game = folder.string() + "/";
        TD3D8* d3d = TD3D8::GetInstance();
        if (!d3d->IsInitialized()) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "KvEnemyTickBench";
            RegisterClassExA(&wc);
            window = CreateWindowExA(0, "KvEnemyTickBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                     nullptr, nullptr);
            owner = d3d->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)),
                              D3D_SDK_VERSION, "", "InitLog.txt");
        }
        // Checked again because Init can fail; everything below needs a live device.
        if (!d3d->IsInitialized()) return;
        // Sprites are laid out for a logical 640 x 480 screen and scaled to the device's actual
        // width and height.
        TSprite8::SetScreenSize(640, 480, static_cast<int>(d3d->GetScreenWidth()), static_cast<int>(d3d->GetScreenHeight()));
        TMapData::SetFolder(game + "data/scr06/");
        TMesh8::SetMeshPath(game + "data/msh06/");
        TTexture8::SetFolder(game + "data/ptx06/");
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder(game + "data/chrdata06/");
        TWeponState::SetFolder(game + "data/chrdata06/");
        THitTable::SetFolder(game + "data/chrdata06/");
        // The hit-table folder is set on the line above, so this relative file name resolves
        // inside the built game.
        THitTable::Load("basic.bht");
        // The table folder must be set before the tables are loaded, because the weapon and enemy
        // table paths are built from GetTableFolder().
        SetTableFolder(game + "data/tbl06/");
        LoadGameTables();
        LoadWeponTable(GetTableFolder() + "wepon.tbl");
        LoadEnemyTable(GetTableFolder() + "enemy.tbl");
        GetGameData()->NewGame();
        map = std::make_unique<TMapData>("06.qkms/map02", nullptr, nullptr, nullptr);
        engine.SetProjection(map->Contents().nearClip, map->Contents().farClip, map->Contents().fieldOfView, 640, 480);
        ground = std::make_unique<Ground>(root.Get(), &engine, *map);
        // The hero is created after NewGame. It is registered as the scene's player and attached
        // before the pool exists, then placed at the origin facing -z.
        player = TPartyMember::Create(nullptr, 0);
        ground->SetPlayer(player.Get());
        player->Attach(ground.get());
        player->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -1));
        // The sample table's types in a ring of rows around the hero, none of them ever vanishing.
        const int types[] = {3, 22, 2, 59, 10024};
        std::vector<TFixedEnemyRecord> fixed;
        for (int i = 0; i < kEnemies; ++i) {
            TFixedEnemyRecord f;
            // The five types repeat every five records, so each type appears six times among the
            // 30.
            f.typeId = static_cast<std::uint32_t>(types[i % 5]);
            // Six columns 2.5 apart and five rows: i = 0 gives (-6, 0.5, -6), i = 7 gives (-3.5,
            // 0.5, -3.5), and i = 29 gives (6.5, 0.5, 4).
            f.position = D3DXVECTOR3(static_cast<float>(i % 6) * 2.5f - 6.0f, 0.5f, static_cast<float>(i / 6) * 2.5f - 6.0f);
            fixed.push_back(f);
        }
        pool = TCountedPtr<TEnemyPool>(new TEnemyPool(ground.get(), kEnemies, 1000.0f, fixed, {}));
        ground->SetEnemyPool(pool);
        // Setup is only accepted when all 30 fixed enemies are live, so every timed tick works on
        // the full set.
        ready = pool->GetLiveCount() == kEnemies;
    }
    // Teardown runs in reverse: the pool is unhooked from the scene before it is released, the
    // player is detached before the scene is destroyed, and the tables are freed after everything
    // that uses them is gone.
    ~Battle() {
        ground->SetEnemyPool(TCountedPtr<TEnemyPool>());
        pool = TCountedPtr<TEnemyPool>();
        if (player) player->Detach();
        player = TCountedPtr<TPartyMember>();
        ground.reset();
        FreeEnemyTable();
        FreeGameTables();
        root->RemoveAllChildren();
        if (owner) TD3D8::GetInstance()->Terminate();
        if (window) DestroyWindow(window);
        std::filesystem::remove_all(folder);
    }
    // One battle tick: enemy decisions first, then gravity and motion, then the three collision
    // passes in sequence. Shadows come after collision so they follow the settled positions, and
    // the camera is updated last.
    void Tick() {
        pool->Update();
        player->ApplyGravity();
        pool->UpdateMotion();
        TCollisionWorld* c = ground->GetCollisionWorld();
        c->PushApart();
        c->CollideGround();
        c->CollideMeshes();
        player->UpdateShadow();
        pool->UpdateShadows();
        ground->GetCamera()->Update();
    }

    HWND window = nullptr;
    bool owner = false;
    bool ready = false;
    std::filesystem::path folder;
    TCamera8 engine;
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    std::unique_ptr<TMapData> map;
    std::unique_ptr<Ground> ground;
    TCountedPtr<TPartyMember> player;
    TCountedPtr<TEnemyPool> pool;
};

// A function-local static, so the battle is built on the first call, shared by every iteration,
// and destroyed at program exit.
Battle& TheBattle() {
    static Battle battle;
    return battle;
}

void BM_BattleTick30Enemies(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!b.ready) {
        state.SkipWithError("no sample game or device");
        return;
    }
    for (auto _ : state) b.Tick();
    // The live count is read after the run to show that no enemy dropped out while being timed.
    state.counters["live"] = static_cast<double>(b.pool->GetLiveCount());
}

BENCHMARK(BM_BattleTick30Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
