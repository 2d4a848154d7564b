/*
 * Reads one map out of a pack file into plain records, then turns those records into engine
 * objects on request. The constructor finds the entry named after the slash in the path and reads
 * tagged chunks until the end tag. It hands each known kind to its reader through a table. Every
 * reader reads its whole payload before storing anything, and any failure, or a map lacking a
 * header, projection or camera, throws my_error. The folders and the view factor are process-wide;
 * the view scale is applied as chunks are read, so it must be set before a map is built.
 * LoadMeshPieces, LoadCollisionPieces and MakeCamera then build meshes and a camera from the
 * stored records.
 */
#include "MainCode/Field/TMapData.h"

#include <cmath>

#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFollowCamera.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/Field/TMorphMaterialColorDrawer8.h"
#include "MainCode/Field/TMorphVertexColorDrawer8.h"
#include "MainCode/Field/TPathCamera.h"
#include "platform/win32_file.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

// Passed with every thrown my_error, along with the line.
constexpr const char* kSourceName = "MainCode/Field/TMapData";

std::string& PackFolder() {
    // Function-local statics built on first use; SetFolder and SetMeshFolder replace these
    // defaults.
    static std::string folder = "data/scr06/";
    return folder;
}

std::string& PieceFolder() {
    static std::string folder = "visual06/";
    return folder;
}

float& ViewFactor() {
    // A factor of 1 makes GetViewScale 1, so nothing is scaled until SetViewFactor is called.
    static float v = 1.0f;
    return v;
}

// Reads payload fields in order; after the first failed read nothing more is read and ok
// stays false, so a reader stores its fields only when the whole payload was there.
class PayloadReader {
public:
    explicit PayloadReader(TFile& file) : file_(file) {}

    std::uint32_t U32() { return Value<std::uint32_t>(); }
    std::int32_t I32() { return Value<std::int32_t>(); }
    float F32() { return Value<float>(); }
    D3DXVECTOR3 Vec3() {
        const float x = F32(), y = F32(), z = F32();
        return {x, y, z};
    }
    std::string String() {
        std::string s;
        // After a failure no string is read and an empty one is returned.
        if (ok_) ok_ = file_.ReadString(s);
        return s;
    }
    bool Ok() const { return ok_; }

private:
    template <class T>
    T Value() {
        // Zero-initialised, so every read after a failure yields 0.
        T v{};
        if (ok_) ok_ = file_.Read(&v, sizeof v);
        return v;
    }

    TFile& file_;
    bool ok_ = true;
};

// A record read whole from its chunk (fill reads its fields in order) and added to the list;
// a payload cut short adds nothing.
template <class Record, class Fill>
bool Append(TFile& file, std::vector<Record>& list, const Fill& fill) {
    PayloadReader r(file);
    // Value-initialised, so any field the filler never sets stays zero or empty.
    Record record{};
    fill(r, record);
    if (!r.Ok()) return false;
    list.push_back(std::move(record));
    return true;
}

// A chunk of one name, which replaces the name read before.
bool ReadName(TFile& file, std::string& name) {
    PayloadReader r(file);
    std::string s = r.String();
    if (!r.Ok()) return false;
    name = std::move(s);
    return true;
}

}  // namespace

void SetViewFactor(float v) { ViewFactor() = v; }

float GetViewFactor() { return ViewFactor(); }

// Halfway between 1 and the factor: a factor of 1 gives 1, 0.5 gives 0.75 and 0 gives 0.5.
float GetViewScale() { return 1.0f - (1.0f - ViewFactor()) * 0.5f; }

D3DXMATRIX MakePiecePlacement(const D3DXVECTOR3& position, const D3DXVECTOR3& forward, const D3DXVECTOR3& up,
                              const D3DXVECTOR3& scale) {
    D3DXVECTOR3 f, u, r;
    D3DXVec3Normalize(&f, &forward);
    D3DXVec3Normalize(&u, &up);
    // Right is up × forward. Forward (0, 0, 1) with up (0, 1, 0) gives (1, 0, 0), the identity
    // rotation.
    D3DXVec3Cross(&r, &u, &f);
    D3DXVec3Normalize(&r, &r);
    const D3DXMATRIX rot(r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, 0, 0, 0, 1);
    D3DXMATRIX scl, trn;
    D3DXMatrixScaling(&scl, scale.x, scale.y, scale.z);
    D3DXMatrixTranslation(&trn, position.x, position.y, position.z);
    // With D3DX row vectors the piece is rotated first, then scaled along the world axes, then
    // moved.
    return rot * scl * trn;
}

