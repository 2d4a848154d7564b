// Save files: one per slot, a flag byte, a CRC-32 and a scrambled body. The flag, drawn at
// random on every save, says whether the CRC stands before (1) or after (0) the body. Also the
// slot line of the save and load screens and the save-point ranges that tie a save to a chapter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"

class TText8;

enum TSaveResult : int {
    kSaveOk = 0,
    kSaveOpenFailed = 1,     // also an empty slot
    kSaveCreateFailed = 2,
    kSaveReadFailed = 3,     // also a body too short for the counts inside it
    kSaveWriteFailed = 4,
    kSaveBadCrc = 5,
    kSaveBadSize = 6,
    kSaveNotCarryOver = 7,
    kSaveOtherVersion = 8,
};

// Stored save point = save point id + this, modulo 2^32.
constexpr std::uint32_t kSavePointBias = 18360290;
// 99 hours in milliseconds.
constexpr std::uint32_t kMaxSavePlayTime = 356400000;
constexpr std::uint32_t kMinSaveFileSize = 1024;
// Far above any save the game can write (about 20 KB with every skill learned); a larger file is
// refused before anything is allocated for it.
constexpr std::uint32_t kMaxSaveFileSize = 16u * 1024 * 1024;

// "<folder>sav_NN.dat" in the save folder of the chapter (-1: this game's own).
std::string MakeSaveFilePath(int slot, int chapter);
std::string GetSaveErrorText(int code);

int ChapterFromSavePoint(std::int32_t savePoint);
bool IsSavePointOfChapter(std::int32_t savePoint, int chapter);
// The chapter of the save in this game's slot, or -1 when the slot holds no readable save.
int ProbeSaveChapter(int slot);
// Draws the slot's summary line and returns the code of what was found.
int BuildSaveSlotText(int slot, TText8& text, bool showForeign, int chapter);

// The byte scramble of the body; index counts from the first body byte.
void ScrambleSaveBody(std::vector<std::uint8_t>& body);
void UnscrambleSaveBody(std::vector<std::uint8_t>& body);

// What a save body holds, unscrambled and decoded.
struct TSaveImage {
    std::uint32_t playTime = 0;
    std::uint32_t musicLevel = 0;
    std::uint32_t seLevel = 0;
    std::uint32_t voiceLevel = 0;
    std::uint8_t miniMap = 0;
    std::int32_t memberIndex = 0;
    std::uint32_t storedSavePoint = kSavePointBias;  // as in the file
    std::uint32_t gold = 0;
    std::array<TPartyRecord, TGameData::kMembers> members;
    std::array<std::uint8_t, TGameData::kFlags> flags{};
    std::array<std::uint8_t, TGameData::kVariables> variables{};
    std::array<TItemStack, TGameData::kRingSlots> ring{};
    std::vector<TItemStack> items;

    std::int32_t SavePoint() const { return static_cast<std::int32_t>(storedSavePoint - kSavePointBias); }
};

// Reads and checks a save file: size, flag, CRC. On success body holds the unscrambled body;
// flag and crc (when given) receive the header as stored.
int ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& body, std::uint8_t* flag = nullptr,
                 std::uint32_t* crc = nullptr);
// Decodes an unscrambled body; with whole false it stops after the party records. False when the
// body ends before its contents do or names a member index outside 0-7.
bool ParseSaveBody(const std::vector<std::uint8_t>& body, TSaveImage& out, bool whole = true);
// The unscrambled body of an image; item entries with id 0 or -1 are left out.
std::vector<std::uint8_t> MakeSaveBody(const TSaveImage& image);
// A whole save file around a body that is already scrambled.
std::vector<std::uint8_t> MakeSaveFileBytes(const std::vector<std::uint8_t>& scrambledBody, bool crcFirst);
