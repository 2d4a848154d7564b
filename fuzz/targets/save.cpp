// Save files: loaded into the game state as this chapter's save, as a carry-over from an
// earlier chapter's folder (the first byte picks which), and probed as the load screen does.
#include <filesystem>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/testing.h"
#include "platform/win32_file.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    platform::FakeClock clock(0);
    TGameData data;
    data.NewGame();
    data.SetSavePoint(33);
    data.SetGold(4321);
    data.SetFlag(700, 3);
    data.SetRingItem(2, 1);
    std::vector<Bytes> seeds;
    for (std::uint8_t chapter : {0, 3}) {
        if (data.Save(1) != kSaveOk) continue;
        Bytes seed{chapter};
        for (const Bytes& file : FilesBelow(Scratch() + "/game/save", ".dat")) seed.insert(seed.end(), file.begin(), file.end());
        seeds.push_back(seed);
    }
    return seeds;
}

void kvfuzz::Init() {
    // The game runs in Scratch()/game; the earlier chapters' installations stand beside it.
    for (const char* folder : {"game/save", "Kestrovan01/save", "Kestrovan03/save", "Kestrovan05/save"})
        std::filesystem::create_directories(Scratch() + "/" + folder);
    std::filesystem::current_path(Scratch() + "/game");
    SetSaveFolder("save/");
    SetChapterNumber(6);
    SetLevelCap(98);
    SetGoldCap(99999999);
}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    static const int kChapters[] = {-1, 1, 3, 5};
    const int chapter = kChapters[data[0] % 4];
    const std::string path = MakeSaveFilePath(1, chapter);
    Put("game/" + path, data + 1, size - 1);
    {
        TGameData game;
        game.NewGame();
        game.Load(1, chapter);
        if (chapter == -1) ProbeSaveChapter(1);
    }
    FreeGameTables();
    std::remove(path.c_str());
}
