// The party of the sample game's new game builds through the factory from the sample game's
// own files: each member's model, motion patterns, weapon poses, trail and weapon.
#include <gtest/gtest.h>

#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TWeponTable.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"

namespace {

// Points the mesh, model, pattern, pose and table folders at the sample game, loads its tables and
// starts a new game; TearDown puts every folder back.
class SamplePartyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters, since each folder below is built by appending to it.
        const std::string game = kvtest::SampleGameFolder() + "/";
        TMesh8::SetMeshPath(game + "data/msh06/");
        // Unlike the other folders, this one is relative and carries no game folder.
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder(game + "data/chrdata06/");
        TWeponState::SetFolder(game + "data/chrdata06/");
        SetTableFolder(game + "data/tbl06/");
        // The weapon table is read from the folder just set, and NewGame runs only after every
        // table is loaded.
        LoadGameTables();
        LoadWeponTable(GetTableFolder() + "wepon.tbl");
        GetGameData()->NewGame();
    }
    // Restores in the reverse order of SetUp, with the values captured at construction.
    void TearDown() override {
        FreeGameTables();
        SetTableFolder(oldTables_);
        TWeponState::SetFolder(oldPoses_);
        TPatternInfo::SetFolder(oldPatterns_);
        TCharacter::SetFolder(oldModels_);
        TMesh8::SetMeshPath(oldMeshes_);
    }

private:
    // These initializers run before SetUp, so they hold the folders in force before the test
    // changed them.
    std::string oldMeshes_ = TMesh8::GetMeshPath(), oldModels_ = TCharacter::GetFolder();
    std::string oldPatterns_ = TPatternInfo::GetFolder(), oldPoses_ = TWeponState::GetFolder();
    std::string oldTables_ = GetTableFolder();
    kvtest::TestDevice device_;
};

TEST_F(SamplePartyTest, BothMembersOfANewGameBuildWithMotionsForEveryControlMode) {
    const struct {
        int member;
        int kind;
        const char* model;
    } members[] = {{0, 0, "hero01"}, {1, 3, "heroine03"}};
    for (const auto& m : members) {
        const TCountedPtr<TPartyMember> member = TPartyMember::Create(nullptr, m.member);
        ASSERT_TRUE(member) << m.model;
        // Reads the weapon from the new game's member record, so this checks NewGame's equipment
        // through the weapon table.
        EXPECT_EQ(FindWepon(GetGameData()->GetMember(m.member)->weapon).kind, m.kind);
        EXPECT_EQ(member->GetFramePtr()->GetName(), m.model);
        // The pattern and pose tables hold every motion of the model, frame for frame.
        TMesh8* model = member->GetModel();
        // Each control mode plays a motion, so the model needs at least that many.
        ASSERT_GE(model->GetAnimationCount(), TPartyMember::kControlModes);
        for (int motion = 0; motion < model->GetAnimationCount(); ++motion) {
            const auto frames = model->GetGeometry()->GetAnimation(motion).frameCount;
            EXPECT_EQ(member->GetPatternInfo().GetFrameCount(motion), static_cast<std::uint32_t>(frames)) << m.model << " motion " << motion;
            EXPECT_EQ(member->GetWeponState().GetFrameCount(motion), static_cast<std::uint32_t>(frames)) << m.model << " motion " << motion;
        }
        EXPECT_GE(member->GetRightAfterImage()->GetEdgeCount(), 7);
        // A weapon in either hand is enough.
        EXPECT_TRUE(member->GetRightWeapon() || member->GetLeftWeapon());
        EXPECT_FALSE(member->GetExpTable().empty());
        EXPECT_FALSE(member->GetSeSet().GetIds().empty());
    }
}

}  // namespace
