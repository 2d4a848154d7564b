// Fighters on the recording device: the field fixture with the motion folders pointed at the
// scratch folder, a model with motions, its pattern and weapon-pose files, and a fighter whose
// pure operations record what they are asked.
#pragma once

#include <string>
#include <vector>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Field/THitTable.h"
#include "support/FieldFixture.h"
#include "tools/MotionWriter.h"

namespace kvtest {

class TestFighter : public TFighter {
public:
    explicit TestFighter(const std::string& name, int hp = 100, int maxHp = 100)
        : TFighter(0, 1.0f, 1.0f, true, true, -0.01f, true, true, true, maxHp, hp, 50, 50, 10, 20, 30, 40, 1.0f,
                   1.0f, 1.0f, 1.0f, 1.0f, 1.0f, name) {}
    void Update() override {}
    bool IsAirborne() override { return false; }
    void OnHitLanded(TFighter*, int, int, bool) override {}
    bool IsAttacking() override { return attacking; }
    bool IgnoresShots() override { return false; }
    bool IsHeld() const override { return false; }
    // The parent by the selector, the definition's position, and values of its own that the
    // launches either keep or replace.
    void GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius, int* power,
                         int* element, int* weaponKind) override {
        *parent = def.parentSelector == 1   ? GetLeftWeaponFrame()
                  : def.parentSelector == 2 ? GetRightWeaponFrame()
                                            : GetFramePtr();
        *position = def.position;
        *radius = 9.0f;
        *power = 42;
        *element = 5;
        *weaponKind = 3;
    }
    void DispatchActionEvent(const TPatternRecord& record) override {
        actions.push_back({record.actionCode, GetModel()->GetAnimationTime()});
    }
    void PlaySe(int id) override { sounds.push_back(id); }
    void ReceiveHit(THitVolume* volume) override { hitsTaken.push_back(volume); }
    void SetCamera(TCamera* camera) { camera_ = camera; }

    struct Action {
        int code;
        float time;
    };
    bool attacking = false;
    std::vector<Action> actions;
    std::vector<int> sounds;
    std::vector<THitVolume*> hitsTaken;
};

class FighterTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        oldCharFolder_ = TCharacter::GetFolder();
        oldPatternFolder_ = TPatternInfo::GetFolder();
        oldPoseFolder_ = TWeponState::GetFolder();
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder(dir.Path() + "/");
        TWeponState::SetFolder(dir.Path() + "/");
        THitTable::Clear();
    }
    void TearDown() override {
        THitTable::Clear();
        TCharacter::SetFolder(oldCharFolder_);
        TPatternInfo::SetFolder(oldPatternFolder_);
        TWeponState::SetFolder(oldPoseFolder_);
        FieldTest::TearDown();
    }

    // A model whose motion m has frameCounts[m] frames, each advancing by steps[m] per tick,
    // with the given pattern file and a weapon-pose file of one pose per motion frame unless
    // poses are given.
    void WriteFighter(const std::string& name, const std::vector<int>& frameCounts, const std::vector<float>& steps,
                      const std::vector<kvtools::PatternMotion>& patterns,
                      std::vector<kvtools::WeponPose> poses = {}, std::vector<kvtools::PoseMotion> poseMotions = {}) {
        TMeshFileData model = kvtools::MakeBox(name, 1, 2, 1);
        for (std::size_t m = 0; m < frameCounts.size(); ++m) {
            TMeshFileAnimation a;
            a.name = "motion" + std::to_string(m);
            a.keyIndices.assign(frameCounts[m], 0);
            a.steps.assign(frameCounts[m], steps[m]);
            model.animations.push_back(a);
        }
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / ("char06/" + name + ".tob"), kvtools::BuildMesh(model)));
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / (name + ".pat"), kvtools::BuildPatternFile(patterns)));
        if (poses.empty()) {
            poses.resize(1);
            for (int frames : frameCounts) poseMotions.push_back(kvtools::PoseMotion(frames, 0));
        }
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / (name + ".wpm"), kvtools::BuildWeponPoseFile(poses, poseMotions)));
    }
    // A pattern motion of n empty frames.
    static kvtools::PatternMotion Frames(int n) { return kvtools::PatternMotion(n); }

private:
    std::string oldCharFolder_, oldPatternFolder_, oldPoseFolder_;
};

}  // namespace kvtest
