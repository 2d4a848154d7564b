#include "tools/MapDump.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "MainCode/Field/TMapData.h"
#include "pro_common/code/TCommon/TFile.h"
#include "tools/PackWriter.h"

namespace kvtools {

namespace {

void Vec3(Json& out, const std::string& key, const D3DXVECTOR3& v) {
    out.Key(key).BeginArray().Number(v.x).Number(v.y).Number(v.z).EndArray();
}

void Matrix(Json& out, const std::string& key, const D3DXMATRIX& m) {
    out.Key(key).BeginArray();
    for (int r = 0; r < 4; ++r) {
        out.BeginArray();
        for (int c = 0; c < 4; ++c) out.Number(m(r, c));
        out.EndArray();
    }
    out.EndArray();
}

void Pieces(Json& out, const std::string& key, const std::vector<TMeshPieceRecord>& pieces) {
    out.Key(key).BeginArray();
    for (const auto& p : pieces) {
        out.BeginObject().Key("name").SjisString(p.name);
        Matrix(out, "placement", p.placement);
        out.Field("mirror", p.mirrorAxis).Field("preset", p.presetIndex).Field("drawer", p.drawerKind).EndObject();
    }
    out.EndArray();
}

void Exit(Json& out, const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, const D3DXVECTOR3& cam, std::uint32_t fade,
          const std::string& dest) {
    Vec3(out, "destPosition", pos);
    Vec3(out, "destDirection", dir);
    Vec3(out, "destCamera", cam);
    out.Field("fadeKind", fade).Key("destination").SjisString(dest);
}

// Runs a TMapData read with the pack folder set to the pack's own folder.
class FolderScope {
public:
    explicit FolderScope(const std::string& folder) : old_(TMapData::GetFolder()) { TMapData::SetFolder(folder); }
    ~FolderScope() { TMapData::SetFolder(old_); }

private:
    std::string old_;
};

}  // namespace

void WriteMapData(Json& out, const TMapData& m) {
    out.BeginObject().Key("path").SjisString(m.path);
    out.Field("mapKind", m.mapKind).Field("headerIgnored", m.headerIgnored);
    out.Key("area").SjisString(m.areaName).Key("display").SjisString(m.displayName);
    out.Key("music").SjisString(m.musicName);
    out.Key("collisionCell").BeginArray().Number(m.collisionCellWidth).Number(m.collisionCellDepth).EndArray();
    out.Key("areaCell").BeginArray().Number(m.areaCellWidth).Number(m.areaCellDepth).EndArray();
    out.Key("projection").BeginArray().Number(m.nearClip).Number(m.farClip).Number(m.fieldOfView).EndArray();
    out.Key("fog").BeginObject().Key("on").Bool(m.fogOn).Key("start").Number(m.fogStart);
    out.Key("end").Number(m.fogEnd).Field("colour", m.fogColour).EndObject();
    out.Key("sky").BeginObject().Key("on").Bool(m.skyOn).Key("name").SjisString(m.skyName).Key("values").BeginArray();
    for (float v : m.skyValues) out.Number(v);
    out.EndArray().EndObject();
    out.Key("start").BeginObject().Key("present").Bool(m.startPresent);
    Vec3(out, "position", m.startPosition);
    Vec3(out, "direction", m.startDirection);
    Vec3(out, "camera", m.startCamera);
    out.EndObject();
    out.Key("mapName").SjisString(m.mapName).Key("spareName").SjisString(m.spareName);
    out.Key("downEvent").SjisString(m.downEvent);

    out.Key("camera").BeginObject().Field("kind", m.cameraKind);
    Vec3(out, "camera1", m.camera1Value);
    out.Field("camera2", m.camera2Value);
    Vec3(out, "camera2a", m.camera2Vectors[0]);
    Vec3(out, "camera2b", m.camera2Vectors[1]);
    out.Field("camera4", m.camera4Value);
    Vec3(out, "camera4v", m.camera4Vector);
    out.Key("camera4name").SjisString(m.camera4Name).Field("camera8", m.camera8Value);
    Vec3(out, "camera8v", m.camera8Vector);
    out.Key("followDistance").Number(m.followDistance).Key("followHeight").Number(m.followHeight);
    out.Key("followIgnored").Number(m.followIgnored).Key("followName").SjisString(m.followName);
    out.Field("path", m.pathValue).Key("points").BeginArray();
    for (const auto& p : m.cameraPoints) {
        out.BeginObject().Field("kind", p.GetKind());
        Vec3(out, "position", p.GetPosition());
        out.Key("radius").Number(p.GetRadius());
        if (p.GetKind() == TCameraPoint::kOffset) {
            Vec3(out, "direction", p.GetDirection());
            out.Key("distance").Number(p.GetDistance()).Key("height").Number(p.GetHeight());
        } else {
            Vec3(out, "eye", p.GetEye({}));
        }
        out.EndObject();
    }
    out.EndArray().EndObject();

    Pieces(out, "meshPieces", m.meshPieces);
    Pieces(out, "collisionPieces", m.collisionPieces);
    out.Field("maxEnemies", m.maxEnemies).Key("maxSpawnDistance").Number(m.maxSpawnDistance);
    out.Key("fixedEnemies").BeginArray();
    for (const auto& e : m.fixedEnemies) {
        out.BeginObject().Field("type", e.typeId);
        Vec3(out, "position", e.position);
        Vec3(out, "direction", e.direction);
        out.EndObject();
    }
    out.EndArray().Key("spawnPoints").BeginArray();
    for (const auto& e : m.spawnPoints) {
        out.BeginObject().Field("type", e.typeId);
        Vec3(out, "position", e.position);
        Vec3(out, "direction", e.direction);
        out.Field("respawnDelay", e.respawnDelay).Key("territory").Number(e.territoryRadius).EndObject();
    }
    out.EndArray().Key("items").BeginArray();
    for (const auto& i : m.items) {
        out.BeginObject().Field("item", i.itemId).Field("flag", i.flagIndex).Field("amount", i.amount);
        Vec3(out, "position", i.position);
        out.EndObject();
    }
    out.EndArray().Key("savePoints").BeginArray();
    for (const auto& s : m.savePoints) {
        out.BeginObject().Field("id", s.id);
        Vec3(out, "position", s.position);
        out.EndObject();
    }
    out.EndArray().Key("facingEventAreas").BeginArray();
    for (const auto& a : m.facingEventAreas) {
        out.BeginObject();
        Vec3(out, "min", a.boxMin);
        Vec3(out, "max", a.boxMax);
        Vec3(out, "facing", a.facing);
        out.Key("script").SjisString(a.script).EndObject();
    }
    out.EndArray().Key("eventSpots").BeginArray();
    for (const auto& s : m.eventSpots) {
        out.BeginObject();
        Vec3(out, "point", s.point);
        out.Key("radius").Number(s.radius).Key("script").SjisString(s.script).EndObject();
    }
    out.EndArray().Key("eventAreas").BeginArray();
    for (const auto& a : m.eventAreas) {
        out.BeginObject();
        Vec3(out, "min", a.boxMin);
        Vec3(out, "max", a.boxMax);
        out.Key("script").SjisString(a.script).EndObject();
    }
    out.EndArray().Key("defeatCountEvents").BeginArray();
    for (const auto& e : m.defeatCountEvents)
        out.BeginObject().Field("count", e.count).Key("script").SjisString(e.script).EndObject();
    out.EndArray().Key("enemyDefeatedEvents").BeginArray();
    for (const auto& e : m.enemyDefeatedEvents)
        out.BeginObject().Field("type", e.typeId).Key("script").SjisString(e.script).EndObject();
    out.EndArray().Key("exitAreas").BeginArray();
    for (const auto& e : m.exitAreas) {
        out.BeginObject();
        Vec3(out, "min", e.boxMin);
        Vec3(out, "max", e.boxMax);
        Vec3(out, "facing", e.facing);
        Exit(out, e.destPosition, e.destDirection, e.destCamera, e.fadeKind, e.destination);
        out.EndObject();
    }
    out.EndArray().Key("exitDoors").BeginArray();
    for (const auto& e : m.exitDoors) {
        out.BeginObject();
        Vec3(out, "point", e.point);
        out.Key("radius").Number(e.radius);
        Exit(out, e.destPosition, e.destDirection, e.destCamera, e.fadeKind, e.destination);
        out.EndObject();
    }
    out.EndArray().Key("villagers").BeginArray();
    for (const auto& v : m.villagers) out.SjisString(v);
    out.EndArray().EndObject();
}

bool DumpMapPack(const std::string& path, const std::string& entry, Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!OpenPackIndex(path, file, entries, error)) return false;
    const std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    if (!folder.empty()) folder += "/";
    const std::string pack = p.filename().string();
    FolderScope scope(folder);
    try {
        if (!entry.empty()) {
            TMapData map(pack + "/" + entry, nullptr, nullptr, nullptr);
            WriteMapData(out, map);
            return true;
        }
        out.BeginObject().Field("file", path).Key("entries").BeginArray();
        for (const auto& e : entries) {
            TMapData map(pack + "/" + e.name, nullptr, nullptr, nullptr);
            WriteMapData(out, map);
        }
        out.EndArray().EndObject();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kvtools
