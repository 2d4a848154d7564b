/*
 * Tests the slot save format end to end: a filled TGameData is written with Save, read back
 * through Load, ProbeSaveChapter and BuildSaveSlotText, and the raw files are inspected or damaged
 * with the fixture's byte helpers. Each file holds a flag byte, a scrambled body and a 32-bit CRC
 * of the scrambled body, placed before or after the body by the low bit of the next TRandom draw.
 * Short, oversized, damaged or foreign-chapter files must give an error code and leave the loading
 * object's checked state as it was. Replacement of a slot is checked by killing a forked child
 * part way through writing the slot's files.
 */
#include "MainCode/Data/TSaveFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "MainCode/Character/TRandom.h"
#include "SaveFixtures.h"
#include "platform/file_testing.h"

namespace {

using kvtest::ReadBytes;
using kvtest::WriteBytes;

// Bytes of the body before the first party record; the header fields read below sit at offsets 0
// (play time), 16, 17 (member index), 21 (save point) and 25 (gold).
constexpr std::size_t kHeader = 29;
// The record's learned count sits at offset 948 of its block, so each learned id adds 4 bytes past
// this size.
constexpr std::size_t kBlock = 952;  // a party record block without learned skills

class SaveFileTest : public kvtest::SaveTest {
protected:
    // A game state with something in every part of the body.
    void Fill() {
        data.SetMusicVolume(30);
        data.SetSeVolume(31);
        data.SetVoiceVolume(32);
        data.SetMiniMapState(false);
        data.SetMemberIndex(1);
        data.SetGold(123456);
        // Member 1 gets non-default values in every array, including zero and negative rates, so
        // the round trip cannot pass on defaults.
        TPartyRecord& r = *data.GetMember(1);
        r.level = 41;
        r.rates = {0.5f, 0.25f, 1.5f, 2.0f, 0.0f, -1.0f};
        r.skillSlots = {7, 0, 9, 0, 0};
        r.weaponPoints[7] = 99;
        r.accessoryPoints[199] = 1000;
        r.savedValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, -10};
        r.learned = {44, 55, 66};
        data.SetFlag(0, 1);
        data.SetFlag(2047, 200);
        data.SetVariable(1023, 1);
        // Item 5 goes in with count 7, then SetRingItem moves it into ring slot 4, which leaves
        // the list holding 3 then 2, as the round trip expects.
        data.AddItem(5, 7);
        data.AddItem(3, 2);
        data.SetRingItem(4, 5);
        data.AddItem(2, 1);
    }
};

// Nine zero bytes must scramble to 0xFF, and bytes of 1 to 0xFD at positions 1 and 9.
TEST(SaveScramble, KnownBytesAndRoundTrip) {
    std::vector<std::uint8_t> body(9, 0);
    ScrambleSaveBody(body);
    EXPECT_EQ(body, std::vector<std::uint8_t>(9, 0xFF));
    std::vector<std::uint8_t> ones(10, 0x01);
    ScrambleSaveBody(ones);
    EXPECT_EQ(ones[1], 0xFD);
    EXPECT_EQ(ones[9], 0xFD);
    // Every byte value appears eight times in a row, and unscrambling the scrambled copy must give
    // it back exactly.
    std::vector<std::uint8_t> all(256 * 8);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i / 8);
    auto copy = all;
    ScrambleSaveBody(copy);
    UnscrambleSaveBody(copy);
    EXPECT_EQ(copy, all);
}

