/*
 * Tests three things: how item, skill, weapon and accessory descriptions are laid out on three
 * text lines; how icon and info sprites are found in picture packs by record name; and how costume
 * textures follow game flags. SetUp points the texture and table folders at empty temporary
 * folders, loads the game tables and makes three 512 by 16 text lines. TearDown resets the two
 * records the tests edit, frees the tables and restores the old folders. Each layout check redraws
 * the expected texts by hand and compares the bitmaps byte for byte.
 */
#include "MainCode/Data/TItemPresentation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"
#include "tools/MeshWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

// TearDown resets both of these records, so edits to them stay within one test.
constexpr std::int32_t kWepon = 1901, kAccessory = 2901;

// What one line should hold: texts at x positions.
using Line = std::vector<std::pair<int, std::string>>;

class ItemPresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldTextures_ = TTexture8::GetFolder();
        oldTables_ = GetTableFolder();
        TTexture8::SetFolder(dir / "");
        // Swallows the faults from loading tables out of an empty folder.
        SetTableFaultSink([](const std::string&) {});
        SetTableFolder(tables / "");
        // With no table files the tables start empty, so each Find in a test inserts a default
        // record that the test then edits in place.
        LoadGameTables();
        for (int i = 0; i < 3; ++i)
            lines[i] = std::make_unique<TText8>("line" + std::to_string(i), 512, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
    }
    void TearDown() override {
        for (auto& line : lines) line.reset();
        FindWepon(kWepon) = TWeponRecord{};
        FindAccessory(kAccessory) = TAccessoryRecord{};
        FreeGameTables();
        SetTableFaultSink(nullptr);
        SetTableFolder(oldTables_);
        TTexture8::SetFolder(oldTextures_);
    }

    void Build(std::int32_t id, bool isSkill) {
        BuildItemDescription(id, isSkill, {lines[0].get(), lines[1].get(), lines[2].get()});
    }
    // Each line against the same texts drawn by hand with the description font.
    void ExpectLines(const std::array<Line, 3>& expected) {
        const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            TText8 reference("reference", 512, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
            // Clear gives a blank line, so an empty Line is compared against an untouched text.
            reference.Clear(false);
            for (const auto& [x, text] : expected[i]) reference.DrawText(x, 0, text, font, false);
            // Compares all 16 rows at stride bytes each, so the positions must match as well as
            // the texts.
            EXPECT_EQ(std::memcmp(reference.GetBits(), lines[i]->GetBits(), 16 * reference.GetStride()), 0)
                << "line " << i << (expected[i].empty() ? " (empty)" : ": " + expected[i][0].second);
        }
    }

    kvtest::TempDir dir;
    kvtest::TempDir tables;
    kvtest::TestDevice device;
    std::unique_ptr<TText8> lines[3];

private:
    std::string oldTextures_, oldTables_;
};

TEST_F(ItemPresentationTest, NothingForNoItemOrIdsBeyondTheAccessories) {
    FindItem(7).description = {"a", "b", "c"};
    // Before each bad id, item 7 first fills the lines with text. An all-empty result therefore
    // shows that the build cleared the lines rather than leaving the old text.
    for (std::int32_t id : {0, -1, 3000, 4500}) {
        Build(7, false);
        Build(id, false);
        ExpectLines({});
    }
    Build(0, true);
    ExpectLines({});
}

TEST_F(ItemPresentationTest, ItemsAndSkillsShowTheirDescriptionAndSpellsTheirCost) {
    FindItem(12).description = {"傷を治す", "", "三行目"};
    Build(12, false);
    // An empty description line still draws, as an empty text at x 0.
    ExpectLines({Line{{0, "傷を治す"}}, Line{{0, ""}}, Line{{0, "三行目"}}});

    struct Case {
        std::int32_t id;
        const char* cost;  // null: no cost line
    } cases[] = {
        {143, "消費MP 弱：100 強：180"}, {101, "消費MP 弱： 20 強： 37"}, {140, "消費MP 弱： 25 強： 45"},
        {156, "消費MP 弱： 65 強：125"}, {108, nullptr}, {99, nullptr}, {160, nullptr},
    };
    // Only some skill ids get a cost text at x 180 on the first line; 108, 99 and 160 get none.
    // Both numbers are padded to three places, so 20 shows as " 20".
    for (const Case& c : cases) {
        FindSkill(c.id).description = {"炎", "x", "y"};
        Build(c.id, true);
        Line first{{0, "炎"}};
        if (c.cost) first.push_back({180, c.cost});
        ExpectLines({first, Line{{0, "x"}}, Line{{0, "y"}}});
    }
}

