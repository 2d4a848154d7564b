/*
 * Builds sprites from texture-pack entry names, taken from the item and skill tables or from a
 * fixed icon list. It writes three description lines whose layout depends on whether the id is a
 * skill, an item, a weapon or an accessory. Each line gets its own text at x 0, and spell costs
 * and taught skills are drawn further right on those same lines before all three are uploaded.
 * Costume textures are swapped according to game flags.
 */
#include "MainCode/Data/TItemPresentation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "MainCode/Data/FormatText.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

namespace {

const char* const kSkillIcons[] = {
    "act00_skl", "act01_skl", "act02_skl", "act03_skl", "act04_skl",                           // 0-4
    "mag00_skl", "mag01_skl", "mag02_skl", "mag03_skl", "mag04_skl", "mag05_skl",              // 5-10
    "pow00_skl", "pow01_skl", "pow02_skl", "pow03_skl", "pow04_skl", "pow05_skl", "pow06_skl",  // 11-17
    "pow07_skl", "pow08_skl", "pow09_skl", "pow10_skl",                                         // 18-21
    "bon00_skl", "bon01_skl", "bon02_skl",                                                      // 22-24
    "atk00_skl", "atk01_skl", "atk02_skl", "atk03_skl", "atk04_skl", "atk05_skl", "atk06_skl",  // 25-31
    "atk07_skl", "atk08_skl", "atk09_skl", "atk10_skl", "atk11_skl", "atk12_skl",              // 32-37
};
// The count is derived from the array, so GetSkillIconName's bound follows the list; the assert
// catches an entry added or removed.
constexpr std::size_t kSkillIconCount = sizeof kSkillIcons / sizeof kSkillIcons[0];
static_assert(kSkillIconCount == 38);

const char* const kElements[] = {"無", "火", "水", "風", "土", "光", "闇"};

// Indexed like the ten skill slots of a weapon or accessory: slot i is shown with threshold
// (i+1)*100.
const char* const kThresholds[] = {" 100", " 200", " 300", " 400", " 500",
                                   " 600", " 700", " 800", " 900", "1000"};

// Spell costs of the skills 100-159 by id minus its decade; the decade 140 costs more.
constexpr unsigned long kWeakCost[7] = {12, 20, 35, 50, 75, 95, 65};
// Paired by index with kWeakCost, so id 105 shows weak 95 and strong 175.
constexpr unsigned long kStrongCost[7] = {22, 37, 65, 90, 140, 175, 125};
constexpr unsigned long kWeakCost140[7] = {25, 40, 70, 100, 150, 190, 130};
constexpr unsigned long kStrongCost140[7] = {45, 75, 130, 180, 280, 350, 250};

// Horizontal offsets for text drawn onto a description line after its own text at x 0.
constexpr int kCostX = 180;
constexpr int kSkillLinesX = 140;

const char* const kCostumeFlags[][4] = {
    // texture name part, flag 0, 1, 2
    {"hero.ptx/", "hero.ptx/hero", "hero.ptx/hero01", "hero.ptx/hero02"},
    {"heroine.ptx/", "heroine.ptx/heroine", "heroine.ptx/heroine01", "heroine.ptx/heroine02"},
};
// The value 0-2 of these game flags picks the texture in columns 1-3 of the matching kCostumeFlags
// row.
constexpr std::int32_t kCostumeFlag[2] = {560, 561};

TCountedPtr<TSprite8> SpriteOf(const std::string& name) {
    return TCountedPtr<TSprite8>(new TSprite8(name, D3DPOOL_MANAGED, 0));
}

const char* ElementName(std::int32_t element) { return element >= 0 && element <= 6 ? kElements[element] : ""; }

// The defended elements: none, all six, two named, otherwise the first alone.
std::string ElementDefenceText(const std::array<float, 6>& defences) {
    // defences[e] maps to kElements[e + 1], skipping the first entry; positive values at 1 and 5
    // give names 2 and 6 joined by " - ", while three to five defended elements show only the
    // first.
    std::vector<const char*> names;
    for (std::size_t e = 0; e < defences.size(); ++e)
        if (defences[e] > 0.0f) names.push_back(kElements[e + 1]);
    if (names.empty()) return "なし";
    if (names.size() == 6) return "全属性";
    if (names.size() == 2) return Format("%s - %s", names[0], names[1]);
    return names[0];
}

// The skills a weapon or an accessory teaches, highest threshold first, three at most.
void DrawSkillLines(const std::array<std::int32_t, 10>& skills, const std::array<TText8*, 3>& lines,
                    const TFont8& font) {
    std::size_t line = 0;
    // Walks i from 9 down to 0 so the highest thresholds fill lines first; slots holding 0 are
    // skipped, and at most three lines are drawn.
    for (std::size_t i = skills.size(); i-- > 0 && line < lines.size();) {
        if (skills[i] == 0) continue;
        const std::string text = Format("%spts：%s", kThresholds[i], FindSkill(skills[i]).name.c_str());
        lines[line++]->DrawText(kSkillLinesX, 0, text, font, false);
    }
}

}  // namespace