TEST(SaveTexts, CodesAndChapters) {
    // Codes 9 and -1 lie outside the table and give empty text.
    EXPECT_EQ(GetSaveErrorText(0), "エラーは発生しませんでした。");
    EXPECT_EQ(GetSaveErrorText(5), "CRC値が不正です。");
    EXPECT_EQ(GetSaveErrorText(7), "引継ぎに利用可能なセーブデータではありません。");
    EXPECT_EQ(GetSaveErrorText(8), "このバージョンのセーブデータではありません。");
    EXPECT_EQ(GetSaveErrorText(9), "");
    EXPECT_EQ(GetSaveErrorText(-1), "");
    // Save point ranges 0–2, 3–6, 7–10, 11–20, 21–30 and 31–40 map to chapters 1–6; 41 and
    // negative ids give -1.
    const std::pair<std::int32_t, int> chapters[] = {{0, 1},   {2, 1},   {3, 2},   {6, 2},   {7, 3},   {10, 3}, {11, 4},
                                                     {20, 4},  {21, 5},  {30, 5},  {31, 6},  {40, 6},  {41, -1},
                                                     {-1, -1}, {-18360290, -1}};
    for (auto [id, chapter] : chapters) EXPECT_EQ(ChapterFromSavePoint(id), chapter) << id;
    // IsSavePointOfChapter follows the same ranges, so chapters 0 and 7 match no save point.
    EXPECT_TRUE(IsSavePointOfChapter(35, 6));
    EXPECT_FALSE(IsSavePointOfChapter(35, 5));
    EXPECT_FALSE(IsSavePointOfChapter(1, 0));
    EXPECT_FALSE(IsSavePointOfChapter(1, 7));
}

TEST_F(SaveFileTest, SaveAndLoadRoundTrip) {
    Fill();
    // On success no .tmp file is left beside the slot file.
    ASSERT_EQ(data.Save(3), kSaveOk);
    EXPECT_TRUE(kvtest::FileExists("save/sav_03.dat"));
    EXPECT_FALSE(kvtest::FileExists("save/sav_03.dat.tmp"));

    TGameData loaded;
    // NewGame first, so every checked value must come from the file and not from defaults.
    loaded.NewGame();
    ASSERT_EQ(loaded.Load(3, -1), kSaveOk);
    EXPECT_EQ(loaded.GetMusicVolume(), 30u);
    EXPECT_EQ(loaded.GetSeVolume(), 31u);
    EXPECT_EQ(loaded.GetVoiceVolume(), 32u);
    EXPECT_FALSE(loaded.GetMiniMapState());
    EXPECT_EQ(loaded.GetMemberIndex(), 1);
    // Fill never sets the save point; 35 is the fixture's starting one.
    EXPECT_EQ(loaded.GetSavePoint(), 35);
    EXPECT_EQ(loaded.GetGold(), 123456u);
    // Fields are compared with the saving object rather than constants, so values Fill did not
    // set, such as maxHp and stats, must survive too.
    const TPartyRecord& a = *data.GetMember(1);
    const TPartyRecord& b = *loaded.GetMember(1);
    EXPECT_EQ(b.level, 41u);
    EXPECT_EQ(b.maxHp, a.maxHp);
    EXPECT_EQ(b.stats, a.stats);
    EXPECT_EQ(b.rates, a.rates);
    EXPECT_EQ(b.skillSlots, a.skillSlots);
    EXPECT_EQ(b.weaponPoints, a.weaponPoints);
    EXPECT_EQ(b.accessoryPoints, a.accessoryPoints);
    EXPECT_EQ(b.savedValues, a.savedValues);
    EXPECT_EQ(b.learned, a.learned);
    EXPECT_EQ(loaded.GetFlag(0), 1);
    EXPECT_EQ(loaded.GetFlag(2047), 200);
    EXPECT_EQ(loaded.GetVariable(1023), 1);
    EXPECT_EQ(loaded.GetRingSlot(1)->id, 1);
    EXPECT_EQ(loaded.GetRingSlot(4)->id, 5);
    EXPECT_EQ(loaded.GetRingSlot(4)->count, 7);
    ASSERT_EQ(loaded.GetItemCount(), 2u);
    EXPECT_EQ(loaded.GetItemList()[0]->id, 3);
    EXPECT_EQ(loaded.GetItemList()[1]->id, 2);
}

