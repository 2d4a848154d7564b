/*
 * Turns the running game into save files and back. Save copies live state into a TSaveImage,
 * MakeSaveBody serialises it with TSaveWriter, ScrambleSaveBody scrambles the bytes and
 * MakeSaveFileBytes frames them with the flag and CRC. ReadSaveFile checks the frame and
 * unscrambles, ParseSaveBody decodes into a fresh image, and only after both succeed does Load
 * copy the image into TGameData. The slot line and the chapter probe reuse the same read path and
 * change no game state. Save points are stored with kSavePointBias added, so every reader converts
 * back through SavePoint or subtracts the bias.
 */
#include "MainCode/Data/TSaveFile.h"

#include <algorithm>
#include <cstdio>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TCarryOver.h"
#include "MainCode/Data/FormatText.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSaveCursor.h"
#include "MainCode/Data/TSvpTable.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "MainCode/Data/TWeponTable.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

// The count is taken modulo 8, so any byte index can be passed; a count of 0 returns b as is.
// Example: b = 0x81, n = 1 gives 0x103, cut to 0x03.
std::uint8_t RotateLeft(std::uint8_t b, unsigned n) {
    n &= 7;
    return n ? static_cast<std::uint8_t>((b << n) | (b >> (8 - n))) : b;
}
// Inverse of RotateLeft for the same count: 0x03 rotated right by 1 is 0x81 again.
std::uint8_t RotateRight(std::uint8_t b, unsigned n) {
    n &= 7;
    return n ? static_cast<std::uint8_t>((b >> n) | (b << (8 - n))) : b;
}

// Inclusive on both ends; the six chapter ranges touch but never overlap, so each id from 0 to 40
// belongs to exactly one chapter.
struct SavePointRange {
    std::uint32_t first, last;
};
// By chapter 1-6.
const SavePointRange kChapterRanges[6] = {{0, 2}, {3, 6}, {7, 10}, {11, 20}, {21, 30}, {31, 40}};

// Five bytes per stack, id then count; ParseSaveBody's Fits(count, 5) depends on this size.
void WriteStack(TSaveWriter& out, const TItemStack& s) {
    out.S32(s.id);
    out.U8(s.count);
}
// The count is read only if the id was, so a short body stops at the first field that does not
// fit.
bool ReadStack(TSaveReader& in, TItemStack& s) { return in.S32(s.id) && in.U8(s.count); }

// Both 0 and -1 mark an empty entry; such entries are dropped when items are written and when
// items or learned skills are read.
bool IsNoItem(std::int32_t id) { return id == 0 || id == -1; }

}  // namespace

// ---- Names, texts, chapters ----

std::string MakeSaveFilePath(int slot, int chapter) {
    // Slot is zero-padded to two digits, so slot 3 gives a name ending in sav_03.dat.
    return Format("%ssav_%02d.dat", GetChapterSaveFolder(chapter).c_str(), slot);
}

// A code outside the enum gives an empty string, so drawing it shows nothing.
std::string GetSaveErrorText(int code) {
    switch (code) {
        case kSaveOk: return "エラーは発生しませんでした。";
        case kSaveOpenFailed: return "ファイルオープンに失敗しました。";
        case kSaveCreateFailed: return "ファイル作成に失敗しました。";
        case kSaveReadFailed: return "ファイルの読み取りに失敗しました。";
        case kSaveWriteFailed: return "ファイルの書き込みに失敗しました。";
        case kSaveBadCrc: return "CRC値が不正です。";
        case kSaveBadSize: return "ファイルサイズが不正です。";
        case kSaveNotCarryOver: return "引継ぎに利用可能なセーブデータではありません。";
        case kSaveOtherVersion: return "このバージョンのセーブデータではありません。";
        default: return std::string();
    }
}