TMapData::TMapData(const std::string& path_, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                   const D3DXVECTOR3* cameraEye) {
    path = path_;
    // A given start is kept only when all three vectors are passed. It is stored beside any start
    // the map itself holds.
    if (position && direction && cameraEye) {
        startGiven = true;
        givenPosition = *position;
        givenDirection = *direction;
        givenCamera = *cameraEye;
    }
    std::string pack, entry;
    // Failing either split throws, so a path without both a pack and an entry part never opens a
    // file.
    if (!GetPackName(path, &pack) || !GetEntryName(path, &entry)) Fail("not a map path", __LINE__);
    TFile file;
    if (!file.Open(true, GENERIC_READ, PackFolder() + pack)) Fail("cannot open the map pack", __LINE__);
    std::uint32_t offset = 0xFFFFFFFF;
    // FindPackEntry gives the entry's start offset, and the file is then moved there.
    if (!FindPackEntry(file, entry, offset)) Fail("no such map in the pack", __LINE__);
    if (!file.SeekFromBegin(static_cast<std::int32_t>(offset))) Fail("cannot seek to the map", __LINE__);
    for (;;) {
        std::uint32_t tag = 0;
        // An entry must end with its end tag: one that runs out is damaged.
        if (!file.Read(&tag, 4)) Fail("the map ends before its end tag", __LINE__);
        // Only the low 16 bits name the kind; the high bits are not used here.
        const std::uint32_t kind = tag & 0xFFFF;
        if (kind == kEnd) break;
        // Kinds at or above kChunkKinds have no reader and are passed over.
        if (kind >= kChunkKinds) continue;
        if (!ReadChunk(kind, file)) Fail("damaged chunk " + std::to_string(kind), __LINE__);
    }
    // These checks run after the whole entry is read, so chunks may come in any order, for
    // instance camera points before the path camera chunk.
    if (!headerRead) Fail("the map has no header", __LINE__);
    // The grids are cut by these sizes. Any size below 1, zero and negative ones too, makes its
    // axis one cell; only a size that is no number or endless has no cell count at all.
    const float cellSizes[4] = {collisionCellWidth, collisionCellDepth, areaCellWidth, areaCellDepth};
    for (const float size : cellSizes)
        if (!std::isfinite(size)) Fail("a cell size of the header is not a finite number", __LINE__);
    if (mapKind != kTownMap && mapKind != kBattleMap) Fail("unknown map kind " + std::to_string(mapKind), __LINE__);
    if (!projectionRead) Fail("the map has no projection", __LINE__);
    // cameraKind stays 0 only when no camera chunk was read.
    if (cameraKind == 0) Fail("the map has no camera", __LINE__);
    if (cameraKind == 32 && cameraPoints.size() < 2) Fail("a path camera needs two camera points", __LINE__);
}

TMapData::~TMapData() = default;

std::uint16_t TMapData::PresetOf(std::uint32_t presetIndex) {
    // Index 0 and index 1 both map to 0; index 5 gives 2000.
    static constexpr std::uint16_t kPresets[kMaxPresetIndex + 1] = {0,    0,    1100, 1200, 1300, 2000,
                                                                    2100, 2300, 2200, 3000, 4000, 4100};
    // Any index past kMaxPresetIndex gives 0 instead of reading past the table.
    return presetIndex <= kMaxPresetIndex ? kPresets[presetIndex] : 0;
}