TCountedPtr<TSprite8> LoadItemIconSprite(std::int32_t itemId) {
    return SpriteOf("itemicon.ptx/" + FindItem(itemId).icon);
}

TCountedPtr<TSprite8> LoadItemInfoSprite(std::int32_t itemId) {
    return SpriteOf("iteminfo.ptx/" + FindItem(itemId).infoImage);
}

TCountedPtr<TSprite8> LoadSkillInfoSprite(std::int32_t skillId) {
    return SpriteOf("skillinfo.ptx/" + FindSkill(skillId).infoImage);
}

const char* GetSkillIconName(std::uint8_t iconIndex) {
    return iconIndex < kSkillIconCount ? kSkillIcons[iconIndex] : "";
}

TCountedPtr<TSprite8> LoadSkillIconSprite(std::uint8_t iconIndex) {
    // An index past the list gives an empty name, which is passed on without the pack prefix.
    const std::string name = GetSkillIconName(iconIndex);
    return SpriteOf(name.empty() ? name : "skl_icon.ptx/" + name);
}

void BuildItemDescription(std::int32_t id, bool isSkill, const std::array<TText8*, 3>& lines) {
    // Ids 0 and -1 are checked before isSkill, so they clear the lines without an upload for
    // skills too.
    if (id == 0 || id == -1) {
        for (TText8* line : lines) line->Clear(true);
        return;
    }
    for (TText8* line : lines) line->Clear(false);
    const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    auto draw = [&](std::size_t line, const std::string& text) { lines[line]->DrawText(0, 0, text, font, false); };

    if (isSkill) {
        const TSkillRecord& skill = FindSkill(id);
        for (std::size_t i = 0; i < 3; ++i) draw(i, skill.description[i]);
        if (id >= 100 && id <= 159) {
            // The last digit picks the cost column and the tens pick the dearer arrays: id 143
            // gives index 3 in decade 14, so weak 100 and strong 180; ids ending in 7-9 show no
            // cost.
            const std::int32_t index = id % 10;
            if (index <= 6) {
                const bool dear = id / 10 == 14;
                const std::string cost = Format("消費MP 弱：%3lu 強：%3lu", (dear ? kWeakCost140 : kWeakCost)[index],
                                                (dear ? kStrongCost140 : kStrongCost)[index]);
                lines[0]->DrawText(kCostX, 0, cost, font, false);
            }
        }
    } else if (id < 1000) {
        const TItemRecord& item = FindItem(id);
        for (std::size_t i = 0; i < 3; ++i) draw(i, item.description[i]);
    } else if (id < 2000) {
        const TWeponRecord& wepon = FindWepon(id);
        draw(0, Format("攻撃力：+%lu", static_cast<unsigned long>(static_cast<std::uint32_t>(wepon.attack))));
        draw(1, Format("　属性：%s", ElementName(wepon.element)));
        switch (wepon.kind) {
            case 5: case 6: case 7: case 8: case 10: draw(2, "オルロ専用"); break;
            case 3: case 4: case 9: case 11: draw(2, "セラ専用"); break;
            default: break;
        }
        DrawSkillLines(wepon.skills, lines, font);
    } else if (id < 3000) {
        const TAccessoryRecord& accessory = FindAccessory(id);
        draw(0, Format("物理防御：+%ld", static_cast<long>(accessory.physicalDefence)));
        draw(1, Format("魔法防御：+%ld", static_cast<long>(accessory.magicDefence)));
        draw(2, "属性防御：" + ElementDefenceText(accessory.elementDefences));
        DrawSkillLines(accessory.skills, lines, font);
    }
    for (TText8* line : lines) line->Upload();
}

void SetCostumeTexture(std::int32_t, TMesh8& mesh) {
    TMaterial8* material = mesh.EditMaterial(0);
    TGameData* data = GetGameData();
    if (!material || !data) return;
    const std::string& name = material->GetTexture().GetName();
    for (std::size_t who = 0; who < 2; ++who) {
        // Column 0 is the pack prefix; the first row whose prefix occurs in the texture name
        // decides, and the function returns after it, changed or not.
        if (name.find(kCostumeFlags[who][0]) == std::string::npos) continue;
        const std::uint8_t flag = data->GetFlag(kCostumeFlag[who]);
        // A flag above 2 leaves the texture unchanged.
        if (flag <= 2) material->SetTexture(TTexture8::Load(kCostumeFlags[who][1 + flag], D3DPOOL_MANAGED, 0));
        return;
    }
}