// The id is compared as unsigned, so a negative save point wraps to a large value and falls in no
// range. Example: save point 5, chapter 2 checks 3 <= 5 <= 6 and returns true.
bool IsSavePointOfChapter(std::int32_t savePoint, int chapter) {
    if (chapter < 1 || chapter > 6) return false;
    const std::uint32_t id = static_cast<std::uint32_t>(savePoint);
    const SavePointRange& r = kChapterRanges[chapter - 1];
    return id >= r.first && id <= r.last;
}

// Ranges do not overlap, so the first match is the only one; -1 means the id is outside 0-40.
int ChapterFromSavePoint(std::int32_t savePoint) {
    for (int chapter = 1; chapter <= 6; ++chapter)
        if (IsSavePointOfChapter(savePoint, chapter)) return chapter;
    return -1;
}

// ---- Body bytes ----

void ScrambleSaveBody(std::vector<std::uint8_t>& body) {
    // Each byte is inverted, then rotated left by its index modulo 8, so the rotation pattern
    // repeats every eight bytes. Example: 0x01 at index 1 becomes 0xFE, then 0xFD.
    for (std::size_t j = 0; j < body.size(); ++j)
        body[j] = RotateLeft(static_cast<std::uint8_t>(~body[j]), static_cast<unsigned>(j));
}

void UnscrambleSaveBody(std::vector<std::uint8_t>& body) {
    // Undoes the scramble in reverse order: rotate right by the same index, then invert. The index
    // counts from the first body byte, so the flag and CRC must already be stripped, as
    // ReadSaveFile does.
    for (std::size_t j = 0; j < body.size(); ++j)
        body[j] = static_cast<std::uint8_t>(~RotateRight(body[j], static_cast<unsigned>(j)));
}

// The order here is the file format and must match Read field for field; fixed arrays are written
// without a count, and only learned carries a 32-bit count before its entries.
void TPartyRecord::Write(TSaveWriter& out) const {
    out.S32(id);
    out.U32(level);
    out.U32(experience);
    out.S32(maxHp);
    out.S32(maxMp);
    out.S32(useGaugeMax);
    out.S32(hp);
    out.S32(mp);
    out.S32(useGauge);
    for (std::int32_t v : stats) out.S32(v);
    for (float v : rates) out.F32(v);
    out.S32(weapon);
    for (std::int32_t v : accessories) out.S32(v);
    for (std::int32_t v : skillSlots) out.S32(v);
    for (std::uint16_t v : weaponPoints) out.U16(v);
    for (std::uint16_t v : accessoryPoints) out.U16(v);
    for (std::int32_t v : savedValues) out.S32(v);
    out.U32(static_cast<std::uint32_t>(learned.size()));
    for (std::int32_t v : learned) out.S32(v);
}

bool TPartyRecord::Read(TSaveReader& in) {
    // Chaining through ok means the first short read skips every later read.
    bool ok = in.S32(id) && in.U32(level) && in.U32(experience) && in.S32(maxHp) && in.S32(maxMp) &&
              in.S32(useGaugeMax) && in.S32(hp) && in.S32(mp) && in.S32(useGauge);
    for (std::int32_t& v : stats) ok = ok && in.S32(v);
    for (float& v : rates) ok = ok && in.F32(v);
    ok = ok && in.S32(weapon);
    for (std::int32_t& v : accessories) ok = ok && in.S32(v);
    for (std::int32_t& v : skillSlots) ok = ok && in.S32(v);
    for (std::uint16_t& v : weaponPoints) ok = ok && in.U16(v);
    for (std::uint16_t& v : accessoryPoints) ok = ok && in.U16(v);
    for (std::int32_t& v : savedValues) ok = ok && in.S32(v);
    std::uint32_t count = 0;
    // Fits(count, 4) checks the body still holds count four-byte entries, so a damaged count
    // cannot reserve beyond the body; it also guarantees every S32 in the loop below succeeds.
    if (!ok || !in.U32(count) || !in.Fits(count, 4)) return false;
    learned.clear();
    learned.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t skill = 0;
        in.S32(skill);
        // Empty entries are consumed but not kept, so learned can end shorter than count.
        if (!IsNoItem(skill)) learned.push_back(skill);
    }
    return true;
}

