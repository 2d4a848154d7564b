/*
 * Turns one save file into JSON. ReadSaveFile returns the body, the stored flag and the CRC,
 * ParseSaveBody decodes the body into a TSaveImage, and DumpSaveFile copies the header values,
 * each party member, the non-zero flags and variables, and both item lists into out. Record and
 * Stack convert members and item stacks, and NonZero keeps the large byte arrays sparse.
 * IsSaveFileName looks only at the part of the path after the last slash or backslash.
 */
#include "tools/SaveDump.h"

#include <cctype>

#include "MainCode/Data/TSaveFile.h"

namespace kvtools {

namespace {

Json Stack(const TItemStack& s) { return {{"id", s.id}, {"count", s.count}}; }

// Scalar fields and whole arrays are copied straight across; rates go through Number, and the two
// point arrays are written sparsely, keyed by id.
Json Record(const TPartyRecord& r) {
    Json out = {{"id", r.id},
                {"level", r.level},
                {"experience", r.experience},
                {"maxHp", r.maxHp},
                {"maxMp", r.maxMp},
                {"useGaugeMax", r.useGaugeMax},
                {"hp", r.hp},
                {"mp", r.mp},
                {"useGauge", r.useGauge},
                {"stats", r.stats}};
    Json& rates = out["rates"] = Json::array();
    for (float v : r.rates) rates.push_back(Number(v));
    out["weapon"] = r.weapon;
    out["accessories"] = r.accessories;
    out["skillSlots"] = r.skillSlots;
    // Only the ids that hold points: the lists are mostly zero.
    const auto points = [&](const char* key, const auto& values, int firstId) {
        Json& held = out[key] = Json::object();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i]) held[std::to_string(firstId + static_cast<int>(i))] = values[i];
    };
    points("weaponPoints", r.weaponPoints, TPartyRecord::kFirstPointWepon);
    points("accessoryPoints", r.accessoryPoints, TPartyRecord::kFirstPointAccessory);
    out["savedValues"] = r.savedValues;
    out["learned"] = r.learned;
    return out;
}

// Index and value of every non-zero byte.
template <class Bytes>
Json NonZero(const Bytes& bytes) {
    Json out = Json::object();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i]) out[std::to_string(i)] = bytes[i];
    return out;
}

}  // namespace

// Only the file name counts: exactly 10 characters, "sav_", two digits, ".dat", case ignored.
// "SAV_07.DAT" passes; "sav_7.dat" fails on length.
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
    // Indexed by the reader's return code: index 0 for success stays unused here, and codes 1–6
    // get a message; any other code becomes "unreadable".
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
    // crcFirst is true when the stored flag is non-zero; the chapter is worked out from the save
    // point.
    out = {{"file", path},
           {"crcFirst", flag != 0},
           {"crc", crc},
           {"bodySize", body.size()},
           {"playTime", image.playTime},
           {"musicLevel", image.musicLevel},
           {"seLevel", image.seLevel},
           {"voiceLevel", image.voiceLevel},
           {"miniMap", image.miniMap},
           {"memberIndex", image.memberIndex},
           {"savePoint", image.SavePoint()},
           {"chapter", ChapterFromSavePoint(image.SavePoint())},
           {"gold", image.gold}};
    // One object per member, in the image's order.
    Json& members = out["members"] = Json::array();
    for (const TPartyRecord& r : image.members) members.push_back(Record(r));
    out["flags"] = NonZero(image.flags);
    out["variables"] = NonZero(image.variables);
    Json& ring = out["ring"] = Json::array();
    for (const TItemStack& s : image.ring) ring.push_back(Stack(s));
    Json& items = out["items"] = Json::array();
    for (const TItemStack& s : image.items) items.push_back(Stack(s));
    return true;
}

}  // namespace kvtools
