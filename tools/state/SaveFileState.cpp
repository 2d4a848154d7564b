// What the save files of this chapter hold, read back through the game's own reader: per slot
// with a file, the read result and, when it reads, the save point, the chapter it belongs to,
// whether a later chapter may carry it over, the played member, the gold and the flags that
// are not zero; nothing while there is no save file. A replay that saves can so check what the next start will find.
#include <filesystem>

#include "MainCode/Data/TCarryOver.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "tools/replay/StateDocument.h"

namespace {

nlohmann::json DescribeSave(int slot) {
    nlohmann::json save = {{"slot", slot}};
    std::vector<std::uint8_t> body;
    const int code = ReadSaveFile(MakeSaveFilePath(slot, -1), body);
    TSaveImage image;
    if (code == kSaveOk && !ParseSaveBody(body, image)) {
        save["result"] = kSaveReadFailed;
        return save;
    }
    save["result"] = code;
    if (code != kSaveOk) return save;
    const std::int32_t point = image.SavePoint();
    const int chapter = ChapterFromSavePoint(point);
    save["savePoint"] = point;
    save["chapter"] = chapter;
    save["carriesOver"] = CanCarryOver(chapter, point, image.flags.data());
    save["member"] = image.memberIndex;
    save["gold"] = image.gold;
    nlohmann::json flags = nlohmann::json::object();
    for (std::size_t i = 0; i < image.flags.size(); ++i)
        if (image.flags[i]) flags[std::to_string(i)] = image.flags[i];
    save["flags"] = flags;
    return save;
}

void WriteSaveFiles(const kvreplay::StateContext&, nlohmann::json& document) {
    if (!GetGameData()) return;
    nlohmann::json files = nlohmann::json::array();
    for (int slot = 0; slot < 5 * 20; ++slot) {
        std::error_code error;
        if (std::filesystem::exists(MakeSaveFilePath(slot, -1), error)) files.push_back(DescribeSave(slot));
    }
    if (!files.empty()) document["saveFiles"] = files;
}

const kvreplay::StateFieldRegistration saveFiles("saveFiles", &WriteSaveFiles);

}  // namespace