TCountedPtr<TCamera> TMapData::MakeCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera) const {
    // Only kind 16 (follow) and kind 32 (path) build a camera; kinds 1, 2, 4 and 8 give an empty
    // pointer.
    if (cameraKind == 16)
        return TCountedPtr<TCamera>(
            new TFollowCamera(root, target, engineCamera, followDistance, followIgnored, followHeight, followName));
    if (cameraKind == 32) return TCountedPtr<TCamera>(new TPathCamera(root, target, engineCamera, cameraPoints));
    return TCountedPtr<TCamera>();
}

TMesh8 TMapData::LoadPlacedMesh(const TMeshPieceRecord& record) {
    TMesh8 mesh = TMesh8::Load(PieceFolder() + record.name);
    // Mirroring comes before the placement, so it flips the mesh in its own space, not across the
    // world axes.
    mesh.Mirror(static_cast<int>(record.mirrorAxis));
    mesh.TransformVertices(record.placement);
    return mesh;
}

void TMapData::LoadMeshPieces(TMeshAreaManager* grid) const {
    for (const TMeshPieceRecord& record : meshPieces) {
        TMesh8 mesh = LoadPlacedMesh(record);
        // Index 0 keeps the mesh's own materials; other indexes map through PresetOf.
        if (record.presetIndex != 0) mesh.SetMaterialPreset(PresetOf(record.presetIndex), -1);
        // Kinds 1 and 3 share the material-colour drawer, and kinds 5 and 6 share the morphing
        // vertex-colour one. Kind 0 and unlisted kinds keep the drawer the mesh loaded with.
        switch (record.drawerKind) {
            case 1:
            case 3: mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8())); break;
            case 2: mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8())); break;
            case 4: mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMorphMaterialColorDrawer8())); break;
            case 5:
            case 6: mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMorphVertexColorDrawer8())); break;
            default: break;
        }
        grid->AddPiece(mesh);
    }
}

void TMapData::LoadCollisionPieces(TCollisionWorld* world) const {
    // Collision records share the visual piece's placement and mirror, so the collision mesh lines
    // up with what is drawn.
    for (const TMeshPieceRecord& record : collisionPieces) world->AddMesh(LoadPlacedMesh(record));
}

void TMapData::Fail(const std::string& reason, int line) const {
    // Always throws, with the map path leading the message; the constructor's checks rely on this
    // to stop.
    throw my_error(path + ": " + reason, kSourceName, line);
}

bool TMapData::GetPackName(const std::string& path, std::string* out) {
    const std::size_t slash = path.find('/');
    // "pack/a" gives "pack". "/a" (empty pack) and "pack" (no slash) fail, leaving out empty.
    if (slash == std::string::npos || slash == 0) {
        out->clear();
        return false;
    }
    *out = path.substr(0, slash);
    return true;
}

bool TMapData::GetEntryName(const std::string& path, std::string* out) {
    const std::size_t slash = path.find('/');
    // Splits at the first slash: "pack/a/b" gives "a/b", while "pack/" fails with an empty out.
    if (slash == std::string::npos || slash + 1 >= path.size()) {
        out->clear();
        return false;
    }
    *out = path.substr(slash + 1);
    return true;
}

void TMapData::SetFolder(const std::string& folder) { PackFolder() = folder; }
const std::string& TMapData::GetFolder() { return PackFolder(); }
void TMapData::SetMeshFolder(const std::string& folder) { PieceFolder() = folder; }
const std::string& TMapData::GetMeshFolder() { return PieceFolder(); }

