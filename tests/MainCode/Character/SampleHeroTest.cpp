// The sample game's hero with a weapon of kind 0: its model, event patterns and weapon poses
// agree motion by motion, and it walks, runs, jumps and fights on their real lengths.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class SampleHeroTest : public kvtest::PartyInputTest {
protected:
    void SetUp() override {
        PartyInputTest::SetUp();
        const std::string game = kvtest::SampleGameFolder();
        const auto overwrite = fs::copy_options::overwrite_existing;
        fs::copy_file(game + "/data/msh06/char06/hero01.tob", dir / "char06/hero01.tob", overwrite);
        fs::copy_file(game + "/data/chrdata06/hero01.pat", dir / "hero01.pat", overwrite);
        fs::copy_file(game + "/data/chrdata06/hero01.wpm", dir / "hero01.wpm", overwrite);
        Equip(0, 0);
        hero = std::make_unique<kvtest::RecordingHero>(host, *GetGameData()->GetMember(0));
        // Its own axes are the world's: forward is minus z.
        hero->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void TearDown() override {
        hero.reset();
        PartyInputTest::TearDown();
    }
    void Step(std::uint32_t word = 0) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
        hero->UpdateInBattle();
    }
    // Steps until the member is in the mode (and the action state, in mode 19), at most
    // the ticks given; false when it never got there.
    bool StepUntil(int mode, int state = 0, int ticks = 200, std::uint32_t word = 0) {
        for (int t = 0; t < ticks; ++t) {
            Step(word);
            if (hero->GetControlMode() == mode && (mode != 19 || hero->GetActionState() == state)) return true;
        }
        return false;
    }
    std::unique_ptr<kvtest::RecordingHero> hero;
};

TEST_F(SampleHeroTest, ModelPatternsAndPosesAgreeOnEveryMotion) {
    TMesh8* model = hero->GetModel();
    const int motions = model->GetAnimationCount();
    EXPECT_EQ(motions, 120);
    EXPECT_EQ(hero->GetPatternInfo().GetMotionCount(), static_cast<std::uint32_t>(motions));
    EXPECT_EQ(hero->GetWeponState().GetMotionCount(), static_cast<std::uint32_t>(motions));
    for (int m = 0; m < motions; ++m) {
        const auto frames = static_cast<std::uint32_t>(model->GetGeometry()->GetAnimation(m).frameCount);
        EXPECT_EQ(hero->GetPatternInfo().GetFrameCount(m), frames) << m;
        EXPECT_EQ(hero->GetWeponState().GetFrameCount(m), frames) << m;
    }
    // An item works after frame 4.5.
    EXPECT_GT(model->GetGeometry()->GetAnimation(18).frameCount, 5);
}

TEST_F(SampleHeroTest, TheRecoveryAttackStrikesOnceAndEndsInABlink) {
    hero->SetControlMode(17);
    int strikes = 0;
    for (int t = 0; t < 60 && hero->GetControlMode() == 17; ++t) {
        const float time = hero->GetModel()->GetAnimationTime();
        const std::size_t before = hero->GetAttackObjects().size();
        hero->ControlRecoveryAttack();
        if (hero->GetAttackObjects().size() > before) {
            ++strikes;
            EXPECT_GT(time, 5.0f);
            EXPECT_LE(time, 5.5f);
        }
    }
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(hero->GetControlMode(), 0);
    EXPECT_EQ(hero->GetBlinkDuration(), 90);
}

TEST_F(SampleHeroTest, TheHeroWalksRunsAndStops) {
    ASSERT_TRUE(StepUntil(1, 0, 1, TInput::kUp));
    ASSERT_TRUE(StepUntil(2, 0, 20, TInput::kUp));
    for (int t = 0; t < 30; ++t) Step(TInput::kUp);
    EXPECT_EQ(hero->GetControlMode(), 2);
    EXPECT_LT(hero->GetPosition().z, -1.5f);  // forward
    EXPECT_NEAR(hero->GetPosition().x, 0.0f, 1e-4f);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 0);
}

TEST_F(SampleHeroTest, TheHeroJumpsFallsAndLands) {
    Step(TInput::kC);
    ASSERT_EQ(hero->GetControlMode(), 4);
    ASSERT_TRUE(StepUntil(5, 0, 30));
    hero->SetGroundState(0, true, false, true, false, D3DXVECTOR3(0, 1, 0));
    Step();
    EXPECT_EQ(hero->GetControlMode(), 6);
    hero->SetGroundState(0, true, false, false, false, D3DXVECTOR3(0, 1, 0));
    EXPECT_TRUE(StepUntil(0, 0, 20));
}

TEST_F(SampleHeroTest, TheHeroRunsTheGroundComboOnPressesAndTheCharge) {
    // A tap starts the first step; a press during each step carries the combo on.
    Step(TInput::kA);
    ASSERT_TRUE(StepUntil(19, 25, 5));
    EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), 37);
    for (int state : {27, 29, 31}) {
        Step(TInput::kA);
        ASSERT_TRUE(StepUntil(19, state, 40)) << state;
    }
    ASSERT_TRUE(StepUntil(19, 32, 40));
    EXPECT_TRUE(StepUntil(0, 0, 40));
    // Held past twenty ticks: the charge, then its recovery.
    ASSERT_TRUE(StepUntil(19, 33, 30, TInput::kA));
    EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), 56);
    ASSERT_TRUE(StepUntil(19, 34, 40));
    EXPECT_TRUE(StepUntil(0, 0, 40));
}

}  // namespace