// Writes the layout ParseSaveBody reads: header scalars, party records, flag and variable arrays,
// ring stacks, then a count and the non-empty item stacks. The reserve is only a size hint; the
// vector grows past it when needed.
std::vector<std::uint8_t> MakeSaveBody(const TSaveImage& image) {
    std::vector<std::uint8_t> body;
    body.reserve(102400);
    TSaveWriter out(body);
    out.U32(image.playTime);
    out.U32(image.musicLevel);
    out.U32(image.seLevel);
    out.U32(image.voiceLevel);
    out.U8(image.miniMap);
    out.S32(image.memberIndex);
    out.U32(image.storedSavePoint);
    out.U32(image.gold);
    for (const TPartyRecord& r : image.members) r.Write(out);
    out.Bytes(image.flags.data(), image.flags.size());
    out.Bytes(image.variables.data(), image.variables.size());
    for (const TItemStack& s : image.ring) WriteStack(out, s);
    // The count uses the same IsNoItem test as the loop below, so it equals the number of stacks
    // written.
    const auto written = std::count_if(image.items.begin(), image.items.end(),
                                       [](const TItemStack& s) { return !IsNoItem(s.id); });
    out.U32(static_cast<std::uint32_t>(written));
    for (const TItemStack& s : image.items)
        if (!IsNoItem(s.id)) WriteStack(out, s);
    return body;
}

// On failure out may be partly filled, which is why callers parse into a fresh image and copy it
// only on success.
bool ParseSaveBody(const std::vector<std::uint8_t>& body, TSaveImage& out, bool whole) {
    TSaveReader in(body.data(), body.size());
    if (!(in.U32(out.playTime) && in.U32(out.musicLevel) && in.U32(out.seLevel) && in.U32(out.voiceLevel) &&
          in.U8(out.miniMap) && in.S32(out.memberIndex) && in.U32(out.storedSavePoint) && in.U32(out.gold)))
        return false;
    // Every reader of the member index uses it to pick a record.
    if (out.memberIndex < 0 || out.memberIndex >= TGameData::kMembers) return false;
    // Each record reads its own learned list, so a bad count in any one record fails the whole
    // parse.
    for (TPartyRecord& r : out.members)
        if (!r.Read(in)) return false;
    // A summary parse stops here; flags, variables, ring and items keep their defaults.
    if (!whole) return true;
    if (!in.Bytes(out.flags.data(), out.flags.size()) || !in.Bytes(out.variables.data(), out.variables.size()))
        return false;
    for (TItemStack& s : out.ring)
        if (!ReadStack(in, s)) return false;
    std::uint32_t count = 0;
    // Five bytes per stack, matching WriteStack; after this check none of the ReadStack calls in
    // the loop can run short.
    if (!in.U32(count) || !in.Fits(count, 5)) return false;
    out.items.clear();
    out.items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TItemStack s;
        ReadStack(in, s);
        if (!IsNoItem(s.id)) out.items.push_back(s);
    }
    return true;
}

// The CRC covers only the scrambled body, not the flag. Layout is flag, CRC, body when crcFirst,
// else flag, body, CRC; either way the file is five bytes longer than the body.
std::vector<std::uint8_t> MakeSaveFileBytes(const std::vector<std::uint8_t>& scrambledBody, bool crcFirst) {
    const std::uint32_t crc = Crc32(scrambledBody.data(), static_cast<std::int32_t>(scrambledBody.size()));
    std::vector<std::uint8_t> file;
    file.reserve(scrambledBody.size() + 5);
    TSaveWriter out(file);
    out.U8(crcFirst ? 1 : 0);
    if (crcFirst) out.U32(crc);
    out.Bytes(scrambledBody.data(), scrambledBody.size());
    if (!crcFirst) out.U32(crc);
    return file;
}

int ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& body, std::uint8_t* flagOut,
                 std::uint32_t* crcOut) {
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) return kSaveOpenFailed;
    const std::uint32_t size = file.GetSize();
    // Size is checked before any allocation; the 1024-byte minimum also keeps size - 5 from
    // wrapping.
    if (size == INVALID_FILE_SIZE || size < kMinSaveFileSize || size > kMaxSaveFileSize) return kSaveBadSize;
    std::uint8_t flag = 0;
    std::uint32_t crc = 0;
    // Body length is file size minus the flag byte and the four CRC bytes, whichever side the CRC
    // is on.
    std::vector<std::uint8_t> bytes(size - 5);
    if (!file.Read(&flag, 1)) return kSaveReadFailed;
    // Any nonzero flag is taken as CRC first.
    if (flag != 0 && !file.Read(&crc, 4)) return kSaveReadFailed;
    if (!file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return kSaveReadFailed;
    if (flag == 0 && !file.Read(&crc, 4)) return kSaveReadFailed;
    // The CRC is checked on the still-scrambled bytes, the same bytes MakeSaveFileBytes hashed.
    if (Crc32(bytes.data(), static_cast<std::int32_t>(bytes.size())) != crc) return kSaveBadCrc;
    UnscrambleSaveBody(bytes);
    // body is replaced only on success; on every error return it keeps what the caller passed in.
    body.swap(bytes);
    if (flagOut) *flagOut = flag;
    if (crcOut) *crcOut = crc;
    return kSaveOk;
}

// ---- The game's saves ----

int TGameData::Save(std::int32_t slot) {
    TSaveImage image;
    // Elapsed time is an unsigned 32-bit difference, so it stays right across one wrap of
    // timeGetTime; the sum is widened to 64 bits so it cannot overflow before the clamp to 99
    // hours.
    const std::uint64_t played = std::uint64_t{playTime_} + static_cast<std::uint32_t>(timeGetTime() - clockStart_);
    image.playTime = static_cast<std::uint32_t>(std::min<std::uint64_t>(played, kMaxSavePlayTime));
    image.musicLevel = musicLevel_;
    image.seLevel = seLevel_;
    image.voiceLevel = voiceLevel_;
    image.miniMap = miniMap_;
    image.memberIndex = memberIndex_;
    // The addition wraps modulo 2^32; SavePoint subtracts the bias again on load.
    image.storedSavePoint = static_cast<std::uint32_t>(savePoint_) + kSavePointBias;
    image.gold = gold_;
    image.members = members_;
    image.flags = flags_;
    image.variables = variables_;
    image.ring = ring_;
    image.items.reserve(items_.size());
    // items_ holds counted pointers; the image takes its own copies of the stacks.
    for (const auto& stack : items_) image.items.push_back(*stack);
    std::vector<std::uint8_t> body = MakeSaveBody(image);
    ScrambleSaveBody(body);

    // The new save goes to a file of its own first; only once it is whole and closed does it
    // take the slot's name, so a failure on the way leaves the previous save as it was.
    const std::string path = MakeSaveFilePath(slot, -1);
    const std::string temp = path + ".tmp";
    TFile file;
    if (!file.Create(false, GENERIC_WRITE, temp)) return kSaveCreateFailed;
    // The layout is chosen at random on each save; ReadSaveFile accepts either.
    const bool crcFirst = (TRandom::Next() & 1) != 0;
    const std::vector<std::uint8_t> bytes = MakeSaveFileBytes(body, crcFirst);
    bool ok = file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // A throw from Close counts as a failed write, so the slot is not replaced.
    try {
        file.Close();
    } catch (...) {
        ok = false;
    }
    // REPLACE_EXISTING lets the move overwrite the slot's file, and WRITE_THROUGH makes the call
    // return only after the move is flushed.
    if (ok) ok = MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        // The temporary file is removed on any failure; the slot's previous file is left as it
        // was.
        DeleteFileA(temp.c_str());
        return kSaveWriteFailed;
    }
    return kSaveOk;
}