TEST_F(SaveFileTest, FileLayout) {
    data.GetMember(2)->learned = {11, 12};
    data.AddItem(5, 3);
    // Data's own play time is 0, so the stored play time is 0 + 61000 of elapsed clock.
    clock.Advance(61000);
    TRandom::Seed(77);
    std::mt19937 reference(77);
    // The test relies on TRandom drawing like std::mt19937 with the same seed: an odd first draw
    // means the CRC is written first and the flag byte is 1.
    const bool crcFirst = (reference() & 1) != 0;
    ASSERT_EQ(data.Save(0), kSaveOk);
    const auto file = ReadBytes("save/sav_00.dat");
    // Eight records, the two learned ids of record 2, fixed blocks of 2048, 1024 and 40 bytes, the
    // 4-byte item count and one 5-byte item (4-byte id, 1-byte count).
    const std::size_t bodySize = kHeader + 8 * kBlock + 2 * 4 + 2048 + 1024 + 40 + 4 + 5;
    // The 5 extra bytes are the flag byte and the 4-byte CRC.
    ASSERT_EQ(file.size(), 5 + bodySize);
    EXPECT_EQ(file[0], crcFirst ? 1 : 0);
    // The body starts at offset 5 when the CRC leads and at 1 when it trails.
    std::vector<std::uint8_t> stored(file.begin() + (crcFirst ? 5 : 1), file.begin() + (crcFirst ? 5 : 1) + bodySize);
    EXPECT_EQ(GetU32(file, crcFirst ? 1 : 1 + bodySize), Crc32(stored.data(), static_cast<std::int32_t>(bodySize)));
    UnscrambleSaveBody(stored);
    EXPECT_EQ(GetU32(stored, 0), 61000u);                   // play time
    EXPECT_EQ(stored[16], 1);                               // minimap
    // Save point 35 is stored with kSavePointBias added.
    EXPECT_EQ(GetU32(stored, 21), 35u + kSavePointBias);    // save point
    EXPECT_EQ(GetU32(stored, 25), 100000u);                 // gold
    EXPECT_EQ(GetU32(stored, kHeader + 2 * kBlock + 948), 2u);  // L of record 2
    EXPECT_EQ(GetU32(stored, bodySize - 9), 1u);            // M
    EXPECT_EQ(GetU32(stored, bodySize - 5), 5u);
    EXPECT_EQ(stored[bodySize - 1], 3);
    // Saving changes nothing, and the next save draws the next number.
    EXPECT_EQ(data.GetPlayTime(), 0u);
    EXPECT_EQ(data.GetClockStart(), 10000u);
    ASSERT_EQ(data.Save(0), kSaveOk);
    // The second save takes the second draw, so its flag is that draw's low bit.
    EXPECT_EQ(ReadBytes("save/sav_00.dat")[0], reference() & 1);
}

TEST_F(SaveFileTest, PlayTimeIsCappedAtNinetyNineHours) {
    data.SetPlayTime(kMaxSavePlayTime - 10);
    // kMaxSavePlayTime - 10 plus 11 elapsed is one past the cap and is stored as the cap.
    clock.Advance(11);
    ASSERT_EQ(data.Save(1), kSaveOk);
    EXPECT_EQ(GetU32(BodyOf("save/sav_01.dat"), 0), kMaxSavePlayTime);
    // Far beyond: a sum past 32 bits must not come back small.
    data.SetPlayTime(0xFFFFFF00u);
    clock.Advance(0x200);
    ASSERT_EQ(data.Save(1), kSaveOk);
    EXPECT_EQ(GetU32(BodyOf("save/sav_01.dat"), 0), kMaxSavePlayTime);
}

TEST_F(SaveFileTest, CrcPlacementAndDamage) {
    ASSERT_EQ(data.Save(0), kSaveOk);
    auto body = BodyOf("save/sav_00.dat");
    // The same body is written once with the CRC first and once with it last; both must load.
    WriteBody("save/sav_01.dat", body, true);
    WriteBody("save/sav_02.dat", body, false);
    TGameData other;
    EXPECT_EQ(other.Load(1, -1), kSaveOk);
    EXPECT_EQ(other.Load(2, -1), kSaveOk);
    // Any non-zero flag means the CRC comes first.
    auto file = ReadBytes("save/sav_01.dat");
    // A CRC-first file with flag 0x80 still loads.
    file[0] = 0x80;
    WriteBytes("save/sav_03.dat", file);
    EXPECT_EQ(other.Load(3, -1), kSaveOk);
    // One bit flipped at offset 100, inside the body, breaks the CRC.
    file[100] ^= 0x10;
    WriteBytes("save/sav_04.dat", file);
    EXPECT_EQ(other.Load(4, -1), kSaveBadCrc);
}

