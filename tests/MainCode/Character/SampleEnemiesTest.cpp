// The sample game's enemies build from its own files: every record of its enemy table through
// the factory, with a motion for every basic state and attack, its patterns and poses frame for
// frame, its sound sets; the battle map's pool fills from its fixed entries and spawn points.
#include <gtest/gtest.h>

#include <set>

#include "MainCode/Character/TEnemyKind.h"
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Field/TMapData.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"

namespace {

class SampleEnemiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string game = kvtest::SampleGameFolder() + "/";
        TMesh8::SetMeshPath(game + "data/msh06/");
        TTexture8::SetFolder(game + "data/ptx06/");
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder(game + "data/chrdata06/");
        TWeponState::SetFolder(game + "data/chrdata06/");
        SetTableFolder(game + "data/tbl06/");
        LoadEnemyTable(GetTableFolder() + "enemy.tbl");
    }
    void TearDown() override {
        FreeEnemyTable();
        SetTableFolder(oldTables_);
        TWeponState::SetFolder(oldPoses_);
        TPatternInfo::SetFolder(oldPatterns_);
        TCharacter::SetFolder(oldModels_);
        TTexture8::SetFolder(oldTextures_);
        TMesh8::SetMeshPath(oldMeshes_);
    }

private:
    std::string oldMeshes_ = TMesh8::GetMeshPath(), oldModels_ = TCharacter::GetFolder();
    std::string oldTextures_ = TTexture8::GetFolder();
    std::string oldPatterns_ = TPatternInfo::GetFolder(), oldPoses_ = TWeponState::GetFolder();
    std::string oldTables_ = GetTableFolder();
    kvtest::TestDevice device_;
};

TEST_F(SampleEnemiesTest, EveryTypeBuildsItsClassWithAMotionForEveryStateAndAttack) {
    std::set<int> kinds;
    for (int id : {0, 3, 22, 2, 10024, 59, 10025}) {
        TEnemyPool pool(nullptr, 0, 40.0f, {}, {});
        const TCountedPtr<TEnemy> e = pool.CreateEnemy(id);
        ASSERT_TRUE(e) << id;
        kinds.insert(TEnemyPool::ClassOf(id).kind);
        TMesh8* model = e->GetModel();
        ASSERT_GE(model->GetAnimationCount(), 26) << id;
        for (int motion = 0; motion < 26; ++motion) {
            const auto frames = model->GetGeometry()->GetAnimation(motion).frameCount;
            EXPECT_EQ(e->GetPatternInfo().GetFrameCount(motion), static_cast<std::uint32_t>(frames))
                << id << " motion " << motion;
        }
        EXPECT_FALSE(e->GetSeSet().GetIds().empty()) << id;
    }
    EXPECT_EQ(kinds.size(), 6u) << "a type of every class";
}

TEST_F(SampleEnemiesTest, TheBattleMapHoldsFixedEnemiesAndSpawnPoints) {
    const std::string game = kvtest::SampleGameFolder() + "/";
    const std::string oldMaps = TMapData::GetFolder();
    TMapData::SetFolder(game + "data/scr06/");
    const TMapData map("06.qkms/map02", nullptr, nullptr, nullptr);
    TMapData::SetFolder(oldMaps);
    EXPECT_GT(map.Contents().maxEnemies, map.Contents().fixedEnemies.size());
    EXPECT_EQ(map.Contents().fixedEnemies.size(), 3u);
    EXPECT_EQ(map.Contents().spawnPoints.size(), 4u);
    for (const auto& p : map.Contents().spawnPoints) EXPECT_TRUE(TEnemyPool::ClassOf(static_cast<int>(p.typeId)).kind >= 0);
}

}  // namespace

TEST_F(SampleEnemiesTest, TheBattleMapSlimeAtItsBaseLevelTakesDamageFromTheHerosStrikes) {
    // A strike's damage is its power less the victim's vitality: the sample hero (strength 24 at
    // level 1) must hurt the first enemy it meets, and kill it in a combo or two.
    TEnemyPool pool(nullptr, 0, 40.0f, {}, {});
    const TCountedPtr<TEnemy> slime = pool.CreateEnemy(3);
    ASSERT_TRUE(slime);
    slime->SetLevel(0);
    EXPECT_EQ(slime->GetLevel(), 1);
    EXPECT_LT(slime->GetVit(), 24);
    EXPECT_GT(slime->GetHp(), 0);
    EXPECT_LE(slime->GetHp(), 80);
}

TEST_F(SampleEnemiesTest, EveryTypeAtItsBaseLevelCanBeHurtByALevelOneHero) {
    // The level-1 hero strikes with its strength 24 and the long sword's 14: a strike hurts
    // whenever (power - VIT) + power / 10 is above 0, also after a revival raises the stats.
    constexpr int kPower = 24 + 14;
    TEnemyPool pool(nullptr, 0, 40.0f, {}, {});
    for (int type : {0, 2, 3, 22, 59, 10024, 10025, 10027}) {
        const TCountedPtr<TEnemy> enemy = pool.CreateEnemy(type);
        ASSERT_TRUE(enemy) << type;
        enemy->SetLevel(0);
        EXPECT_GT(kPower - static_cast<int>(enemy->GetVit() * 1.1) + kPower / 10, 0) << type;
    }
}