int TGameData::Load(std::int32_t slot, std::int32_t chapter) {
    std::vector<std::uint8_t> body;
    // Chapter -1 reads this game's own slot; any other chapter reads that chapter's save folder
    // for carry-over.
    const int code = ReadSaveFile(MakeSaveFilePath(slot, chapter), body);
    if (code != kSaveOk) return code;
    // The whole body is decoded before anything is taken, so a damaged one changes nothing.
    TSaveImage image;
    if (!ParseSaveBody(body, image)) return kSaveReadFailed;
    // A save of another chapter is refused before anything is taken: the game goes on as it was.
    if (chapter == -1 && !IsSavePointOfChapter(image.SavePoint(), static_cast<int>(GetChapterNumber())))
        return kSaveOtherVersion;

    // From here on the image is known to be whole and is copied in.
    playTime_ = image.playTime;
    SetMusicVolume(image.musicLevel);
    SetSeVolume(image.seLevel);
    SetVoiceVolume(image.voiceLevel);
    miniMap_ = image.miniMap;
    memberIndex_ = image.memberIndex;
    savePoint_ = image.SavePoint();
    SetGold(image.gold);

    members_ = image.members;
    flags_ = image.flags;
    variables_ = image.variables;
    ring_ = image.ring;
    items_.clear();
    // Each stack becomes its own heap object owned by a counted pointer.
    for (const TItemStack& s : image.items) items_.push_back(TCountedPtr<TItemStack>(new TItemStack(s)));
    ApplyVolumes();
    // Only a save read from another chapter's folder is converted; chapters 5 and 6 share one
    // conversion, and other chapters get none.
    if (chapter != -1) {
        selectedSkillSlot_ = 0;
        switch (GetChapterNumber()) {
            case 2: CarryOverToChapter2(); break;
            case 3: CarryOverToChapter3(); break;
            case 4: CarryOverToChapter4(); break;
            case 5:
            case 6: CarryOverToChapter5(); break;
            default: break;
        }
    }
    // Effects are cleared and derived state rebuilt only after members_ and items_ hold the loaded
    // values, which RelearnFromPoints reads.
    for (auto& effect : itemEffects_) effect.Clear();
    ReviveFallen();
    RelearnFromPoints();
    UpdateMasteryFlags();
    return kSaveOk;
}

// Rebuilds learned skills from saved points: each full 100 points on a weapon or accessory learns
// the next skill of its ten-entry list. Example: 350 points learn the first three; 1500 would give
// 15 but is capped at 10.
void TGameData::RelearnFromPoints() {
    // Points never exceed 1000 in a save the game wrote, but a damaged one may hold more than
    // the ten skills of a list can answer.
    const auto count = [](const std::uint16_t* points) {
        // A null points pointer counts as zero skills, so nothing is learned for that item.
        return points ? std::min<std::size_t>(*points / 100, 10) : std::size_t{0};
    };
    const auto learnFirst = [this](int member, std::size_t n, const std::array<std::int32_t, 10>& skills) {
        for (std::size_t i = 0; i < n; ++i) LearnSkill(member, skills[i]);
    };
    const auto learnWepon = [&](int member, std::int32_t id) {
        if (const std::size_t n = count(members_[member].WeponPoints(id))) learnFirst(member, n, FindWepon(id).skills);
    };
    const auto learnAccessory = [&](int member, std::int32_t id) {
        if (const std::size_t n = count(members_[member].AccessoryPoints(id)))
            learnFirst(member, n, FindAccessory(id).skills);
    };
    for (const auto& stack : items_) {
        const std::uint8_t kind = FindItem(stack->id).kind;
        // Kind 1 is handled as a weapon and kind 2 as an accessory; every other kind has no points
        // and is skipped.
        if (kind != 1 && kind != 2) continue;
        // Points are kept per member, so each held weapon or accessory is checked for every
        // member.
        for (int r = 0; r < kMembers; ++r) {
            if (kind == 1)
                learnWepon(r, stack->id);
            else
                learnAccessory(r, stack->id);
        }
    }
    // Each member's equipped weapon and both accessory slots are walked too, so their points count
    // whether or not the same id is in items_.
    for (int r = 0; r < kMembers; ++r) {
        learnWepon(r, members_[r].weapon);
        learnAccessory(r, members_[r].accessories[0]);
        learnAccessory(r, members_[r].accessories[1]);
    }
}