bool TMapData::ReadChunk(std::uint32_t kind, TFile& file) {
    using Reader = bool (TMapData::*)(TFile&);
    // A chunk's kind is its place in this table: kind 0 reads the header, 13 a mesh piece, 29 an
    // event area. Reordering the table sends every chunk to the wrong reader.
    static constexpr Reader kReaders[kChunkKinds] = {
        &TMapData::ReadHeader,          &TMapData::ReadProjection,        &TMapData::ReadFog,
        &TMapData::ReadSky,             &TMapData::ReadStart,             &TMapData::ReadCamera1,
        &TMapData::ReadCamera2,         &TMapData::ReadCamera4,           &TMapData::ReadCamera8,
        &TMapData::ReadFollowCamera,    &TMapData::ReadPathCamera,        &TMapData::ReadOffsetCameraPoint,
        &TMapData::ReadFixedCameraPoint, &TMapData::ReadMeshPiece,        &TMapData::ReadEnemyLimits,
        &TMapData::ReadFixedEnemy,      &TMapData::ReadSpawnPoint,        &TMapData::ReadItem,
        &TMapData::ReadSavePoint,       &TMapData::ReadFacingEventArea,   &TMapData::ReadEventSpot,
        &TMapData::ReadDefeatCountEvent, &TMapData::ReadEnemyDefeatedEvent, &TMapData::ReadExitArea,
        &TMapData::ReadExitDoor,        &TMapData::ReadVillager,          &TMapData::ReadMapName,
        &TMapData::ReadDownEvent,       &TMapData::ReadSpareName,         &TMapData::ReadEventArea,
    };
    // The caller has already skipped kinds at or above kChunkKinds, so the index is in range.
    return (this->*kReaders[kind])(file);
}

bool TMapData::ReadHeader(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t ignored = r.U32();
    const std::uint32_t kind = r.U32();
    std::string area = r.String(), display = r.String(), music = r.String();
    const float cw = r.F32(), cd = r.F32(), aw = r.F32(), ad = r.F32();
    if (!r.Ok()) return false;
    // Only the area cells scale with the view. A factor of 0.5 gives a scale of 0.75, so an area
    // cell width of 40 becomes 30, while collision cells keep the file's size.
    const float k = GetViewScale();
    // A later header chunk replaces every value of an earlier one.
    headerRead = true;
    headerIgnored = ignored;
    mapKind = kind;
    areaName = std::move(area);
    displayName = std::move(display);
    musicName = std::move(music);
    collisionCellWidth = cw;
    collisionCellDepth = cd;
    areaCellWidth = aw * k;
    areaCellDepth = ad * k;
    return true;
}

bool TMapData::ReadProjection(TFile& file) {
    PayloadReader r(file);
    const float n = r.F32(), f = r.F32(), fov = r.F32();
    if (!r.Ok()) return false;
    projectionRead = true;
    nearClip = n;
    // Only the far clip scales; the near clip and field of view stay as read.
    farClip = f * GetViewScale();
    fieldOfView = fov;
    return true;
}

bool TMapData::ReadFog(TFile& file) {
    PayloadReader r(file);
    const float start = r.F32(), end = r.F32();
    const std::uint32_t colour = r.U32();
    if (!r.Ok()) return false;
    const float k = GetViewScale();
    fogOn = true;
    // Fog start and end scale by the same amount as the far clip, so their share of the view
    // distance stays the same.
    fogStart = start * k;
    fogEnd = end * k;
    fogColour = colour;
    return true;
}

bool TMapData::ReadSky(TFile& file) {
    PayloadReader r(file);
    std::string name = r.String();
    float values[7];
    for (float& v : values) v = r.F32();
    if (!r.Ok()) return false;
    skyOn = true;
    skyName = std::move(name);
    // The values are copied only after all seven have been read, so a short chunk leaves an
    // earlier sky untouched.
    for (int i = 0; i < 7; ++i) skyValues[i] = values[i];
    return true;
}

bool TMapData::ReadStart(TFile& file) {
    PayloadReader r(file);
    const D3DXVECTOR3 p = r.Vec3(), d = r.Vec3(), c = r.Vec3();
    if (!r.Ok()) return false;
    // The map's own start is kept apart from any start given to the constructor.
    startPresent = true;
    startPosition = p;
    startDirection = d;
    startCamera = c;
    return true;
}

bool TMapData::ReadCamera1(TFile& file) {
    PayloadReader r(file);
    const D3DXVECTOR3 v = r.Vec3();
    if (!r.Ok()) return false;
    // Each camera chunk sets its own kind, so the last camera chunk read decides which camera the
    // map has.
    cameraKind = 1;
    camera1Value = v;
    return true;
}

bool TMapData::ReadCamera2(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t u = r.U32();
    const D3DXVECTOR3 a = r.Vec3(), b = r.Vec3();
    if (!r.Ok()) return false;
    cameraKind = 2;
    camera2Value = u;
    camera2Vectors[0] = a;
    camera2Vectors[1] = b;
    return true;
}

