/*
 * Turns a map pack into JSON by letting the game's own TMapData reader load each entry, then
 * copying every field of its Contents() into ordered keys. DumpMapPack opens the pack index and
 * points TMapData's pack folder at the pack's own folder through FolderScope for as long as it
 * runs. It then prints either the one named entry or every entry. Each entry is tried first as a
 * map; when the reader throws, the same bytes are tried as script lines, which must end exactly
 * where the entry's extent ends. An entry that reads as neither stays in the output with its index
 * data and an "error", and its name is added to "unread".
 */
#include "tools/MapDump.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "MainCode/Field/TMapData.h"
#include "pro_common/code/TCommon/TFile.h"
#include "tools/PackWriter.h"
#include "tools/ScriptCompiler.h"

namespace kvtools {

namespace {

// Each component goes through Number, so a non-finite one prints as null and a whole one prints
// without a fraction.
Json Vec3(const D3DXVECTOR3& v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }

// Rows outer, columns inner: element [r][c] of the result is m(r, c), so a reader indexes it the
// way the matrix is indexed here.
Json Matrix(const D3DXMATRIX& m) {
    Json rows = Json::array();
    for (int r = 0; r < 4; ++r) {
        Json row = Json::array();
        for (int c = 0; c < 4; ++c) row.push_back(Number(m(r, c)));
        rows.push_back(row);
    }
    return rows;
}

// Shared by the mesh pieces and the collision pieces, so both lists print with the same keys; the
// three integers are printed as stored.
Json Pieces(const std::vector<TMeshPieceRecord>& pieces) {
    Json out = Json::array();
    for (const auto& p : pieces)
        out.push_back({{"name", SjisText(p.name)},
                       {"placement", Matrix(p.placement)},
                       {"mirror", p.mirrorAxis},
                       {"preset", p.presetIndex},
                       {"drawer", p.drawerKind}});
    return out;
}

// Appends the five destination keys after whatever shape keys the caller has already set; since
// Json keeps insertion order, exit areas and exit doors both print their shape first and their
// destination last.
void PutExit(Json& out, const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, const D3DXVECTOR3& cam, std::uint32_t fade,
             const std::string& dest) {
    out["destPosition"] = Vec3(pos);
    out["destDirection"] = Vec3(dir);
    out["destCamera"] = Vec3(cam);
    out["fadeKind"] = fade;
    out["destination"] = SjisText(dest);
}

// Runs a map read with the pack folder set to the pack's own folder.
class FolderScope {
public:
    // The old folder is read before the new one is set, and the destructor puts it back. Later
    // reads therefore see the folder as it was, even when DumpMapPack returns early or a map read
    // throws inside EntryJson.
    explicit FolderScope(const std::string& folder) : old_(TMapData::GetFolder()) { TMapData::SetFolder(folder); }
    ~FolderScope() { TMapData::SetFolder(old_); }
    // Not copyable, so the saved folder is restored exactly once.
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    std::string old_;
};

}  // namespace

// Reads only through GetPath and Contents(). Every float goes through Number and every game text
// through SjisText; integers and flags are stored as they are.
Json MapDataJson(const TMapData& m) {
    Json out;
    out["path"] = SjisText(m.GetPath());
    out["mapKind"] = m.Contents().mapKind;
    out["headerIgnored"] = m.Contents().headerIgnored;
    out["area"] = SjisText(m.Contents().areaName);
    out["display"] = SjisText(m.Contents().displayName);
    out["music"] = SjisText(m.Contents().musicName);
    // Pairs and triples print as plain arrays: [width, depth] for the cells, and [near, far, field
    // of view] for the projection.
    out["collisionCell"] = {Number(m.Contents().collisionCellWidth), Number(m.Contents().collisionCellDepth)};
    out["areaCell"] = {Number(m.Contents().areaCellWidth), Number(m.Contents().areaCellDepth)};
    out["projection"] = {Number(m.Contents().nearClip), Number(m.Contents().farClip), Number(m.Contents().fieldOfView)};
    out["fog"] = {{"on", m.Contents().fogOn}, {"start", Number(m.Contents().fogStart)}, {"end", Number(m.Contents().fogEnd)}, {"colour", m.Contents().fogColour}};
    Json sky = Json::array();
    // Each sky value goes through Number on its own, so one NaN becomes one null and the others
    // keep their places.
    for (float v : m.Contents().skyValues) sky.push_back(Number(v));
    out["sky"] = {{"on", m.Contents().skyOn}, {"name", SjisText(m.Contents().skyName)}, {"values", sky}};
    out["start"] = {{"present", m.Contents().startPresent},
                    {"position", Vec3(m.Contents().startPosition)},
                    {"direction", Vec3(m.Contents().startDirection)},
                    {"camera", Vec3(m.Contents().startCamera)}};
    out["mapName"] = SjisText(m.Contents().mapName);
    out["spareName"] = SjisText(m.Contents().spareName);
    out["downEvent"] = SjisText(m.Contents().downEvent);

    Json points = Json::array();
    // The point's kind decides its keys. The offset kind prints its direction, distance and
    // height; any other kind prints the eye that GetEye returns for a value-initialised argument.
    for (const auto& p : m.Contents().cameraPoints) {
        Json point = {{"kind", p.GetKind()}, {"position", Vec3(p.GetPosition())}, {"radius", Number(p.GetRadius())}};
        if (p.GetKind() == TCameraPoint::kOffset) {
            point["direction"] = Vec3(p.GetDirection());
            point["distance"] = Number(p.GetDistance());
            point["height"] = Number(p.GetHeight());
        } else {
            point["eye"] = Vec3(p.GetEye({}));
        }
        points.push_back(point);
    }
    out["camera"] = {{"kind", m.Contents().cameraKind},
                     {"camera1", Vec3(m.Contents().camera1Value)},
                     {"camera2", m.Contents().camera2Value},
                     {"camera2a", Vec3(m.Contents().camera2Vectors[0])},
                     {"camera2b", Vec3(m.Contents().camera2Vectors[1])},
                     {"camera4", m.Contents().camera4Value},
                     {"camera4v", Vec3(m.Contents().camera4Vector)},
                     {"camera4name", SjisText(m.Contents().camera4Name)},
                     {"camera8", m.Contents().camera8Value},
                     {"camera8v", Vec3(m.Contents().camera8Vector)},
                     {"followDistance", Number(m.Contents().followDistance)},
                     {"followHeight", Number(m.Contents().followHeight)},
                     {"followIgnored", Number(m.Contents().followIgnored)},
                     {"followName", SjisText(m.Contents().followName)},
                     {"path", m.Contents().pathValue},
                     {"points", points}};

    out["meshPieces"] = Pieces(m.Contents().meshPieces);
    out["collisionPieces"] = Pieces(m.Contents().collisionPieces);
    out["maxEnemies"] = m.Contents().maxEnemies;
    out["maxSpawnDistance"] = Number(m.Contents().maxSpawnDistance);
    // The assignment returns the element stored in out, so each push goes straight into the
    // output, and the key exists as [] even when the list is empty. Each reference is used only
    // before the next key is added to out; adding keys to out while holding it could move the
    // stored element.
    Json& fixed = out["fixedEnemies"] = Json::array();
    for (const auto& e : m.Contents().fixedEnemies)
        fixed.push_back({{"type", e.typeId}, {"position", Vec3(e.position)}, {"direction", Vec3(e.direction)}});
    Json& spawns = out["spawnPoints"] = Json::array();
    for (const auto& e : m.Contents().spawnPoints)
        spawns.push_back({{"type", e.typeId},
                          {"position", Vec3(e.position)},
                          {"direction", Vec3(e.direction)},
                          {"respawnDelay", e.respawnDelay},
                          {"territory", Number(e.territoryRadius)}});
    Json& items = out["items"] = Json::array();
    for (const auto& i : m.Contents().items)
        items.push_back(
            {{"item", i.itemId}, {"flag", i.flagIndex}, {"amount", i.amount}, {"position", Vec3(i.position)}});
    Json& saves = out["savePoints"] = Json::array();
    for (const auto& s : m.Contents().savePoints) saves.push_back({{"id", s.id}, {"position", Vec3(s.position)}});
    Json& facing = out["facingEventAreas"] = Json::array();
    for (const auto& a : m.Contents().facingEventAreas)
        facing.push_back({{"min", Vec3(a.boxMin)},
                          {"max", Vec3(a.boxMax)},
                          {"facing", Vec3(a.facing)},
                          {"script", SjisText(a.script)}});
    Json& spots = out["eventSpots"] = Json::array();
    for (const auto& s : m.Contents().eventSpots)
        spots.push_back({{"point", Vec3(s.point)}, {"radius", Number(s.radius)}, {"script", SjisText(s.script)}});
    Json& areas = out["eventAreas"] = Json::array();
    for (const auto& a : m.Contents().eventAreas)
        areas.push_back({{"min", Vec3(a.boxMin)}, {"max", Vec3(a.boxMax)}, {"script", SjisText(a.script)}});
    Json& counts = out["defeatCountEvents"] = Json::array();
    for (const auto& e : m.Contents().defeatCountEvents) counts.push_back({{"count", e.count}, {"script", SjisText(e.script)}});
    Json& defeated = out["enemyDefeatedEvents"] = Json::array();
    for (const auto& e : m.Contents().enemyDefeatedEvents)
        defeated.push_back({{"type", e.typeId}, {"script", SjisText(e.script)}});
    Json& exitAreas = out["exitAreas"] = Json::array();
    // Exit areas print the box and facing first, and PutExit then appends the destination.
    for (const auto& e : m.Contents().exitAreas) {
        Json x = {{"min", Vec3(e.boxMin)}, {"max", Vec3(e.boxMax)}, {"facing", Vec3(e.facing)}};
        PutExit(x, e.destPosition, e.destDirection, e.destCamera, e.fadeKind, e.destination);
        exitAreas.push_back(x);
    }
    Json& doors = out["exitDoors"] = Json::array();
    for (const auto& e : m.Contents().exitDoors) {
        Json x = {{"point", Vec3(e.point)}, {"radius", Number(e.radius)}};
        PutExit(x, e.destPosition, e.destDirection, e.destCamera, e.fadeKind, e.destination);
        doors.push_back(x);
    }
    Json& villagers = out["villagers"] = Json::array();
    // Villagers are printed as bare strings, without a wrapping object.
    for (const auto& v : m.Contents().villagers) villagers.push_back(SjisText(v));
    return out;
}

namespace {

// An entry as what it reads as: a map, else a script entry (a script package named as a map
// pack prints as one). A script entry is its lines and nothing more: lines that end short of
// the entry's extent are the start of something else, such as a map the reader refused, whose
// header tag reads as an empty script. False with the map reader's reason when it is neither.
bool EntryJson(TFile& file, const std::string& pack, const TPackEntry& entry, std::uint32_t extentEnd, Json& out,
               std::string& error) {
    // Keeps the map reader's message so that a failed script attempt can report both reasons.
    std::string notAMap;
    try {
        // The path is the pack's file name plus the entry name, resolved against the folder that
        // FolderScope set. The constructor rejects an entry by throwing.
        const TMapData map(pack + "/" + entry.name, nullptr, nullptr, nullptr);
        out = {{"name", SjisText(entry.name)}, {"map", MapDataJson(map)}};
        return true;
    } catch (const std::exception& e) {
        notAMap = e.what();
    }
    std::vector<TScriptLine> lines;
    std::uint32_t end = 0;
    // Reads from the entry's offset; end receives the position where the lines stop. The call
    // returns false when the lines run past the end of the file.
    if (!TScriptPackage::ReadLines(file, entry.offset, lines, &end)) {
        error = notAMap + "; nor a script entry: its lines run past the end of the file";
        return false;
    }
    // The lines must fill the whole extent. For example, an entry at 100 whose extent ends at 180
    // is refused if its lines stop at 120, because the 60 bytes left over belong to something
    // else.
    if (end != extentEnd) {
        error = notAMap + "; nor a script entry: its lines end at " + std::to_string(end) + ", the entry at " +
                std::to_string(extentEnd);
        return false;
    }
    out = {{"name", SjisText(entry.name)}, {"script", ScriptLinesJson(lines)}};
    return true;
}

// Where an entry ends: at the next entry's start, or at the end of the file (the index keeps
// no sizes).
std::uint32_t ExtentEnd(TFile& file, const std::vector<TPackEntry>& entries, const TPackEntry& entry) {
    // Starts at the file size and takes the lowest offset above this entry's own. With offsets 0,
    // 40 and 90 in a file of 120 bytes, entry 40 ends at 90 and entry 90 ends at 120. An entry at
    // the same offset is skipped by the strict comparison, so it never gives an extent of zero.
    std::uint32_t end = file.GetSize();
    for (const auto& e : entries)
        if (e.offset > entry.offset) end = std::min(end, e.offset);
    return end;
}

}  // namespace

// Returns false when the index does not open, or when a named entry is missing or unreadable. When
// every entry is dumped, the result is true even if some entries fail.
bool DumpMapPack(const std::string& path, const std::string& entry, Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!OpenPackIndex(path, file, entries, error)) return false;
    const std::filesystem::path p(path);
    // The trailing slash is added only to a non-empty folder, so a bare file name gives an empty
    // folder rather than "/".
    std::string folder = p.parent_path().string();
    if (!folder.empty()) folder += "/";
    const std::string pack = p.filename().string();
    // Lives until the function returns, so every EntryJson call below reads with this folder.
    FolderScope scope(folder);
    if (!entry.empty()) {
        // The first entry of the name, as the game's readers find it.
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const TPackEntry& e) { return e.name == entry; });
        if (it == entries.end()) {
            error = pack + "/" + entry + ": no such entry in the pack";
            return false;
        }
        // The extent is worked out over all entries, not only the chosen one, because the index
        // keeps no sizes.
        return EntryJson(file, pack, *it, ExtentEnd(file, entries, *it), out, error);
    }
    // An entry that does not read is named with its index line; the others are still printed.
    out = {{"file", path}, {"entries", Json::array()}, {"unread", Json::array()}};
    for (const auto& e : entries) {
        Json one;
        std::string why;
        if (!EntryJson(file, pack, e, ExtentEnd(file, entries, e), one, why)) {
            // The partial result of the failed attempt is discarded and replaced by the index line
            // plus the reason. "unread" lists the failed names in index order.
            one = PackEntryJson(e);
            one["error"] = why;
            out["unread"].push_back(SjisText(e.name));
        }
        // Every entry, read or not, takes one place in "entries", in index order.
        out["entries"].push_back(std::move(one));
    }
    return true;
}

}  // namespace kvtools
