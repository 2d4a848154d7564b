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

void WritePseEntry(Json& out, TFile& file, const TPackEntry& entry) {
    out.BeginObject().Key("name").SjisString(entry.name).Field("offset", entry.offset);
    WAVEFORMATEX format;
    std::uint32_t dataBytes = 0;
    const bool read = file.SeekFromBegin(static_cast<std::int32_t>(entry.offset));
    const bool valid = read && ReadPseHeader(file, format, dataBytes);
    if (read && file.Tell() == entry.offset + kWaveFormatBytes + 4) {
        out.Field("format", format.wFormatTag)
            .Field("channels", format.nChannels)
            .Field("rate", format.nSamplesPerSec)
            .Field("bytesPerSecond", format.nAvgBytesPerSec)
            .Field("blockAlign", format.nBlockAlign)
            .Field("bits", format.wBitsPerSample)
            .Field("dataBytes", dataBytes);
    }
    out.Key("valid").Bool(valid).EndObject();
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
        for (const auto& e : entries) {
            if (e.name != entryName) continue;
            WritePseEntry(out, file, e);
            return true;
        }
        error = "no entry " + entryName;
        return false;
    }
    out.BeginObject().Field("file", path).Key("entries").BeginArray();
    for (const auto& e : entries) WritePseEntry(out, file, e);
    out.EndArray().EndObject();
    return true;
}

bool DumpSoundList(const std::string& path, Json& out, std::string& error) {
    return DumpTable<TTable<TSoundListRecord>>(path, out, error, [](Json& json, const TSoundListRecord& r) {
        json.BeginObject().Field("id", r.id).Key("name").SjisString(r.name).EndObject();
    });
}

}  // namespace kvtools