bool TMapData::ReadCamera4(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t u = r.U32();
    const D3DXVECTOR3 v = r.Vec3();
    std::string name = r.String();
    if (!r.Ok()) return false;
    cameraKind = 4;
    camera4Value = u;
    camera4Vector = v;
    camera4Name = std::move(name);
    return true;
}

bool TMapData::ReadCamera8(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t u = r.U32();
    const D3DXVECTOR3 v = r.Vec3();
    if (!r.Ok()) return false;
    cameraKind = 8;
    camera8Value = u;
    camera8Vector = v;
    return true;
}

bool TMapData::ReadFollowCamera(TFile& file) {
    PayloadReader r(file);
    // File order is distance, height, then a value kept as followIgnored, which MakeCamera passes
    // to the follow camera.
    const float d = r.F32(), h = r.F32(), ignored = r.F32();
    std::string name = r.String();
    if (!r.Ok()) return false;
    cameraKind = 16;
    followDistance = d;
    followHeight = h;
    followIgnored = ignored;
    followName = std::move(name);
    return true;
}

bool TMapData::ReadPathCamera(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t u = r.U32();
    if (!r.Ok()) return false;
    cameraKind = 32;
    // The path's points come from the camera point chunks, appended in file order.
    pathValue = u;
    return true;
}

bool TMapData::ReadOffsetCameraPoint(TFile& file) {
    PayloadReader r(file);
    const D3DXVECTOR3 p = r.Vec3();
    const float dx = r.F32(), dz = r.F32(), distance = r.F32(), height = r.F32(), radius = r.F32();
    if (!r.Ok()) return false;
    // Radius comes last in the file but second in the point, after the position.
    cameraPoints.emplace_back(p, radius, dx, dz, distance, height);
    return true;
}

bool TMapData::ReadFixedCameraPoint(TFile& file) {
    PayloadReader r(file);
    const D3DXVECTOR3 p = r.Vec3(), eye = r.Vec3();
    const float radius = r.F32();
    if (!r.Ok()) return false;
    // A fixed point stores an eye position instead of offset values; both kinds go into the same
    // cameraPoints list.
    cameraPoints.emplace_back(p, radius, eye);
    return true;
}

bool TMapData::ReadMeshPiece(TFile& file) {
    PayloadReader r(file);
    const D3DXVECTOR3 position = r.Vec3(), forward = r.Vec3(), up = r.Vec3(), scale = r.Vec3();
    const std::uint32_t mirror = r.U32(), preset = r.U32(), drawer = r.U32();
    std::string mesh = r.String(), collision = r.String();
    // A short read and an out-of-range value both fail the chunk, and the constructor then throws.
    if (!r.Ok()) return false;
    // Values outside the format would index past the preset table or mirror nothing sensible.
    if (preset > kMaxPresetIndex || mirror > kMaxMirrorAxis) return false;
    TMeshPieceRecord piece;
    piece.placement = MakePiecePlacement(position, forward, up, scale);
    piece.mirrorAxis = mirror;
    piece.presetIndex = preset;
    piece.drawerKind = drawer;
    piece.name = std::move(mesh);
    // kNoName marks a piece with no collision mesh. Otherwise the collision record copies the
    // placement, mirror, preset and drawer and swaps only the name.
    if (collision != kNoName) {
        // The copy is taken before piece is moved into meshPieces, so it still holds the piece's
        // values.
        TMeshPieceRecord c = piece;
        c.name = std::move(collision);
        collisionPieces.push_back(std::move(c));
    }
    meshPieces.push_back(std::move(piece));
    return true;
}

bool TMapData::ReadEnemyLimits(TFile& file) {
    PayloadReader r(file);
    const std::uint32_t n = r.U32();
    const float d = r.F32();
    if (!r.Ok()) return false;
    // A later limits chunk replaces the earlier values.
    maxEnemies = n;
    maxSpawnDistance = d;
    return true;
}