TEST_F(SaveFileTest, SizeAndOpenFailures) {
    // 1023 bytes is below the accepted size; slot 6 has no file, so it cannot be opened.
    WriteBytes("save/sav_05.dat", std::vector<std::uint8_t>(1023, 0));
    EXPECT_EQ(data.Load(5, -1), kSaveBadSize);
    EXPECT_EQ(data.Load(6, -1), kSaveOpenFailed);
    // A huge file is refused before anything is read into memory.
    { std::ofstream("save/sav_07.dat"); }
    // The file is sized one byte past kMaxSaveFileSize without writing its contents.
    std::filesystem::resize_file("save/sav_07.dat", std::uintmax_t{kMaxSaveFileSize} + 1);
    EXPECT_EQ(data.Load(7, -1), kSaveBadSize);
    // 1024 bytes with a good CRC pass the size check but cannot hold a body.
    WriteBody("save/sav_08.dat", std::vector<std::uint8_t>(1019, 0));
    EXPECT_EQ(data.Load(8, -1), kSaveReadFailed);
    // Gold keeps the fixture's 100000, so the failed load wrote nothing into data.
    EXPECT_EQ(data.GetGold(), 100000u);
}

// Counts and indices inside a body that its CRC vouches for: each damage gives 3 and changes
// nothing.
TEST_F(SaveFileTest, DamagedBodiesGiveReadFailureAndChangeNothing) {
    data.AddItem(5, 3);
    ASSERT_EQ(data.Save(0), kSaveOk);
    const auto good = BodyOf("save/sav_00.dat");
    // The single item takes the last 5 bytes, so its count field starts 9 bytes from the end.
    const std::size_t countM = good.size() - 9;
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t cut;  // bytes taken off the end
    };
    // Worked sizes: the bytes after record 7's count hold 3121 bytes, room for 780 ids, so 781 is
    // one too many; an item count of 2 needs 10 item bytes where 5 remain; members run 0–7;
    // cutting 45 = 5 + 4 + 36 bytes leaves only 4 of the 40-byte block.
    const Case cases[] = {
        {"learned count far too large", kHeader + 948, 0xFFFFFFFFu, 0},
        {"learned count one too many", kHeader + 7 * kBlock + 948, (2048 + 1024 + 40 + 4 + 5) / 4 + 1, 0},
        {"item count too large", countM, 0x40000000u, 0},
        {"item count one too many", countM, 2, 0},
        {"member index 8", 17, 8, 0},
        {"member index -1", 17, 0xFFFFFFFFu, 0},
        {"body ends inside the ring", 0, 0, 45},
    };
    // Flag 9 is set on a fresh game so that any partial load touching flags would show.
    TGameData fresh;
    fresh.NewGame();
    fresh.SetFlag(9, 9);
    for (const Case& c : cases) {
        auto body = good;
        // A case either truncates the body or overwrites one 32-bit field, never both.
        if (c.cut) body.resize(body.size() - c.cut);
        else PutU32(body, c.at, c.value);
        WriteBody("save/sav_09.dat", body);
        EXPECT_EQ(fresh.Load(9, -1), kSaveReadFailed) << c.what;
        EXPECT_EQ(fresh.GetSavePoint(), 0) << c.what;
        EXPECT_EQ(fresh.GetFlag(9), 9) << c.what;
        EXPECT_EQ(fresh.GetItemCount(), 0u) << c.what;
    }
}

TEST_F(SaveFileTest, SaveOfAnotherChapterGivesEightAndChangesNothing) {
    // Save point 12 is in chapter 4, while the fixture's 35 (chapter 6) loads with the same -1
    // argument elsewhere; the refused load must keep gold, save point and flags.
    data.SetSavePoint(12);
    data.SetGold(777);
    data.SetFlag(5, 5);
    ASSERT_EQ(data.Save(0), kSaveOk);
    TGameData other;
    other.NewGame();
    other.SetGold(5);
    EXPECT_EQ(other.Load(0, -1), kSaveOtherVersion);
    EXPECT_EQ(other.GetSavePoint(), 0);
    EXPECT_EQ(other.GetGold(), 5u);
    EXPECT_EQ(other.GetFlag(5), 0);
}

