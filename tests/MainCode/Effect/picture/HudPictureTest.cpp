// The battle display over a plain background on the OpenGL device (Mesa's software
// rasteriser), with the sample game's pictures: the status panel at chosen values, the item
// ring open, the skill strip, the hit counter at two and at three digits, and the gain and
// level-up pop-ups in place. Compared with pictures kept beside this file; KV_UPDATE_GOLDEN=1
// writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "../FakeMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TGainPopup.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/THitCounter.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TLevelUpPopup.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "platform/screenshot.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/3d/picture/PictureDevice.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/HudTextures.h"

namespace {

// Device size in pixels; SetUp maps the 640 x 480 screen onto it.
constexpr UINT kWidth = 640;
constexpr UINT kHeight = 480;
// Golden pictures live in the source tree beside this file, so an update writes into the checkout.
const std::string kFolder = std::string(KV_SOURCE_DIR) + "/tests/MainCode/Effect/picture/";

// One 8-bit channel of a packed pixel, e.g. shift 16 on 0xFF406080 gives 0x40 = 64.
int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// Builds the HUD's textures and a loaded table set in a temporary folder, links the table entries
// to those textures, and gives a fake member fixed values for the display to show.
class HudPictureTest : public ::testing::Test {
protected:
    // The folders are saved before they are pointed at the temporary folder, and the tables are
    // loaded before the Find calls below edit them.
    void SetUp() override {
        oldTextures_ = TTexture8::GetFolder();
        oldTables_ = GetTableFolder();
        TTexture8::SetFolder(dir.Path() + "/");
        // An empty sink drops any table fault message instead of reporting it.
        SetTableFaultSink([](const std::string&) {});
        SetTableFolder(dir.Path() + "/");
        LoadGameTables();
        // The 640 x 480 screen maps onto a device of the same size; TearDown restores the same
        // mapping.
        TSprite8::SetScreenSize(640, 480, static_cast<int>(kWidth), static_cast<int>(kHeight));
        using kvtools::MakePtxEntry;
        // A square icon of one colour with a 2-pixel light border, e.g. at size 24 the columns and
        // rows 0, 1, 22 and 23 are border.
        auto square = [](std::uint32_t colour, std::uint32_t size) {
            return kvtools::GenerateImage(size, size, [colour, size](std::uint32_t x, std::uint32_t y) {
                return x < 2 || y < 2 || x + 2 >= size || y + 2 >= size ? 0xFFF0F0F0u : colour;
            });
        };
        // The HUD sprite sheet, which also holds the glyphs the atlas reads as "sprite.ptx/word".
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "sprite.ptx", kvtools::BuildPtx(kvtools::HudSpriteItems())));
        ASSERT_TRUE(kvtools::WriteFileBytes(
            dir / "face.ptx", kvtools::BuildPtx({{"orlo", MakePtxEntry(kvtools::FaceImage(0xFFE0B090), 1)}})));
        ASSERT_TRUE(kvtools::WriteFileBytes(
            dir / "itm_icon.ptx", kvtools::BuildPtx({{"itm01_icon", MakePtxEntry(square(0xFFC0A020, 24), 0)},
                                                     {"itm02_icon", MakePtxEntry(square(0xFFC08060, 24), 0)}})));
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "itemicon.ptx",
                                            kvtools::BuildPtx({{"potion", MakePtxEntry(square(0xFF40A040, 32), 0)},
                                                               {"ether", MakePtxEntry(square(0xFF4060C0, 32), 0)}})));
        // Skill icon entries are named after icon indices 0 and 1, the indices given to skills 120
        // and 121 below.
        ASSERT_TRUE(kvtools::WriteFileBytes(
            dir / "skl_icon.ptx", kvtools::BuildPtx({{GetSkillIconName(0), MakePtxEntry(square(0xFFC04040, 24), 0)},
                                                     {GetSkillIconName(1), MakePtxEntry(square(0xFF8040C0, 24), 0)}})));
        // These edits tie the loaded tables to the texture entries written above, so every drawn
        // part finds a picture.
        FindHrdef(0).face = "orlo";
        FindItem(20).icon = "potion";
        FindItem(21).icon = "ether";
        FindSkill(120).icon = 0;
        FindSkill(121).icon = 1;
        TGameData* data = GetGameData();
        *data->GetRingSlot(1) = {20, 12};
        *data->GetRingSlot(2) = {21, 7};
        // Both skills are learned by member 0 before they are put into slots 0 and 2; slot 1 stays
        // empty.
        for (int skill : {120, 121}) data->LearnSkill(0, skill);
        data->SetSkillSlot(0, 0, 120);
        data->SetSkillSlot(0, 2, 121);

        // Fixed member values, so the gauges, the level-up pop-up and the gain pop-up show the
        // same numbers on every run.
        member.hp = 180;
        member.maxHp = 300;
        member.mp = 15;
        member.maxMp = 50;
        member.useAmount = 50;
        member.level = 11;
        member.exp = 11450;
        member.weaponAbp = 1000;
        member.abpA = 500;
        member.gains = {25, 4, 3, 2, 1, 2};
    }
    // Teardown reverses SetUp: the tables are freed before the sink and folder go back, and the
    // screen mapping and blend mode return to the values the test changes.
    void TearDown() override {
        FreeGameTables();
        SetTableFaultSink(nullptr);
        SetTableFolder(oldTables_);
        TTexture8::SetFolder(oldTextures_);
        TSprite8::SetScreenSize(640, 480, 640, 480);
        TSprite8::SetBlendMode(1);
    }

    // Compares the back buffer with the golden picture of that name.
    void ExpectPicture(const std::string& name) {
        platform::Image image;
        ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), image));
        const std::string golden = kFolder + name;
        // With the variable set, the golden picture is written from this frame first, so the
        // comparison that follows passes by construction.
        if (std::getenv("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(platform::SavePng(image, golden));
        }
        platform::Image expected;
        ASSERT_TRUE(platform::LoadPng(golden, expected)) << golden;
        ASSERT_EQ(expected.width, image.width);
        ASSERT_EQ(expected.height, image.height);
        int differing = 0;
        for (UINT y = 0; y < image.height; ++y)
            for (UINT x = 0; x < image.width; ++x) {
                const std::uint32_t a = image.At(x, y), b = expected.At(x, y);
                // Blue, green and red are compared with a tolerance of 2 each, and alpha is
                // skipped; a pixel counts once whatever number of channels differ.
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(Channel(a, shift) - Channel(b, shift)) > 2) {
                        ++differing;
                        break;
                    }
            }
        // The mismatching frame is saved outside the temporary folder as "<name>.actual.png".
        if (differing) platform::SavePng(image, dir.Path() + "/../" + name + ".actual.png");
        EXPECT_EQ(differing, 0) << "pixels unlike " << name;
    }

    // Built before SetUp runs, so its path is ready when SetUp writes the textures and tables into
    // it.
    kvtest::TempDir dir;
    kvtest::FakeMember member;