bool TMapData::ReadFixedEnemy(TFile& file) {
    // Each record chunk appends one entry, so repeated chunks build the list in file order.
    return Append(file, fixedEnemies, [](PayloadReader& r, TFixedEnemyRecord& e) {
        e.typeId = r.U32();
        e.position = r.Vec3();
        e.direction = r.Vec3();
    });
}

bool TMapData::ReadSpawnPoint(TFile& file) {
    return Append(file, spawnPoints, [](PayloadReader& r, TSpawnPointRecord& s) {
        s.typeId = r.U32();
        s.position = r.Vec3();
        s.direction = r.Vec3();
        s.respawnDelay = r.U32();
        s.territoryRadius = r.F32();
    });
}

bool TMapData::ReadItem(TFile& file) {
    return Append(file, items, [](PayloadReader& r, TMapItemRecord& item) {
        item.itemId = r.I32();
        item.flagIndex = r.I32();
        item.amount = r.I32();
        item.position = r.Vec3();
        // Two vectors after the position are read and dropped; they must still be present, or the
        // item chunk fails.
        r.Vec3();
        r.Vec3();
    });
}

bool TMapData::ReadSavePoint(TFile& file) {
    return Append(file, savePoints, [](PayloadReader& r, TSavePointRecord& s) {
        s.id = r.U32();
        s.position = r.Vec3();
    });
}

bool TMapData::ReadFacingEventArea(TFile& file) {
    return Append(file, facingEventAreas, [](PayloadReader& r, TFacingEventAreaRecord& a) {
        a.boxMin = r.Vec3();
        a.boxMax = r.Vec3();
        a.facing = r.Vec3();
        a.script = r.String();
    });
}

bool TMapData::ReadEventSpot(TFile& file) {
    return Append(file, eventSpots, [](PayloadReader& r, TEventSpotRecord& s) {
        s.point = r.Vec3();
        s.radius = r.F32();
        s.script = r.String();
    });
}

bool TMapData::ReadDefeatCountEvent(TFile& file) {
    return Append(file, defeatCountEvents, [](PayloadReader& r, TDefeatCountEventRecord& e) {
        e.count = r.U32();
        e.script = r.String();
    });
}

bool TMapData::ReadEnemyDefeatedEvent(TFile& file) {
    return Append(file, enemyDefeatedEvents, [](PayloadReader& r, TEnemyDefeatedEventRecord& e) {
        e.typeId = r.U32();
        e.script = r.String();
    });
}

bool TMapData::ReadExitArea(TFile& file) {
    return Append(file, exitAreas, [](PayloadReader& r, TExitAreaRecord& e) {
        e.boxMin = r.Vec3();
        e.boxMax = r.Vec3();
        e.facing = r.Vec3();
        e.destPosition = r.Vec3();
        e.destDirection = r.Vec3();
        e.destCamera = r.Vec3();
        e.fadeKind = r.U32();
        e.destination = r.String();
    });
}

bool TMapData::ReadExitDoor(TFile& file) {
    return Append(file, exitDoors, [](PayloadReader& r, TExitDoorRecord& e) {
        e.point = r.Vec3();
        e.radius = r.F32();
        e.destPosition = r.Vec3();
        e.destDirection = r.Vec3();
        e.destCamera = r.Vec3();
        e.fadeKind = r.U32();
        e.destination = r.String();
    });
}

bool TMapData::ReadVillager(TFile& file) {
    // Each villager chunk holds one string, appended to villagers.
    return Append(file, villagers, [](PayloadReader& r, std::string& s) { s = r.String(); });
}

bool TMapData::ReadMapName(TFile& file) { return ReadName(file, mapName); }

bool TMapData::ReadDownEvent(TFile& file) { return ReadName(file, downEvent); }

bool TMapData::ReadSpareName(TFile& file) { return ReadName(file, spareName); }

bool TMapData::ReadEventArea(TFile& file) {
    return Append(file, eventAreas, [](PayloadReader& r, TEventAreaRecord& a) {
        a.boxMin = r.Vec3();
        a.boxMax = r.Vec3();
        a.script = r.String();
    });
}
