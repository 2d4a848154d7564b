/*
 * Serialises map-pack entries as tagged chunks: each public method writes its tag as a U32, then
 * its fields in a fixed order, into out_, and returns the writer so calls chain. Nothing checks
 * the order or the number of chunks; they sit in the stream exactly as called. Build copies the
 * stream and appends the end tag without touching out_, so more chunks can be added after it and
 * Build called again.
 */
#include "tools/MapPackWriter.h"

namespace kvtools {

namespace {

// The tag values count up from 0 in declaration order, so kFog is 2, kMeshPiece is 13 and
// kEventArea is 29. Inserting or reordering a name here renumbers every tag after it; kEnd alone
// is fixed at 0xFFFF.
enum : std::uint32_t {
    kHeader = 0, kProjection, kFog, kSky, kStart, kCamera1, kCamera2, kCamera4, kCamera8, kFollowCamera,
    kPathCamera, kOffsetCameraPoint, kFixedCameraPoint, kMeshPiece, kEnemyLimits, kFixedEnemy, kSpawnPoint,
    kItem, kSavePoint, kFacingEventArea, kEventSpot, kDefeatCountEvent, kEnemyDefeatedEvent, kExitArea,
    kExitDoor, kVillager, kMapName, kDownEvent, kSpareName, kEventArea, kEnd = 0xFFFF
};

}  // namespace

// Writes x, y and z in that order as F32, the layout every vector field below uses.
void MapWriter::Vec3(const D3DXVECTOR3& v) {
    out_.F32(v.x);
    out_.F32(v.y);
    out_.F32(v.z);
}

// The first write of every chunk method; called alone it writes a tag with no payload.
MapWriter& MapWriter::Tag(std::uint32_t tag) {
    out_.U32(tag);
    return *this;
}

MapWriter& MapWriter::Header(std::uint32_t mapKind, const std::string& area, const std::string& display,
                             const std::string& music, float collisionCellWidth, float collisionCellDepth,
                             float areaCellWidth, float areaCellDepth, std::uint32_t ignored) {
    Tag(kHeader);
    // The ignored word comes before the map kind, the reverse of the parameter order; swapping
    // them shifts every later field of the header.
    out_.U32(ignored);
    out_.U32(mapKind);
    out_.EngineString(area);
    out_.EngineString(display);
    out_.EngineString(music);
    out_.F32(collisionCellWidth);
    out_.F32(collisionCellDepth);
    out_.F32(areaCellWidth);
    out_.F32(areaCellDepth);
    return *this;
}

MapWriter& MapWriter::Projection(float nearClip, float farClip, float fieldOfView) {
    Tag(kProjection);
    out_.F32(nearClip);
    out_.F32(farClip);
    out_.F32(fieldOfView);
    return *this;
}

MapWriter& MapWriter::Fog(float start, float end, std::uint32_t colour) {
    Tag(kFog);
    out_.F32(start);
    out_.F32(end);
    out_.U32(colour);
    return *this;
}

MapWriter& MapWriter::Sky(const std::string& name, float scrollU, float scrollV, float textureScale,
                          const float unused[4]) {
    Tag(kSky);
    out_.EngineString(name);
    out_.F32(scrollU);
    out_.F32(scrollV);
    // A null array writes four zeros; otherwise the array must hold at least four floats. The four
    // values come before the texture scale, not after it.
    for (int i = 0; i < 4; ++i) out_.F32(unused ? unused[i] : 0.0f);
    out_.F32(textureScale);
    return *this;
}

MapWriter& MapWriter::Start(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye) {
    Tag(kStart);
    Vec3(position);
    Vec3(direction);
    Vec3(cameraEye);
    return *this;
}

MapWriter& MapWriter::Camera1(const D3DXVECTOR3& v) {
    Tag(kCamera1);
    Vec3(v);
    return *this;
}

MapWriter& MapWriter::Camera2(std::uint32_t u, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    Tag(kCamera2);
    out_.U32(u);
    Vec3(a);
    Vec3(b);
    return *this;
}

MapWriter& MapWriter::Camera4(std::uint32_t u, const D3DXVECTOR3& v, const std::string& name) {
    Tag(kCamera4);
    out_.U32(u);
    Vec3(v);
    out_.EngineString(name);
    return *this;
}

MapWriter& MapWriter::Camera8(std::uint32_t u, const D3DXVECTOR3& v) {
    Tag(kCamera8);
    out_.U32(u);
    Vec3(v);
    return *this;
}

MapWriter& MapWriter::FollowCamera(float distance, float height, float ignored, const std::string& name) {
    Tag(kFollowCamera);
    out_.F32(distance);
    out_.F32(height);
    out_.F32(ignored);
    out_.EngineString(name);
    return *this;
}

MapWriter& MapWriter::PathCamera(std::uint32_t ignored) {
    Tag(kPathCamera);
    out_.U32(ignored);
    return *this;
}

MapWriter& MapWriter::OffsetCameraPoint(const D3DXVECTOR3& position, float directionX, float directionZ,
                                        float distance, float height, float radius) {
    // Only the x and z of the direction are stored, as two separate floats between the position
    // and the distance.
    Tag(kOffsetCameraPoint);
    Vec3(position);
    out_.F32(directionX);
    out_.F32(directionZ);
    out_.F32(distance);
    out_.F32(height);
    out_.F32(radius);
    return *this;
}

MapWriter& MapWriter::FixedCameraPoint(const D3DXVECTOR3& position, const D3DXVECTOR3& eye, float radius) {
    Tag(kFixedCameraPoint);
    Vec3(position);
    Vec3(eye);
    out_.F32(radius);
    return *this;
}

// Four vectors, then the three integers, then the two names. The collision name defaults to "non"
// from MapPiece when the caller leaves it unset.
MapWriter& MapWriter::MeshPiece(const MapPiece& piece) {
    Tag(kMeshPiece);
    Vec3(piece.position);
    Vec3(piece.forward);
    Vec3(piece.up);
    Vec3(piece.scale);
    out_.U32(piece.mirror);
    out_.U32(piece.preset);
    out_.U32(piece.drawer);
    out_.EngineString(piece.mesh);
    out_.EngineString(piece.collision);
    return *this;
}

MapWriter& MapWriter::EnemyLimits(std::uint32_t maxEnemies, float maxSpawnDistance) {
    Tag(kEnemyLimits);
    out_.U32(maxEnemies);
    out_.F32(maxSpawnDistance);
    return *this;
}

MapWriter& MapWriter::FixedEnemy(std::uint32_t typeId, const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
    Tag(kFixedEnemy);
    out_.U32(typeId);
    Vec3(position);
    Vec3(direction);
    return *this;
}

MapWriter& MapWriter::SpawnPoint(std::uint32_t typeId, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                 std::uint32_t respawnDelay, float territoryRadius) {
    Tag(kSpawnPoint);
    out_.U32(typeId);
    Vec3(position);
    Vec3(direction);
    out_.U32(respawnDelay);
    out_.F32(territoryRadius);
    return *this;
}

MapWriter& MapWriter::Item(std::int32_t itemId, std::int32_t flagIndex, std::int32_t amount,
                           const D3DXVECTOR3& position) {
    Tag(kItem);
    out_.I32(itemId);
    out_.I32(flagIndex);
    out_.I32(amount);
    Vec3(position);
    // Every item chunk carries two zero vectors after the position; callers have no way to set
    // them.
    Vec3({});
    Vec3({});
    return *this;
}

MapWriter& MapWriter::SavePoint(std::uint32_t id, const D3DXVECTOR3& position) {
    Tag(kSavePoint);
    out_.U32(id);
    Vec3(position);
    return *this;
}

MapWriter& MapWriter::FacingEventArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
                                      const D3DXVECTOR3& facing, const std::string& script) {
    Tag(kFacingEventArea);
    Vec3(boxMin);
    Vec3(boxMax);
    Vec3(facing);
    out_.EngineString(script);
    return *this;
}

