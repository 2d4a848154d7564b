// Writes map-pack entries: a stream of tagged chunks, one writer call per chunk kind, in the
// order called, ended by the end tag. Packs of entries are made with BuildPack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx8math.h"
#include "tools/BinaryWriter.h"

namespace kvtools {

// A placed mesh: its position, axes (forward and up, normalised by the reader), scale, the
// mirror axis, preset index, drawer kind, mesh name and collision mesh name ("non": none).
struct MapPiece {
    D3DXVECTOR3 position;
    D3DXVECTOR3 forward{0, 0, 1};
    D3DXVECTOR3 up{0, 1, 0};
    D3DXVECTOR3 scale{1, 1, 1};
    std::uint32_t mirror = 0;
    std::uint32_t preset = 0;
    std::uint32_t drawer = 0;
    std::string mesh;
    std::string collision = "non";
};

struct MapExit {
    D3DXVECTOR3 destPosition, destDirection, destCamera;
    std::uint32_t fadeKind = 0;
    std::string destination;
};

class MapWriter {
public:
    MapWriter& Header(std::uint32_t mapKind, const std::string& area, const std::string& display,
                      const std::string& music, float collisionCellWidth, float collisionCellDepth,
                      float areaCellWidth, float areaCellDepth, std::uint32_t ignored = 0);
    MapWriter& Projection(float nearClip, float farClip, float fieldOfView);
    MapWriter& Fog(float start, float end, std::uint32_t colour);
    // The four unused floats sit between the scroll speeds and the texture scale.
    MapWriter& Sky(const std::string& name, float scrollU, float scrollV, float textureScale,
                   const float unused[4] = nullptr);
    MapWriter& Start(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye);
    MapWriter& Camera1(const D3DXVECTOR3& v);
    MapWriter& Camera2(std::uint32_t u, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
    MapWriter& Camera4(std::uint32_t u, const D3DXVECTOR3& v, const std::string& name);
    MapWriter& Camera8(std::uint32_t u, const D3DXVECTOR3& v);
    MapWriter& FollowCamera(float distance, float height, float ignored = 0, const std::string& name = "");
    MapWriter& PathCamera(std::uint32_t ignored = 0);
    MapWriter& OffsetCameraPoint(const D3DXVECTOR3& position, float directionX, float directionZ, float distance,
                                 float height, float radius = 0);
    MapWriter& FixedCameraPoint(const D3DXVECTOR3& position, const D3DXVECTOR3& eye, float radius = 0);
    MapWriter& MeshPiece(const MapPiece& piece);
    MapWriter& EnemyLimits(std::uint32_t maxEnemies, float maxSpawnDistance);
    MapWriter& FixedEnemy(std::uint32_t typeId, const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
    MapWriter& SpawnPoint(std::uint32_t typeId, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                          std::uint32_t respawnDelay, float territoryRadius);
    MapWriter& Item(std::int32_t itemId, std::int32_t flagIndex, std::int32_t amount, const D3DXVECTOR3& position);
    MapWriter& SavePoint(std::uint32_t id, const D3DXVECTOR3& position);
    MapWriter& FacingEventArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const D3DXVECTOR3& facing,
                               const std::string& script);
    MapWriter& EventSpot(const D3DXVECTOR3& point, float radius, const std::string& script);
    MapWriter& DefeatCountEvent(std::uint32_t count, const std::string& script);
    MapWriter& EnemyDefeatedEvent(std::uint32_t typeId, const std::string& script);
    MapWriter& ExitArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const D3DXVECTOR3& facing,
                        const MapExit& exit);
    MapWriter& ExitDoor(const D3DXVECTOR3& point, float radius, const MapExit& exit);
    MapWriter& Villager(const std::string& entry);
    MapWriter& MapName(const std::string& name);
    MapWriter& DownEvent(const std::string& script);
    MapWriter& SpareName(const std::string& name);
    MapWriter& EventArea(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const std::string& script);
    // A bare tag: kinds without a payload, or high bits the reader ignores.
    MapWriter& Tag(std::uint32_t tag);

    // The stream with the end tag.
    std::vector<std::uint8_t> Build() const;
    // The stream as written so far, without the end tag.
    const std::vector<std::uint8_t>& Written() const { return out_.Data(); }

private:
    void Vec3(const D3DXVECTOR3& v);
    // Where an exit leads: the place, facing and camera there, the fade and the map.
    void Exit(const MapExit& exit);
    // A chunk of one name.
    MapWriter& Name(std::uint32_t tag, const std::string& name);
    BinaryWriter out_;
};

}  // namespace kvtools