TEST_F(ItemPresentationTest, WeaponsShowAttackElementOwnerAndTheirHighestSkills) {
    FindSkill(301).name = "斬り";
    FindSkill(302).name = "突き";
    FindSkill(310).name = "奥義";
    TWeponRecord& w = FindWepon(kWepon);
    w.attack = 42;
    w.element = 2;
    w.kind = 9;
    // Nonzero skill slots 0, 1 and 9 appear at x 140, highest slot first, each labelled with (slot
    // + 1) times 100 points. Slot 9 shows as 1000pts, slot 1 as 200 and slot 0 as 100.
    w.skills = {301, 302, 0, 0, 0, 0, 0, 0, 0, 310};
    Build(kWepon, false);
    ExpectLines({Line{{0, "攻撃力：+42"}, {140, "1000pts：奥義"}}, Line{{0, "　属性：水"}, {140, " 200pts：突き"}},
                 Line{{0, "セラ専用"}, {140, " 100pts：斬り"}}});

    struct Case {
        std::int32_t kind, element;
        const char* elementName;
        const char* owner;
    } cases[] = {{5, 1, "火", "オルロ専用"}, {10, 6, "闇", "オルロ専用"}, {3, 0, "無", "セラ専用"},
                 {0, 7, "", ""},               {2, -1, "", ""}};
    // With the skills cleared, only the three fixed texts remain. Elements 7 and -1 leave the
    // element name empty, and kinds 0 and 2 come with no owner text.
    for (const Case& c : cases) {
        w.kind = c.kind;
        w.element = c.element;
        w.skills = {};
        Build(kWepon, false);
        ExpectLines({Line{{0, "攻撃力：+42"}}, Line{{0, std::string("　属性：") + c.elementName}},
                     Line{{0, c.owner}}});
    }
}

TEST_F(ItemPresentationTest, AccessoriesShowDefencesAndTheDefendedElements) {
    TAccessoryRecord& a = FindAccessory(kAccessory);
    a.physicalDefence = 5;
    a.magicDefence = -2;
    struct Case {
        std::array<float, 6> defences;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, "なし"},         {{1, 0, 0, 0, 0.5f, 0}, "火 - 光"},
        {{1, 1, 1, 0, 0, 0}, "火"},           {{0, 0, 0, 0, 0, 2}, "闇"},
        {{1, 1, 1, 1, 1, 1}, "全属性"},       {{0, -1, 0.1f, 1, 1, 1}, "風"},
    };
    // Each defence array changes only the third line; the first two stay fixed by the two defences
    // set above.
    for (const Case& c : cases) {
        a.elementDefences = c.defences;
        Build(kAccessory, false);
        ExpectLines({Line{{0, "物理防御：+5"}}, Line{{0, "魔法防御：+-2"}}, Line{{0, std::string("属性防御：") + c.text}}});
    }
    FindSkill(401).name = "守り";
    // A skill in slot 2 shows as 300pts beside the first line. The cleared defences bring back the
    // no-element text.
    a.skills = {0, 0, 401, 0, 0, 0, 0, 0, 0, 0};
    a.elementDefences = {};
    Build(kAccessory, false);
    ExpectLines({Line{{0, "物理防御：+5"}, {140, " 300pts：守り"}}, Line{{0, "魔法防御：+-2"}},
                 Line{{0, "属性防御：なし"}}});
}