TEST_F(SaveFileTest, LoadRevivesTheFallen) {
    TPartyRecord& r = *data.GetMember(0);
    // Member 0 is saved with hp -5; after loading it has hp 500, mp 50 and an empty use gauge,
    // while member 1 at hp 7 keeps hp and gauge.
    r.hp = -5;
    r.mp = 3;
    r.useGauge = 400;
    data.GetMember(1)->hp = 7;
    data.GetMember(1)->useGauge = 12;
    ASSERT_EQ(data.Save(0), kSaveOk);
    TGameData other;
    ASSERT_EQ(other.Load(0, -1), kSaveOk);
    EXPECT_EQ(other.GetMember(0)->hp, 500);
    EXPECT_EQ(other.GetMember(0)->mp, 50);
    EXPECT_EQ(other.GetMember(0)->useGauge, 0);
    EXPECT_EQ(other.GetMember(1)->hp, 7);
    EXPECT_EQ(other.GetMember(1)->useGauge, 12);
}

TEST_F(SaveFileTest, EmptyIdsAreLeftOut) {
    // Ids 0 and -1 count as empty: only item 5 is written (count field 1), and learned {0, 8, -1}
    // reloads as {8}.
    data.AddItem(0, 3);
    data.AddItem(5, 2);
    data.AddItem(-1, 4);
    data.GetMember(0)->learned = {0, 8, -1};
    ASSERT_EQ(data.Save(0), kSaveOk);
    const auto body = BodyOf("save/sav_00.dat");
    EXPECT_EQ(GetU32(body, body.size() - 9), 1u);
    TGameData other;
    ASSERT_EQ(other.Load(0, -1), kSaveOk);
    ASSERT_EQ(other.GetItemCount(), 1u);
    EXPECT_EQ(other.GetItemList()[0]->id, 5);
    EXPECT_EQ(other.GetItemList()[0]->count, 2);
    EXPECT_EQ(other.GetMember(0)->learned, (std::vector<std::int32_t>{8}));
}

TEST_F(SaveFileTest, LoadLearnsWhatThePointsTeach) {
    data.AddItem(1007, 1);  // a carried weapon
    TPartyRecord& r = *data.GetMember(0);
    r.weaponPoints[7] = 250;             // weapon 1007: two skills
    r.weapon = 1005;
    r.weaponPoints[5] = 60000;           // more than any list holds: all ten, no more
    r.accessories = {2003, 1999};        // 1999 keeps no points
    r.accessoryPoints[3] = 100;
    data.GetMember(3)->weaponPoints[7] = 100;
    data.GetMember(3)->learned = {10070};
    ASSERT_EQ(data.Save(0), kSaveOk);
    TGameData other;
    // Setting the clock before the load does not reach the loaded object, whose clock start stays
    // 0.
    clock.Set(99999);
    ASSERT_EQ(other.Load(0, -1), kSaveOk);
    // Member 0: carried 1007 with 250 points teaches 10070 and 10071, equipped 1005 with 60000
    // points teaches 10050–10059, accessory 2003 with 100 points teaches 20030 and 1999 adds
    // nothing; member 3 already knows 10070 and gets no second copy.
    std::vector<std::int32_t> expected = {10070, 10071};
    for (int i = 0; i < 10; ++i) expected.push_back(10050 + i);
    expected.push_back(20030);
    EXPECT_EQ(other.GetMember(0)->learned, expected);
    EXPECT_EQ(other.GetMember(3)->learned, (std::vector<std::int32_t>{10070}));
    EXPECT_EQ(other.GetClockStart(), 0u);  // the load screens restart the clock themselves
}

TEST_F(SaveFileTest, FailedSavesKeepThePreviousSave) {
    ASSERT_EQ(data.Save(1), kSaveOk);
    const auto before = ReadBytes("save/sav_01.dat");
    data.SetGold(5);
    // The new save cannot be created.
    std::filesystem::create_directory("save/sav_01.dat.tmp");
    EXPECT_EQ(data.Save(1), kSaveCreateFailed);
    EXPECT_EQ(ReadBytes("save/sav_01.dat"), before);
    std::filesystem::remove("save/sav_01.dat.tmp");
    // The new save is written but cannot take the slot's name.
    std::filesystem::create_directory("save/sav_02.dat");
    EXPECT_EQ(data.Save(2), kSaveWriteFailed);
    EXPECT_FALSE(kvtest::FileExists("save/sav_02.dat.tmp"));
    // No save folder at all.
    SetSaveFolder("nowhere/");
    EXPECT_EQ(data.Save(1), kSaveCreateFailed);
}

