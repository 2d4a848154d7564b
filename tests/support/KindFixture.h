// A party member of one weapon kind on a model whose motions all have four frames of one
// step, driven by the shared helpers (support/PartyFixture.h) that run its action states and
// tell where it went.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Character/TRandom.h"
#include "support/PartyFixture.h"

namespace kvtest {

// Hit effects of the kinds draw from the shared generator: the tests after these find it as
// it was.
class AnyKindTest : public MemberDriveTest {
protected:
    void SetUp() override {
        MemberDriveTest::SetUp();
        oldRandom_ = TRandom::Save();
    }
    void TearDown() override {
        actor = nullptr;
        TRandom::Restore(oldRandom_);
        MemberDriveTest::TearDown();
    }
    // A model of the name whose motions (as many as given) all have four frames of one step.
    void WriteKindModel(const char* model, int motions = kModelMotions) {
        WriteFighter(model, std::vector<int>(motions, kFrames), std::vector<float>(motions, 1.0f),
                     std::vector<kvtools::PatternMotion>(motions, Frames(kFrames)));
    }

private:
    TRandom::State oldRandom_;
};

template <int Kind>
class KindTest : public AnyKindTest {
protected:
    void SetUp() override {
        AnyKindTest::SetUp();
        const char* model = GetPartyKindInfo(Kind).models[0];
        WriteKindModel(model);
        Equip(0, Kind);
        member = std::make_unique<TPartyMemberKind<Kind>>(host, *GetGameData()->GetMember(0), model);
        actor = member.get();
        // Its own axes are the world's: backward is plus z.
        member->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void TearDown() override {
        actor = nullptr;
        member.reset();
        AnyKindTest::TearDown();
    }

    std::unique_ptr<TPartyMemberKind<Kind>> member;
};

}  // namespace kvtest