TEST_F(ItemPresentationTest, IconsAndPicturesComeFromTheirPacksByRecordName) {
    std::vector<kvtools::PtxItem> items;
    std::uint32_t width = 2;
    // The widths grow from 2 to 6, so a sprite's width shows which entry it came from: potion is
    // 2, act00_skl is 4 and atk12_skl is 5.
    for (const char* name : {"potion", "potion_info", "act00_skl", "atk12_skl", "fire_info"}) {
        const auto image = kvtools::GenerateImage(width++, 1, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
        items.push_back({name, kvtools::MakePtxEntry(image, 0)});
    }
    // All four packs hold the same five entries, and the texture name records which pack and entry
    // were used.
    for (const char* pack : {"itemicon.ptx", "iteminfo.ptx", "skl_icon.ptx", "skillinfo.ptx"})
        kvtest::WriteBytes(dir / pack, kvtools::BuildPtx(items));
    FindItem(20).icon = "potion";
    FindItem(20).infoImage = "potion_info";
    FindSkill(120).infoImage = "fire_info";
    EXPECT_EQ(LoadItemIconSprite(20)->GetTexture().GetName(), "itemicon.ptx/potion");
    EXPECT_EQ(LoadItemIconSprite(20)->GetWidth(), 2u);
    EXPECT_EQ(LoadItemInfoSprite(20)->GetTexture().GetName(), "iteminfo.ptx/potion_info");
    EXPECT_EQ(LoadSkillInfoSprite(120)->GetTexture().GetName(), "skillinfo.ptx/fire_info");
    // Skill icons are named from the icon index rather than a table record. Index 38 has no entry
    // in the pack, giving width 0, and index 255 gets no texture at all.
    EXPECT_EQ(LoadSkillIconSprite(0)->GetTexture().GetName(), "skl_icon.ptx/act00_skl");
    EXPECT_EQ(LoadSkillIconSprite(37)->GetWidth(), 5u);
    EXPECT_EQ(LoadSkillIconSprite(38)->GetWidth(), 0u);
    EXPECT_EQ(LoadSkillIconSprite(255)->GetTexture().GetTexture(), nullptr);
    // The table lacks item 999, so no texture is loaded.
    EXPECT_EQ(LoadItemIconSprite(999)->GetTexture().GetTexture(), nullptr) << "an id the table lacks";

    const char* expected[] = {"act00_skl", "act04_skl", "mag00_skl", "mag05_skl", "pow00_skl",
                              "pow10_skl", "bon00_skl", "bon02_skl", "atk00_skl", "atk12_skl"};
    const std::uint8_t indices[] = {0, 4, 5, 10, 11, 21, 22, 24, 25, 37};
    // Each prefix covers a run of indices, counted from the start of its run: 0 to 4 act, 5 to 10
    // mag, 11 to 21 pow, 22 to 24 bon, and from 25 atk. For example, 37 minus 25 gives atk12_skl.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_STREQ(GetSkillIconName(indices[i]), expected[i]);
}

TEST_F(ItemPresentationTest, CostumesFollowTheirFlags) {
    std::vector<kvtools::PtxItem> items;
    // Every pack holds all seven names, so only the name chosen from the flags decides the result.
    for (const char* name : {"hero", "hero01", "hero02", "heroine", "heroine01", "heroine02", "villager"}) {
        const auto image = kvtools::GenerateImage(1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; });
        items.push_back({name, kvtools::MakePtxEntry(image, 0)});
    }
    kvtest::WriteBytes(dir / "hero.ptx", kvtools::BuildPtx(items));
    kvtest::WriteBytes(dir / "heroine.ptx", kvtools::BuildPtx(items));
    kvtest::WriteBytes(dir / "town.ptx", kvtools::BuildPtx(items));
    TMesh8::SetMeshPath(dir / "");
    auto mesh = [&](const std::string& texture) {
        kvtest::WriteBytes(dir / "m.msh", kvtools::BuildMesh(kvtools::MakeBox("m", 1, 1, 1, {}, texture)));
        return TMesh8::Load("m.msh");
    };
    struct Case {
        const char* texture;
        std::uint8_t hero, heroine;
        const char* result;
    } cases[] = {
        {"hero.ptx/hero01", 2, 0, "hero.ptx/hero02"},
        {"hero.ptx/hero01", 3, 0, "hero.ptx/hero01"},  // no costume 3: kept
        {"hero.ptx/hero02", 0, 1, "hero.ptx/hero"},
        {"heroine.ptx/heroine", 2, 1, "heroine.ptx/heroine01"},
        {"town.ptx/villager", 1, 1, "town.ptx/villager"},
    };
    for (const Case& c : cases) {
        // Flag 560 takes each case's hero value and 561 its heroine value. A texture switches to
        // the numbered entry for that value, with 0 giving the plain name. A number with no entry
        // keeps the old texture, and a town texture stays as it is.
        GetGameData()->SetFlag(560, c.hero);
        GetGameData()->SetFlag(561, c.heroine);
        TMesh8 m = mesh(c.texture);
        SetCostumeTexture(0, m);
        EXPECT_EQ(m.GetMaterial(0)->GetTexture().GetName(), c.result) << c.texture;
    }
    // Resets the global mesh path so that it no longer points at this test's folder.
    TMesh8::SetMeshPath("");
}

}  // namespace