private:
    // Folders saved in SetUp and put back in TearDown.
    std::string oldTextures_, oldTables_;
};

TEST_F(HudPictureTest, GaugesRingStripCounterAndPopupsMatchTheGoldenPictures) {
    // The device is made after SetUp has written the textures, so they can load on it.
    kvtest::PictureDevice device("KvHudPicture", kWidth, kHeight);
    ASSERT_TRUE(device.Ready());
    TD3D8* d3d = TD3D8::GetInstance();
    {
        // One glyph atlas is shared by the status panel, the ring, the counter and both pop-ups.
        TGlyphAtlas atlas("sprite.ptx/word");
        TCountedPtr<TStatusGauge> status;
        TStatusGauge::Create(status, &atlas);
        TCountedPtr<TItemRing> ring;
        TItemRing::Create(ring, &atlas);
        TCountedPtr<TSkillGauge> skills;
        TSkillGauge::Create(skills);
        THitCounter counter(&atlas);

        // Each part takes the member once to set itself up before its first Update.
        status->SetCharacter(member);
        ring->Reset(member);
        skills->Refresh(member);
        status->Update(member);
        // The ring held open, turned one place down, at rest.
        member.Press(0x80);
        ring->Update(member);
        member.Press(0x80 | 0x2);
        ring->Update(member);
        for (int i = 0; i < 12; ++i) {
            member.Press(0x80);
            ring->Update(member);
        }
        // The skill strip gets one update under this press before any frame is drawn.
        member.Press(0x400);
        skills->Update(member);

        // A hit count below 0 hides the counter.
        auto frame = [&](int hits, int damage, const std::function<void()>& more) {
            // The count is shown anew in every frame, and ten updates finish its zoom, so every
            // picture has the counter at rest.
            counter.ShowCount(520, 140, hits, damage);
            for (int i = 0; i < 10; ++i) counter.Update();  // the zoom done
            if (hits < 0) counter.Hide();
            ASSERT_TRUE(d3d->CheckLostDevice());
            // The plain background 0x406080; the later draws in this list cover the earlier ones
            // where they overlap.
            d3d->Clear(0xFF406080, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
            d3d->BeginScene();
            d3d->ApplyDefaultStates(false);
            status->Draw(0, 0);
            ring->Draw();
            skills->Draw(0, 416);
            // The counter is drawn with blend mode 1, the mode TearDown also leaves set.
            TSprite8::SetBlendMode(1);
            counter.Draw();
            if (more) more();
            d3d->EndScene();
        };

        // 12 hits and 345 damage put a two-digit and a three-digit number on the screen.
        frame(12, 345, nullptr);
        ExpectPicture("hud_two_and_three_digits.png");

        TGainRecord record;
        record.words = {1, 245, 7, 0, 12, 0, 0};
        // Reset runs after the words are filled in, before the pop-up reads the record.
        record.Reset();
        TGainPopup gain(record, &atlas);
        gain.Show(440, 240);
        const THudMember* player = &member;
        // The level-up pop-up reads the member through a getter that returns the captured pointer.
        TLevelUpPopup levelUp([player] { return player; }, &atlas);
        levelUp.Show(508, 180);
        // 64 and 170 updates bring each pop-up to where it stands in its golden picture.
        for (int i = 0; i < 64; ++i) gain.Update();
        for (int i = 0; i < 170; ++i) levelUp.Update();
        // The member holds the gains back while the level up shows: one pop-up at a time.
        frame(7, 1050, [&] { levelUp.Draw(); });
        ExpectPicture("hud_level_up.png");
        // A count of -1 hides the counter, so only the gain pop-up is drawn over the HUD.
        frame(-1, 0, [&] { gain.Draw(); });
        ExpectPicture("hud_gain.png");
    }
}

}  // namespace
