// content/maps/: one source per map pack, a map per value, to "data/scr06/<pack>.qkms". A map
// names its entry, its kind and area, the file name of its map mesh "map06/<area>" (its
// collision mesh is "map06/_<area>"; both are models), and the chunks it carries:
//   {"name": "d01", "kind": "battle", "area": "d01.msh", "display": "森", "music": "field.ogg",
//    "collisionCell": [8, 8], "areaCell": [16, 16], "projection": [0.5, 400, 45],
//    "fog": {"start": 60, "end": 220, "colour": "FF9FB8D0"},
//    "sky": {"scroll": [0.0005, 0.0002], "scale": 0.01},
//    "start": {"position": [0, 0, 10], "direction": [0, 0, -1], "camera": [0, 3, 16]},
//    "camera": {"follow": [6, 3]}   or   {"path": [{"at": [0, 0, 0], "direction": [0, 1],
//               "distance": 8, "height": 4}, {"at": [20, 0, 0], "eye": [20, 10, 10]}]},
//    "pieces": [{"mesh": "tree.msh", "collision": "_tree.msh", "at": [4, 0, 4],
//                "forward": [0, 0, 1], "up": [0, 1, 0], "scale": [1, 1, 1], "preset": 0, "drawer": 0}],
//    "enemies": {"limit": 4, "distance": 40,
//                "fixed": [{"type": 59, "at": [8, 0, -8], "direction": [0, 0, 0]}],
//                "spawns": [{"type": 3, "at": [5, 0, 0], "direction": [0, 0, 0], "delay": 600,
//                            "radius": 15}]},
//    "mapName": "d01", "downEvent": "non",
//    "items": [{"item": -1, "flag": -1, "amount": 100, "at": [0, 0, 0]}],   (item -1: gold)
//    "savePoints": [{"id": 31, "at": [0, 0, 0]}],
//    "eventAreas": [{"min": [0, 0, 0], "max": [1, 1, 1], "script": "06.qksc/Ev"}],
//    "facingAreas": [{"min": [0, 0, 0], "max": [1, 1, 1], "facing": [0, 0, -1], "script": "..."}],
//    "eventSpots": [{"at": [0, 0, 0], "radius": 1.5, "script": "..."}],
//    "defeatCounts": [{"count": 3, "script": "..."}], "enemyDefeated": [{"type": 59, "script": "..."}],
//    "exitAreas": [{"min": [..], "max": [..], "facing": [..], "to": EXIT}],
//    "exitDoors": [{"at": [..], "radius": 1.5, "to": EXIT}],
//    "villagers": ["06.qksc/Villager01"]}
// with EXIT = {"map": "06.qkms/map02", "position": [..], "direction": [..], "camera": [..],
// "fade": 0 (black) or 1 (white)}.
// An enemy's direction of [0, 0, 0] faces the player (fixed) or a random way (spawned).
// The minimap's pictures, "data/ptx06/minimap.ptx", are drawn here too: one per map name of
// every pack, from the collision mesh of the map's area seen from above (tools/MinimapPicture.h),
// so that a picture follows its map's layout. Maps that share a name must share their area.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "MainCode/Field/TSavePoint.h"
#include "tools/GameBuild.h"
#include "tools/MapPackWriter.h"
#include "tools/MinimapPicture.h"
#include "tools/ModelSource.h"
#include "tools/PackWriter.h"
#include "tools/PtxWriter.h"

