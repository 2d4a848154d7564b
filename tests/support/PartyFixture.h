// Party members on the recording device: the fighter fixture with the tables a member is built
// from (EXP, ability points, skills, hero definitions, items, save points, weapons) and a model
// with twenty motions for every member's weapon kind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Data/TableFixtures.h"
#include "support/FighterFixture.h"
#include "tools/ShapeGenerators.h"
#include "tools/TableWriter.h"

namespace kvtest {

inline constexpr int kWeaponOfKind = 1100;  // weapon 1100 + k is of kind k

class PartyFixture : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        std::filesystem::create_directories(dir / "tbl");
        std::filesystem::create_directories(dir / "wepon");
        oldTableFolder_ = GetTableFolder();
        SetTableFolder(dir.Path() + "/tbl/");
        for (const char* table : {"ex.tbl", "abp.tbl"}) {
            kvtools::TableWriter w;
            for (std::uint32_t v : {10u, 20u, 30u}) w.Row(v);
            ASSERT_TRUE(w.Write(dir / (std::string("tbl/") + table)));
        }
        std::vector<TSkillRecord> skills(3);
        skills[0].id = 100;
        skills[0].kind = 1;
        skills[1].id = 2005;
        skills[1].kind = 4;  // a skill of weapon kind 0
        skills[2].id = 2105;
        skills[2].kind = 5;  // a skill of weapon kind 1
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        std::vector<THrdefRecord> heroes(2);
        heroes[0].id = 0;
        heroes[0].characterTables = "orlo";
        heroes[1].id = 1;
        heroes[1].characterTables = "sela";
        kvtest::WriteTable(dir / "tbl/hrdef.tbl", heroes);
        kvtest::WriteTable(dir / "tbl/item.tbl", std::vector<TItemRecord>(1));
        kvtest::WriteTable(dir / "tbl/svp.tbl", std::vector<TSvpRecord>(1));
        LoadGameTables();
        GetGameData()->NewGame();
        std::vector<TWeponRecord> wepons;
        for (int kind = 0; kind < 12; ++kind) wepons.push_back({kWeaponOfKind + kind, "w", kind, 10, 1.0f, kind % 7, {}, "blade"});
        wepons.push_back({kWeaponOfKind + 8 + 10000, "w", 8, 10, 1.0f, 3, {}, "blade"});
        kvtest::WriteTable(dir / "tbl/wepon.tbl", wepons);
        LoadWeponTable(dir / "tbl/wepon.tbl");
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "wepon/blade.msh",
                                            kvtools::BuildMesh(kvtools::MakeBox("blade", 0.1f, 0.1f, 1.0f))));
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/sword01.msh",
                                            kvtools::BuildMesh(kvtools::MakeTrailStrip("sword01", 8))));
        for (const char* status : {"poison", "sickness", "confusion", "fear", "slow", "silence", "boost"})
            ASSERT_TRUE(kvtools::WriteFileBytes(dir / (std::string("effect/icon_status_") + status + ".msh"),
                                                kvtools::BuildMesh(kvtools::MakeBox(status, 1, 1, 1))));
        for (const char* model : {"hero01", "heroine01", "hero02", "heroine02", "heroine03", "hero04", "hero05",
                                  "heroine06", "hero07", "heroine08"})
            WriteFighter(model, std::vector<int>(20, 2), std::vector<float>(20, 1.0f),
                         std::vector<kvtools::PatternMotion>(20, Frames(2)));
    }
    void TearDown() override {
        FreeGameTables();
        SetTableFolder(oldTableFolder_);
        FighterTest::TearDown();
    }
    // The member's equipped weapon becomes one of the kind.
    static void Equip(int member, int kind) { GetGameData()->GetMember(member)->weapon = kWeaponOfKind + kind; }
    TCountedPtr<TPartyMember> Make(int member, int kind) {
        Equip(member, kind);
        return TPartyMember::Create(nullptr, member);
    }

private:
    std::string oldTableFolder_;
};

}  // namespace kvtest
