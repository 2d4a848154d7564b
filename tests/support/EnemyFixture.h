// Enemies on the recording device: the party fixture's hero standing at the origin of a bare
// scene, an enemy model with the 26 motions every enemy class uses, the gauge sprites, and a
// record per enemy type the test asks for.
#pragma once

#include <string>
#include <vector>

#include "MainCode/Character/TEnemyKind.h"
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TimeStop.h"
#include "support/PartyFixture.h"
#include "tools/PtxWriter.h"

namespace kvtest {

class EnemyFixture : public PartyFixture {
protected:
    static constexpr int kMotions = 26;
    static constexpr int kMotionFrames = 4;

    void SetUp() override {
        PartyFixture::SetUp();
        savedRandom_ = TRandom::Save();
        TRandom::Seed(1234);
        auto solid = [](std::uint32_t w, std::uint32_t h) {
            return kvtools::MakePtxEntry(kvtools::GenerateImage(w, h, [](std::uint32_t, std::uint32_t) { return 0xFFFF0000u; }), 0);
        };
        WritePtx("sprite.ptx", {{"guage08", solid(64, 8)}, {"bar00", solid(64, 64)}, {"window22", solid(8, 8)}});
        WriteFighter("slime", std::vector<int>(kMotions, kMotionFrames), std::vector<float>(kMotions, 1.0f),
                     std::vector<kvtools::PatternMotion>(kMotions, Frames(kMotionFrames)));
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/board00.msh",
                                            kvtools::BuildMesh(kvtools::MakePlaneGrid("board00", 1, 1, 1, 1))));
        // What a defeated enemy leaves.
        std::filesystem::create_directories(dir / "item");
        for (const char* mesh : {"item/coin00.msh", "item/hukuro00.msh"})
            ASSERT_TRUE(kvtools::WriteFileBytes(dir / mesh, kvtools::BuildMesh(kvtools::MakeBox("m", 1, 1, 1))));
        player = Make(0, 0);
        scene.SetPlayer(player.Get());
        player->Attach(&scene);
    }
    void TearDown() override {
        scene.SetEnemyPool(TCountedPtr<TEnemyPool>());
        pool = TCountedPtr<TEnemyPool>();
        if (player) player->Detach();
        scene.SetPlayer(nullptr);
        player = TCountedPtr<TPartyMember>();
        SetTimeStop(false, nullptr, nullptr);
        FreeEnemyTable();
        TRandom::Restore(savedRandom_);
        PartyFixture::TearDown();
    }
    // A record of the type on the slime model; the rest as the test sets it.
    TEnemyRecord& Record(int typeId) {
        TEnemyRecord& r = FindEnemy(typeId);
        r.id = typeId;
        r.name = "slime";
        r.size = 0.5f;
        r.characterA = 1;
        r.gravity = -0.01f;
        r.susceptibility = {1, 1, 1};
        r.maxHp = r.hp = 100;
        r.stats = {10, 10, 10, 10};
        r.rates = {1, 1, 1, 1, 1, 1};
        r.baseLevel = 1;
        r.model = "slime";
        r.soundSet = "slime";
        return r;
    }
    // A pool of the map parts, its prototypes from the records.
    TEnemyPool& MakePool(int maxLive, float maxDistance, const std::vector<TFixedEnemyRecord>& fixed,
                         const std::vector<TSpawnPointRecord>& points) {
        scene.SetEnemyPool(TCountedPtr<TEnemyPool>());
        pool = TCountedPtr<TEnemyPool>(new TEnemyPool(&scene, maxLive, maxDistance, fixed, points));
        scene.SetEnemyPool(pool);
        return *pool;
    }
    // One enemy of the type placed by a pool with no spawn points.
    TCountedPtr<TEnemy> Place(int typeId, const D3DXVECTOR3& at, bool fixed = true) {
        if (!pool) MakePool(100, 1000.0f, {}, {});
        pool->Preload(typeId);
        const D3DXVECTOR3 facing(0, 0, 1);
        return pool->Spawn(typeId, &at, &facing, 1000.0f, fixed);
    }
    BareScene scene{root.Get()};
    TCountedPtr<TPartyMember> player;
    TCountedPtr<TEnemyPool> pool;

private:
    TRandom::State savedRandom_;
};

}  // namespace kvtest