// Saves slot 3 in a child process that a fault in the file layer kills once `killAt` bytes of
// the slot's files have been written; the child's exit code, or -1.
int SaveKilledAfter(TGameData& data, std::uint64_t killAt) {
    const pid_t child = fork();
    if (child == 0) {
        // Only writes to paths containing sav_03.dat are limited: a write ending at or before
        // killAt passes whole, and one crossing it gets the count of bytes left before killAt, or
        // 0.
        platform::SetFileWriteFault([killAt](const std::string& path, std::uint64_t at, DWORD count) -> DWORD {
            if (path.find("sav_03.dat") == std::string::npos || at + count <= killAt) return count;
            return static_cast<DWORD>(killAt > at ? killAt - at : 0);
        });
        const int code = data.Save(3);
        // _exit ends the child without running the parent's exit handlers or test teardown.
        _exit(code == kSaveOk ? 0 : 1);
    }
    int status = 0;
    // -1 also covers a failed fork and a child ended by a signal instead of an exit.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SaveFileTest, AKillInTheMiddleOfASaveLeavesTheOldSaveOrTheNewOneWhole) {
    // No save yet: a killed save leaves the slot empty.
    EXPECT_EQ(SaveKilledAfter(data, 0), platform::kKilledByFileFault);
    EXPECT_EQ(TGameData().Load(3, -1), kSaveOpenFailed);

    data.SetGold(1111);
    ASSERT_EQ(data.Save(3), kSaveOk);
    const std::uint64_t size = ReadBytes("save/sav_03.dat").size();
    data.SetGold(2222);
    std::vector<std::uint64_t> points;
    // Kill points step by 1 through the first bytes, then by 97 (0…7, 8, 105, 202, …), plus the
    // last byte.
    for (std::uint64_t at = 0; at < size; at += at < 8 ? 1 : 97) points.push_back(at);
    points.push_back(size - 1);
    for (std::uint64_t at : points) {
        SCOPED_TRACE(at);
        // Every cut save must die and leave the earlier save with gold 1111 loadable.
        ASSERT_EQ(SaveKilledAfter(data, at), platform::kKilledByFileFault);
        TGameData slot;
        ASSERT_EQ(slot.Load(3, -1), kSaveOk);
        EXPECT_EQ(slot.GetGold(), 1111u);
    }
    // Written to its end, the save takes the slot; what the killed ones left does not stand
    // in the way of the next.
    EXPECT_EQ(SaveKilledAfter(data, size), 0);
    TGameData slot;
    ASSERT_EQ(slot.Load(3, -1), kSaveOk);
    EXPECT_EQ(slot.GetGold(), 2222u);
    data.SetGold(3333);
    ASSERT_EQ(data.Save(3), kSaveOk);
    ASSERT_EQ(slot.Load(3, -1), kSaveOk);
    EXPECT_EQ(slot.GetGold(), 3333u);
}

TEST_F(SaveFileTest, ProbeSaveChapter) {
    ASSERT_EQ(data.Save(0), kSaveOk);
    data.SetSavePoint(12);
    ASSERT_EQ(data.Save(1), kSaveOk);
    data.SetSavePoint(41);
    ASSERT_EQ(data.Save(2), kSaveOk);
    WriteBytes("save/sav_03.dat", std::vector<std::uint8_t>(2000, 1));
    // Save point 35 gives chapter 6 and 12 gives 4; 41, a file of filler bytes and a missing slot
    // give -1.
    EXPECT_EQ(ProbeSaveChapter(0), 6);
    EXPECT_EQ(ProbeSaveChapter(1), 4);
    EXPECT_EQ(ProbeSaveChapter(2), -1);
    EXPECT_EQ(ProbeSaveChapter(3), -1);
    EXPECT_EQ(ProbeSaveChapter(4), -1);
}