namespace {

using namespace kvtools;

D3DXVECTOR3 Vec3(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return {v.At(0).Float(), v.At(1).Float(), v.At(2).Float()};
}

std::array<float, 2> Pair(const SourceValue& v, const char* what) {
    if (!v.IsArray() || v.Size() != 2) v.Fail(std::string("expected ") + what);
    return {v.At(0).Float(), v.At(1).Float()};
}

std::uint32_t Colour(const SourceValue& v) {
    const std::string text = v.Text();
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        v.Fail("expected a colour \"AARRGGBB\"");
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

void Camera(MapWriter& w, const SourceValue& camera) {
    camera.AllowOnly({"follow", "path"});
    if (camera.Has("follow") == camera.Has("path")) camera.Fail("expected either \"follow\" or \"path\"");
    if (camera.Has("follow")) {
        const auto f = Pair(camera["follow"], "[distance, height]");
        w.FollowCamera(f[0], f[1]);
        return;
    }
    const SourceValue points = camera["path"];
    if (!points.IsArray() || points.Size() < 2) points.Fail("a path camera needs two points or more");
    w.PathCamera();
    for (std::size_t i = 0; i < points.Size(); ++i) {
        const SourceValue p = points.At(i);
        p.AllowOnly({"at", "direction", "distance", "height", "eye"});
        if (p.Has("eye")) {
            w.FixedCameraPoint(Vec3(p["at"]), Vec3(p["eye"]));
        } else {
            const auto d = Pair(p["direction"], "[x, z]");
            w.OffsetCameraPoint(Vec3(p["at"]), d[0], d[1], p["distance"].Float(), p["height"].Float());
        }
    }
}

void Piece(MapWriter& w, const SourceValue& p) {
    p.AllowOnly({"mesh", "collision", "at", "forward", "up", "scale", "mirror", "preset", "drawer"});
    MapPiece piece;
    piece.mesh = p["mesh"].Sjis();
    if (p.Has("collision")) piece.collision = p["collision"].Sjis();
    piece.position = Vec3(p["at"]);
    if (p.Has("forward")) piece.forward = Vec3(p["forward"]);
    if (p.Has("up")) piece.up = Vec3(p["up"]);
    if (p.Has("scale")) piece.scale = Vec3(p["scale"]);
    if (p.Has("mirror")) piece.mirror = static_cast<std::uint32_t>(p["mirror"].Int(0, 3));
    if (p.Has("preset")) piece.preset = static_cast<std::uint32_t>(p["preset"].Int(0, 11));
    if (p.Has("drawer")) piece.drawer = static_cast<std::uint32_t>(p["drawer"].Int(0, 6));
    w.MeshPiece(piece);
}

std::string Shown(const D3DXVECTOR3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
    return text;
}

// The hero faces away from the direction he is placed with, so behind him lies along it. A
// start or exit puts the camera's eye there, or at his own position (the camera then takes its
// place behind him): an eye at his side shows what he faces at the screen's edge.
void CheckEyeBehind(const SourceValue& place, const std::string& map, const char* what) {
    const D3DXVECTOR3 position = Vec3(place["position"]), direction = Vec3(place["direction"]), eye = Vec3(place["camera"]);
    const D3DXVECTOR3 offset = eye - position;
    if (D3DXVec3Length(&offset) < 1e-3f) return;
    const float across = std::hypot(offset.x, offset.z), along = std::hypot(direction.x, direction.z);
    const float kBehind = 0.7071f;  // within 45 degrees of straight behind
    if (across > 0 && along > 0 && (offset.x * direction.x + offset.z * direction.z) >= kBehind * across * along) return;
    place["camera"].Fail("map " + map + ", " + what + ": the eye " + Shown(eye) + " is neither at the position " +
                         Shown(position) + " nor behind it (along the direction " + Shown(direction) + ")");
}

MapExit Exit(const SourceValue& to, const std::string& map, const char* what) {
    to.AllowOnly({"map", "position", "direction", "camera", "fade"});
    CheckEyeBehind(to, map, what);
    MapExit exit;
    exit.destination = to["map"].Sjis();
    exit.destPosition = Vec3(to["position"]);
    exit.destDirection = Vec3(to["direction"]);
    exit.destCamera = Vec3(to["camera"]);
    if (to.Has("fade")) exit.fadeKind = static_cast<std::uint32_t>(to["fade"].Int(0, 1));
    return exit;
}

// Calls add for every value of the list under the key, when the map has one.
template <class Add>
void Each(const SourceValue& m, const char* key, Add add) {
    if (!m.Has(key)) return;
    const SourceValue list = m[key];
    for (std::size_t i = 0; i < list.Size(); ++i) add(list.At(i));
}

// Placed objects, event triggers, exits and villagers.
void PlacedObjects(MapWriter& w, const SourceValue& m) {
    const std::string map = m["name"].Text();
    Each(m, "items", [&](const SourceValue& v) {
        v.AllowOnly({"item", "flag", "amount", "at"});
        w.Item(static_cast<std::int32_t>(v["item"].Int(-1, 0x7FFFFFFF)),
               v.Has("flag") ? static_cast<std::int32_t>(v["flag"].Int(-1, 0x7FFFFFFF)) : -1,
               v.Has("amount") ? static_cast<std::int32_t>(v["amount"].Int(0, 0x7FFFFFFF)) : 0, Vec3(v["at"]));
    });
    Each(m, "savePoints", [&](const SourceValue& v) {
        v.AllowOnly({"id", "at"});
        w.SavePoint(static_cast<std::uint32_t>(v["id"].Int(0, 0x7FFFFFFF)), Vec3(v["at"]));
    });
    Each(m, "facingAreas", [&](const SourceValue& v) {
        v.AllowOnly({"min", "max", "facing", "script"});
        w.FacingEventArea(Vec3(v["min"]), Vec3(v["max"]), Vec3(v["facing"]), v["script"].Sjis());
    });
    Each(m, "eventSpots", [&](const SourceValue& v) {
        v.AllowOnly({"at", "radius", "script"});
        w.EventSpot(Vec3(v["at"]), v["radius"].Float(), v["script"].Sjis());
    });
    Each(m, "eventAreas", [&](const SourceValue& v) {
        v.AllowOnly({"min", "max", "script"});
        w.EventArea(Vec3(v["min"]), Vec3(v["max"]), v["script"].Sjis());
    });
    Each(m, "defeatCounts", [&](const SourceValue& v) {
        v.AllowOnly({"count", "script"});
        w.DefeatCountEvent(static_cast<std::uint32_t>(v["count"].Int(0, 0x7FFFFFFF)), v["script"].Sjis());
    });
    Each(m, "enemyDefeated", [&](const SourceValue& v) {
        v.AllowOnly({"type", "script"});
        w.EnemyDefeatedEvent(static_cast<std::uint32_t>(v["type"].Int(0, 0x7FFFFFFF)), v["script"].Sjis());
    });
    Each(m, "exitAreas", [&](const SourceValue& v) {
        v.AllowOnly({"min", "max", "facing", "to"});
        w.ExitArea(Vec3(v["min"]), Vec3(v["max"]), Vec3(v["facing"]), Exit(v["to"], map, "exit area"));
    });
    Each(m, "exitDoors", [&](const SourceValue& v) {
        v.AllowOnly({"at", "radius", "to"});
        w.ExitDoor(Vec3(v["at"]), v["radius"].Float(), Exit(v["to"], map, "exit door"));
    });
    Each(m, "villagers", [&](const SourceValue& v) { w.Villager(v.Sjis()); });
}

std::vector<std::uint8_t> Map(const SourceValue& m) {
    m.AllowOnly({"name", "kind", "area", "display", "music", "collisionCell", "areaCell", "projection", "fog", "sky",
                 "start", "camera", "pieces", "enemies", "mapName", "downEvent", "items", "savePoints",
                 "facingAreas", "eventSpots", "eventAreas", "defeatCounts", "enemyDefeated", "exitAreas",
                 "exitDoors", "villagers"});
    MapWriter w;
    const std::string kind = m["kind"].Text();
    if (kind != "town" && kind != "battle") m["kind"].Fail("expected town or battle");
    const auto collision = Pair(m["collisionCell"], "[width, depth]");
    const auto area = Pair(m["areaCell"], "[width, depth]");
    w.Header(kind == "town" ? 0 : 1, m["area"].Sjis(), m.Has("display") ? m["display"].Sjis() : std::string(),
             m.Has("music") ? m["music"].Sjis() : std::string(), collision[0], collision[1], area[0], area[1]);
    const SourceValue projection = m["projection"];
    if (!projection.IsArray() || projection.Size() != 3) projection.Fail("expected [near, far, field of view]");
    w.Projection(projection.At(0).Float(), projection.At(1).Float(), projection.At(2).Float());
    if (m.Has("fog")) {
        const SourceValue fog = m["fog"];
        fog.AllowOnly({"start", "end", "colour"});
        w.Fog(fog["start"].Float(), fog["end"].Float(), Colour(fog["colour"]));
    }
    if (m.Has("sky")) {
        const SourceValue sky = m["sky"];
        sky.AllowOnly({"scroll", "scale"});
        const auto scroll = Pair(sky["scroll"], "[u, v]");
        w.Sky("", scroll[0], scroll[1], sky["scale"].Float());
    }
    if (m.Has("start")) {
        const SourceValue start = m["start"];
        start.AllowOnly({"position", "direction", "camera"});
        CheckEyeBehind(start, m["name"].Text(), "start");
        w.Start(Vec3(start["position"]), Vec3(start["direction"]), Vec3(start["camera"]));
    }
    Camera(w, m["camera"]);
    if (m.Has("pieces")) {
        const SourceValue pieces = m["pieces"];
        for (std::size_t i = 0; i < pieces.Size(); ++i) Piece(w, pieces.At(i));
    }
    if (m.Has("enemies")) {
        const SourceValue e = m["enemies"];
        e.AllowOnly({"limit", "distance", "fixed", "spawns"});
        w.EnemyLimits(static_cast<std::uint32_t>(e["limit"].Int(0, 1000)), e["distance"].Float());
        const D3DXVECTOR3 none(0, 0, 0);
        if (e.Has("fixed")) {
            const SourceValue fixed = e["fixed"];
            for (std::size_t i = 0; i < fixed.Size(); ++i) {
                const SourceValue f = fixed.At(i);
                f.AllowOnly({"type", "at", "direction"});
                w.FixedEnemy(static_cast<std::uint32_t>(f["type"].Int(0, 0x7FFFFFFF)), Vec3(f["at"]),
                             f.Has("direction") ? Vec3(f["direction"]) : none);
            }
        }
        if (e.Has("spawns")) {
            const SourceValue spawns = e["spawns"];
            for (std::size_t i = 0; i < spawns.Size(); ++i) {
                const SourceValue p = spawns.At(i);
                p.AllowOnly({"type", "at", "direction", "delay", "radius"});
                w.SpawnPoint(static_cast<std::uint32_t>(p["type"].Int(0, 0x7FFFFFFF)), Vec3(p["at"]),
                             p.Has("direction") ? Vec3(p["direction"]) : none,
                             static_cast<std::uint32_t>(p["delay"].Int(0, 0x7FFFFFFF)), p["radius"].Float());
            }
        }
    }
    if (m.Has("mapName")) w.MapName(m["mapName"].Sjis());
    if (m.Has("downEvent")) w.DownEvent(m["downEvent"].Sjis());
    PlacedObjects(w, m);
    return w.Build();
}

void BuildMapPack(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    std::vector<PackItem> items;
    for (const SourceValue& m : file.Values()) items.push_back({m["name"].Sjis(), Map(m)});
    step.Write("data/scr06/" + name + ".qkms", BuildPack(items));
}

// The minimap's pictures of every map pack. The packs' own steps report what is wrong in a
// map; this one reads only the map name, the area and the start, and passes over the rest.
void BuildMinimaps(StepContext& step, const std::vector<std::string>& packs) {
    struct Drawn {
        std::string area;
        std::string where;  // the map that named the picture first
    };
    std::map<std::string, Drawn> names;
    std::map<std::pair<std::string, float>, TPtxEntry> pictures;  // by area and start height
    std::vector<PtxItem> items;
    for (const std::string& pack : packs) {
        std::vector<SourceValue> maps;
        try {
            maps = step.ReadStructured(pack).Values();
        } catch (const SourceError&) {
            continue;  // the pack's own step reports it
        }
        for (const SourceValue& m : maps) {
            if (!m.IsObject() || !m.Has("mapName") || !m.Has("area") || !m["mapName"].IsString() || !m["area"].IsString())
                continue;
            const std::string name = m["mapName"].Sjis(), area = m["area"].Text();
            if (name.empty()) continue;  // the minimap shows an empty picture
            const std::string where = step.Shown(pack) + ":" + std::to_string(m.Line());
            const auto [known, fresh] = names.emplace(name, Drawn{area, where});
            if (!fresh) {
                if (known->second.area != area)
                    m["mapName"].Fail("its picture is drawn from the area " + known->second.area + " of " +
                                      known->second.where + ": give this map a name of its own");
                continue;
            }
            const std::string stem = area.size() > 4 && area.compare(area.size() - 4, 4, ".msh") == 0 ? area.substr(0, area.size() - 4) : area;
            const std::string model = "models/map06/_" + stem + ".json";
            if (!std::filesystem::exists(step.SourcePath(model)))
                m["area"].Fail("no collision mesh " + step.Shown(model) + " to draw the minimap's picture from");
            float ground = 0;
            if (m.Has("start") && m["start"].IsObject() && m["start"].Has("position")) ground = Vec3(m["start"]["position"]).y;
            auto picture = pictures.find({area, ground});
            if (picture == pictures.end()) {
                const SourceFile file = step.ReadStructured(model);
                if (file.Size() != 1) throw SourceError(file.Name(), 1, "", "expected one model description");
                picture = pictures.emplace(std::pair{area, ground}, MakePtxEntry(DrawMinimap(ModelFromSource(file.At(0), stem), ground), 0)).first;
            }
            items.push_back({name, picture->second});
        }
    }
    step.Write("data/ptx06/minimap.ptx", BuildPtx(items));
}

const char kSavePointTable[] = "tables/svp.jsonl";

// Loading a save puts the party where the save point's record says, and only a party standing
// on the save point's square (within the radius it answers at) can save there again: each
// square of a map must have its record, of that map, placing the party on it. A record without
// a square (a save point only a scene saves at) places the party anywhere. The packs' and the
// table's own steps report what is wrong in them; this one passes over it.
void CheckSavePoints(StepContext& step, const std::vector<std::string>& packs) {
    struct Record {
        std::string map;
        D3DXVECTOR3 position{0, 0, 0};
        std::string where;
    };
    std::map<std::int64_t, Record> records;
    try {
        for (const SourceValue& r : step.ReadStructured(kSavePointTable).Values()) {
            if (!r.IsObject() || !r.Has("id")) continue;
            Record record{r.Has("map") ? r["map"].Text() : std::string(), {0, 0, 0},
                          step.Shown(kSavePointTable) + ":" + std::to_string(r.Line())};
            if (r.Has("position")) record.position = Vec3(r["position"]);
            records[r["id"].Int(INT32_MIN, INT32_MAX)] = record;
        }
    } catch (const SourceError&) {
        return;  // the table's own step reports it
    }
    for (const std::string& pack : packs) {
        std::vector<SourceValue> maps;
        try {
            maps = step.ReadStructured(pack).Values();
        } catch (const SourceError&) {
            continue;
        }
        const std::string packName = std::filesystem::path(pack).stem().string() + ".qkms";
        for (const SourceValue& m : maps) {
            std::vector<std::pair<std::int64_t, D3DXVECTOR3>> squares;
            std::vector<SourceValue> values;
            std::string name;
            try {
                if (!m.IsObject() || !m.Has("savePoints")) continue;
                name = packName + "/" + m["name"].Text();
                const SourceValue list = m["savePoints"];
                for (std::size_t i = 0; i < list.Size(); ++i) {
                    squares.emplace_back(list.At(i)["id"].Int(INT32_MIN, INT32_MAX), Vec3(list.At(i)["at"]));
                    values.push_back(list.At(i));
                }
            } catch (const SourceError&) {
                continue;  // the pack's own step reports it
            }
            for (std::size_t i = 0; i < squares.size(); ++i) {
                const auto& [id, at] = squares[i];
                const std::string square = "save point " + std::to_string(id) + " of map " + name + " at " + Shown(at);
                const auto found = records.find(id);
                if (found == records.end())
                    values[i]["id"].Fail(square + " has no record in " + step.Shown(kSavePointTable));
                const Record& r = found->second;
                if (r.map != name)
                    values[i]["id"].Fail(square + ": its record (" + r.where + ") names the map " + r.map);
                const D3DXVECTOR3 off = r.position - at;
                if (!(D3DXVec3Length(&off) < TSavePoint::kRadius))
                    values[i]["at"].Fail(square + ": its record (" + r.where + ") puts the party at " + Shown(r.position) +
                                         ", off the square (it must lie within 1 of it)");
            }
        }
    }
}

std::vector<BuildStep> Plan(const ContentFolder& folder) {
    std::vector<BuildStep> steps = OneStepPerFile(folder, ".jsonl", BuildMapPack);
    const std::vector<std::string> packs = folder.Files({".jsonl"});
    steps.push_back({"maps/minimap pictures", packs, [packs](StepContext& step) { BuildMinimaps(step, packs); }});
    if (std::filesystem::exists(std::filesystem::path(folder.ContentDir()) / kSavePointTable)) {
        std::vector<std::string> sources = packs;
        sources.push_back(kSavePointTable);
        steps.push_back({"maps/save points", sources, [packs](StepContext& step) { CheckSavePoints(step, packs); }});
    }
    return steps;
}

const BuilderRegistration reg({"maps", "map packs from map descriptions (data/scr06/)", Plan});

}  // namespace