MapWriter& MapWriter::EventSpot(const D3DXVECTOR3& point, float radius, const std::string& script) {
    Tag(kEventSpot);
    Vec3(point);
    out_.F32(radius);
    out_.EngineString(script);
    return *this;
}

MapWriter& MapWriter::DefeatCountEvent(std::uint32_t count, const std::string& script) {
    Tag(kDefeatCountEvent);
    out_.U32(count);
    out_.EngineString(script);
    return *this;
}

MapWriter& MapWriter::EnemyDefeatedEvent(std::uint32_t typeId, const std::string& script) {
    Tag(kEnemyDefeatedEvent);
    out_.U32(typeId);
    out_.EngineString(script);
    return *this;
}

MapWriter& MapWriter::ExitArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const D3DXVECTOR3& facing,
                               const MapExit& exit) {
    Tag(kExitArea);
    Vec3(boxMin);
    Vec3(boxMax);
    Vec3(facing);
    // The destination fields follow the shape fields, as in ExitDoor.
    Exit(exit);
    return *this;
}

MapWriter& MapWriter::ExitDoor(const D3DXVECTOR3& point, float radius, const MapExit& exit) {
    Tag(kExitDoor);
    Vec3(point);
    out_.F32(radius);
    Exit(exit);
    return *this;
}

// Each of the four name-only chunks is a tag followed by one engine string, written through Name.
MapWriter& MapWriter::Villager(const std::string& entry) { return Name(kVillager, entry); }

MapWriter& MapWriter::MapName(const std::string& name) { return Name(kMapName, name); }

MapWriter& MapWriter::DownEvent(const std::string& script) { return Name(kDownEvent, script); }

MapWriter& MapWriter::SpareName(const std::string& name) { return Name(kSpareName, name); }

MapWriter& MapWriter::EventArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const std::string& script) {
    Tag(kEventArea);
    Vec3(boxMin);
    Vec3(boxMax);
    out_.EngineString(script);
    return *this;
}

// Writes position, direction and camera, then the fade kind, then the destination name, in that
// fixed order.
void MapWriter::Exit(const MapExit& exit) {
    Vec3(exit.destPosition);
    Vec3(exit.destDirection);
    Vec3(exit.destCamera);
    out_.U32(exit.fadeKind);
    out_.EngineString(exit.destination);
}

MapWriter& MapWriter::Name(std::uint32_t tag, const std::string& name) {
    Tag(tag);
    out_.EngineString(name);
    return *this;
}

// A fresh writer takes a copy of the stream, so the end tag is never added to out_ and Written()
// keeps returning the stream without it.
std::vector<std::uint8_t> MapWriter::Build() const {
    BinaryWriter w;
    w.Bytes(out_.Data());
    // The end tag is written as a full U32 like every other tag.
    w.U32(kEnd);
    return w.Data();
}

}  // namespace kvtools
