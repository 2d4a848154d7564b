#include "tools/SaveDump.h"

#include <cctype>

#include "MainCode/Data/TSaveFile.h"

namespace kvtools {

namespace {

template <class Values>
void Array(Json& out, const std::string& key, const Values& values) {
    out.Key(key).BeginArray();
    for (const auto& v : values) out.Int(v);
    out.EndArray();
}

void Stack(Json& out, const TItemStack& s) { out.BeginObject().Field("id", s.id).Field("count", s.count).EndObject(); }

void Record(Json& out, const TPartyRecord& r) {
    out.BeginObject()
        .Field("id", r.id)
        .Field("level", r.level)
        .Field("experience", r.experience)
        .Field("maxHp", r.maxHp)
        .Field("maxMp", r.maxMp)
        .Field("useGaugeMax", r.useGaugeMax)
        .Field("hp", r.hp)
        .Field("mp", r.mp)
        .Field("useGauge", r.useGauge);
    Array(out, "stats", r.stats);
    out.Key("rates").BeginArray();
    for (float v : r.rates) out.Number(v);
    out.EndArray();
    out.Field("weapon", r.weapon);
    Array(out, "accessories", r.accessories);
    Array(out, "skillSlots", r.skillSlots);
    // Only the ids that hold points: the lists are mostly zero.
    const auto points = [&](const char* key, const auto& values, int firstId) {
        out.Key(key).BeginObject();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i]) out.Field(std::to_string(firstId + static_cast<int>(i)), values[i]);
        out.EndObject();
    };
    points("weaponPoints", r.weaponPoints, TPartyRecord::kFirstPointWepon);
    points("accessoryPoints", r.accessoryPoints, TPartyRecord::kFirstPointAccessory);
    Array(out, "savedValues", r.savedValues);
    Array(out, "learned", r.learned);
    out.EndObject();
}

// Index and value of every non-zero byte.
template <class Bytes>
void NonZero(Json& out, const std::string& key, const Bytes& bytes) {
    out.Key(key).BeginObject();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i]) out.Field(std::to_string(i), bytes[i]);
    out.EndObject();
}

}  // namespace

bool IsSaveFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() != 10) return false;
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.compare(0, 4, "sav_") == 0 && std::isdigit(static_cast<unsigned char>(lower[4])) &&
           std::isdigit(static_cast<unsigned char>(lower[5])) && lower.compare(6, 4, ".dat") == 0;
}

bool DumpSaveFile(const std::string& path, Json& out, std::string& error) {
    static const char* const kErrors[] = {"",           "cannot open",  "cannot create", "read failed", "write failed",
                                          "bad CRC",    "bad size (below 1024 bytes or too large)"};
    std::vector<std::uint8_t> body;
    std::uint8_t flag = 0;
    std::uint32_t crc = 0;
    const int code = ReadSaveFile(path, body, &flag, &crc);
    if (code != kSaveOk) {
        error = code >= 0 && code < 7 ? kErrors[code] : "unreadable";
        return false;
    }
    TSaveImage image;
    if (!ParseSaveBody(body, image)) {
        error = "body ends before its contents (or names a member outside 0-7)";
        return false;
    }
    out.BeginObject()
        .Field("file", path)
        .Key("crcFirst").Bool(flag != 0)
        .Field("crc", crc)
        .Field("bodySize", static_cast<std::int64_t>(body.size()))
        .Field("playTime", image.playTime)
        .Field("musicLevel", image.musicLevel)
        .Field("seLevel", image.seLevel)
        .Field("voiceLevel", image.voiceLevel)
        .Field("miniMap", image.miniMap)
        .Field("memberIndex", image.memberIndex)
        .Field("savePoint", image.SavePoint())
        .Field("chapter", ChapterFromSavePoint(image.SavePoint()))
        .Field("gold", image.gold);
    out.Key("members").BeginArray();
    for (const TPartyRecord& r : image.members) Record(out, r);
    out.EndArray();
    NonZero(out, "flags", image.flags);
    NonZero(out, "variables", image.variables);
    out.Key("ring").BeginArray();
    for (const TItemStack& s : image.ring) Stack(out, s);
    out.EndArray().Key("items").BeginArray();
    for (const TItemStack& s : image.items) Stack(out, s);
    out.EndArray().EndObject();
    return true;
}

}  // namespace kvtools
