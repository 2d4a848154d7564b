/*
 * Reads a .pse pack's index through the game's pack reader and turns its entries into JSON.
 * DumpPse opens the file, reads the index, then seeks to each wanted entry and reads its sound
 * header with the game's header reader. PseEntry builds the object for one entry. DumpSoundList
 * hands sound-list tables to the generic table dumper with a writer of one record.
 */
#include "tools/SoundDump.h"

#include <vector>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "tools/TableDump.h"

namespace kvtools {

namespace {

Json PseEntry(TFile& file, const TPackEntry& entry) {
    Json out = {{"name", SjisText(entry.name)}, {"offset", entry.offset}};
    WAVEFORMATEX format;
    std::uint32_t dataBytes = 0;
    // A failed seek leaves "valid" false and writes no header fields.
    const bool read = file.SeekFromBegin(static_cast<std::int32_t>(entry.offset));
    const bool valid = read && ReadPseHeader(file, format, dataBytes);
    // Header fields are written whenever the file stands just past a format block and its
    // four-byte count, so a header that was read in full but judged invalid still shows its
    // values.
    if (read && file.Tell() == entry.offset + kWaveFormatBytes + 4) {
        out["format"] = format.wFormatTag;
        out["channels"] = format.nChannels;
        out["rate"] = format.nSamplesPerSec;
        out["bytesPerSecond"] = format.nAvgBytesPerSec;
        out["blockAlign"] = format.nBlockAlign;
        out["bits"] = format.wBitsPerSample;
        out["dataBytes"] = dataBytes;
    }
    out["valid"] = valid;
    return out;
}

}  // namespace

bool DumpPse(const std::string& path, const std::string& entryName, Json& out, std::string& error) {
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) {
        error = "cannot open";
        return false;
    }
    std::vector<TPackEntry> entries;
    if (!ReadPackIndex(file, entries)) {
        error = "damaged pack index";
        return false;
    }
    if (!entryName.empty()) {
        // Names must match exactly; with two entries of one name, the first in the index is
        // dumped.
        for (const auto& e : entries) {
            if (e.name != entryName) continue;
            out = PseEntry(file, e);
            return true;
        }
        error = "no entry " + entryName;
        return false;
    }
    out = {{"file", path}, {"entries", Json::array()}};
    for (const auto& e : entries) out["entries"].push_back(PseEntry(file, e));
    return true;
}

bool DumpSoundList(const std::string& path, Json& out, std::string& error) {
    return DumpTable<TTable<TSoundListRecord>>(path, out, error, [](const TSoundListRecord& r) {
        return Json{{"id", r.id}, {"name", SjisText(r.name)}};
    });
}

}  // namespace kvtools