class SlotTextTest : public SaveFileTest {
protected:
    // Every slot line takes three canvas calls: a clear, the slot number at x 0, and the line at
    // (32, 0), the only one that uploads.
    int Build(int slot, bool showForeign = false, int chapter = -1) {
        canvas.calls.clear();
        const int code = BuildSaveSlotText(slot, canvas, showForeign, chapter);
        EXPECT_EQ(canvas.calls.size(), 3u);
        if (canvas.calls.size() == 3) {
            EXPECT_EQ(canvas.calls[0].text, "<clear>");
            EXPECT_FALSE(canvas.calls[0].upload);
            EXPECT_EQ(canvas.calls[1].x, 0);
            EXPECT_FALSE(canvas.calls[1].upload);
            EXPECT_EQ(canvas.calls[2].x, 32);
            EXPECT_EQ(canvas.calls[2].y, 0);
            EXPECT_TRUE(canvas.calls[2].upload);
        }
        return code;
    }
    // The place name padded to 22 bytes (two bytes a Japanese character).
    static std::string Place(int id) {
        const std::string name = "場所" + std::to_string(id);
        return name + std::string(22 - name.size(), ' ');
    }
    std::string Number() const { return canvas.calls.at(1).text; }
    std::string Line() const { return canvas.calls.at(2).text; }
    kvtest::RecordingCanvas canvas;
};

TEST_F(SlotTextTest, OwnSlots) {
    EXPECT_EQ(Build(7), kSaveOpenFailed);
    EXPECT_EQ(Number(), " 7：");
    EXPECT_EQ(Line(), "Empty");

    data.SetMemberIndex(1);
    data.GetMember(1)->level = 8;
    // 3723000 is shown as 01:02:03: 3723 whole seconds are 1 hour, 2 minutes and 3 seconds.
    data.SetPlayTime(3723000);
    ASSERT_EQ(data.Save(12), kSaveOk);
    EXPECT_EQ(Build(12), kSaveOk);
    EXPECT_EQ(Number(), "12：");
    // Member 1's level 8 is shown as 9.
    EXPECT_EQ(Line(), "  セラ Lv: 9 " + Place(35) + " Time [01:02:03] T");

    data.SetSavePoint(12);
    data.SetPlayTime(kMaxSavePlayTime + 5000);
    ASSERT_EQ(data.Save(13), kSaveOk);
    // With showForeign a chapter-4 save still shows its line, play time capped at 99:00:00, though
    // the code is kSaveOtherVersion; without it the line is the error text.
    EXPECT_EQ(Build(13, true), kSaveOtherVersion);
    EXPECT_EQ(Line(), "  セラ Lv: 9 " + Place(12) + " Time [99:00:00] T");
    EXPECT_EQ(Build(13, false), kSaveOtherVersion);
    EXPECT_EQ(Line(), GetSaveErrorText(kSaveOtherVersion));
}

TEST_F(SlotTextTest, DamagedSlots) {
    WriteBytes("save/sav_00.dat", std::vector<std::uint8_t>(1023, 0));
    EXPECT_EQ(Build(0), kSaveBadSize);
    EXPECT_EQ(Line(), GetSaveErrorText(kSaveBadSize));
    // 1024 zero bytes pass the size check but fail the CRC.
    WriteBytes("save/sav_01.dat", std::vector<std::uint8_t>(1024, 0));
    EXPECT_EQ(Build(1), kSaveBadCrc);
    EXPECT_EQ(Line(), GetSaveErrorText(kSaveBadCrc));
    WriteBody("save/sav_02.dat", std::vector<std::uint8_t>(1019, 0));
    EXPECT_EQ(Build(2), kSaveReadFailed);
    EXPECT_EQ(Line(), GetSaveErrorText(kSaveReadFailed));
    // The slot line needs only the records: a body cut inside the item list still shows.
    ASSERT_EQ(data.Save(3), kSaveOk);
    auto body = BodyOf("save/sav_03.dat");
    // The cut falls 100 bytes past the eight records, yet the line still builds from member 0's
    // record.
    body.resize(kHeader + 8 * kBlock + 100);
    WriteBody("save/sav_03.dat", body);
    EXPECT_EQ(Build(3), kSaveOk);
    EXPECT_EQ(Line(), "オルロ Lv:21 " + Place(35) + " Time [00:00:00] T");
}

}  // namespace