// ---- Probes and the slot line ----

int ProbeSaveChapter(int slot) {
    std::vector<std::uint8_t> body;
    if (ReadSaveFile(MakeSaveFilePath(slot, -1), body) != kSaveOk) return -1;
    // Skips the fields before storedSavePoint: four U32, one U8 and one S32 make 21 bytes, an
    // offset that must follow MakeSaveBody's order.
    TSaveReader in(body.data(), body.size());
    std::uint32_t stored = 0;
    std::uint8_t skip[21];
    if (!in.Bytes(skip, sizeof skip) || !in.U32(stored)) return -1;
    // Subtracting the bias modulo 2^32 undoes the addition made in Save.
    return ChapterFromSavePoint(static_cast<std::int32_t>(stored - kSavePointBias));
}

int BuildSaveSlotText(int slot, TText8& text, bool showForeign, int chapter) {
    const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    text.Clear(false);
    text.DrawText(0, 0, Format("%2d：", slot), font, false);
    const auto draw = [&](const std::string& line) { text.DrawText(32, 0, line, font, true); };

    std::vector<std::uint8_t> body;
    const int code = ReadSaveFile(MakeSaveFilePath(slot, chapter), body);
    // A file that cannot be opened is shown as an empty slot.
    if (code == kSaveOpenFailed) {
        draw("Empty");
        return code;
    }
    TSaveImage image;
    // Only the header and party records are parsed; that is all this line draws.
    if (code == kSaveOk && !ParseSaveBody(body, image, false)) {
        draw(GetSaveErrorText(kSaveReadFailed));
        return kSaveReadFailed;
    }
    if (code != kSaveOk) {
        draw(GetSaveErrorText(code));
        return code;
    }

    // Play time is clamped to 99 hours so the hour field stays within two digits. Example: 3723000
    // ms gives 1 hour, 123000 ms left for 2 minutes, then 3 seconds: 01:02:03.
    const std::uint32_t t = std::min(image.playTime, kMaxSavePlayTime);
    // memberIndex was range-checked by ParseSaveBody, so the record index is valid; the level is
    // shown plus one.
    std::string line = Format("%6s Lv:%2lu %-22s Time [%02d:%02d:%02d]", FindHrdef(image.memberIndex).name.c_str(),
                              static_cast<unsigned long>(image.members[image.memberIndex].level + 1),
                              FindSvp(image.SavePoint()).place.c_str(), static_cast<int>(t / 3600000),
                              static_cast<int>(t % 3600000 / 60000), static_cast<int>(t % 60000 / 1000));
    // The stored value is at least the bias only for a nonnegative id whose sum did not wrap;
    // those lines get a " T" suffix.
    if (image.storedSavePoint >= kSavePointBias) line += " T";

    if (chapter == -1) {
        // A save of another chapter in this game's slot is drawn in full or as an error depending
        // on showForeign, but returns kSaveOtherVersion either way.
        if (!IsSavePointOfChapter(image.SavePoint(), static_cast<int>(GetChapterNumber()))) {
            draw(showForeign ? line : GetSaveErrorText(kSaveOtherVersion));
            return kSaveOtherVersion;
        }
    } else if (!CanCarryOver(chapter, image.SavePoint())) {
        draw(GetSaveErrorText(kSaveNotCarryOver));
        return kSaveNotCarryOver;
    }
    draw(line);
    return kSaveOk;
}
