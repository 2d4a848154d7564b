/*
 * Finds the save folders of the other chapters' installations, decides which saves may be carried
 * over, and sets up a carried-over party. Each CarryOverToChapterN first raises every record to at
 * least its hero defaults, with HP and MP refilled, and then adds that chapter's starting item.
 */
#include "MainCode/Data/TCarryOver.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TSaveFile.h"
#include "platform/win32_file.h"

std::string GetChapterSaveFolder(int chapter) {
    static const char* const kFolders[6] = {"../Kestrovan01/save/", "../Kestrovan02/save/", "../Kestrovan03/save/",
                                            "../Kestrovan04/save/", "../Kestrovan05/save/", "../Kestrovan06/save/"};
    std::string folder;
    if (chapter >= 1 && chapter <= 6)
        folder = kFolders[chapter - 1];
    else if (chapter == -1)
        folder = GetSaveFolder();
    // GetFileAttributesA is asked about the folder without its trailing slash: chapter 3 queries
    // "../Kestrovan03/save". An unknown chapter leaves the folder empty, so the query is empty,
    // its lookup fails and this game's folder is returned.
    const std::string query =
        !folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : std::string();
    const DWORD attributes = GetFileAttributesA(query.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return GetSaveFolder();
    return folder;
}

bool CanCarryOver(int chapter, std::int32_t savePoint, const std::uint8_t*) {
    return chapter >= 1 && chapter <= 6 && IsSavePointOfChapter(savePoint, chapter);
}

// A member below its hero record's level takes that record's id, level, experience, maxima, item
// capacity and stats; one at or above keeps its own. Every member then gets HP and MP equal to the
// hero record's maxima and an empty use gauge.
void TGameData::RaiseToHeroDefaults() {
    for (int i = 0; i < kMembers; ++i) {
        const THrdefRecord& h = FindHrdef(i);
        TPartyRecord& r = members_[i];
        if (r.level < static_cast<std::uint32_t>(h.level)) {
            r.id = h.id;
            r.level = static_cast<std::uint32_t>(h.level);
            r.experience = static_cast<std::uint32_t>(h.experience);
            r.maxHp = h.maxHp;
            r.maxMp = h.maxMp;
            r.useGaugeMax = h.itemCapacity;
            r.stats = h.stats;
        }
        r.hp = h.maxHp;
        r.mp = h.maxMp;
        r.useGauge = 0;
    }
}

void TGameData::CarryOverToChapter2() {
    RaiseToHeroDefaults();
    // AddItem merges with a stack of item 1 already carried, up to 99.
    AddItem(1, 5);
}

void TGameData::CarryOverToChapter3() {
    RaiseToHeroDefaults();
    AddItem(2, 5);
}

void TGameData::CarryOverToChapter4() {
    RaiseToHeroDefaults();
    AddItem(3, 5);
}

void TGameData::CarryOverToChapter5() {
    RaiseToHeroDefaults();
    AddItem(3, 10);
}
