// One map read from its map-pack entry: a stream of tagged chunks describing the map's kind,
// meshes, projection, fog, sky, start, camera, placed pieces, enemies, items, save points,
// event triggers, exits and villagers. The map load turns it into a field scene and drops
// it. A pack or entry that cannot be read, a damaged chunk, a map kind other than town or
// battle, or a map without header, projection or camera throws my_error naming the map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MainCode/Field/TCameraPoint.h"
#include "platform/d3dx8math.h"

class TCamera;
class TCamera8;
class TFieldObject;
class TFieldScene;
class TVillager;
class TCollisionWorld;
class TFile;
class TFrame8;
class TMesh8;
class TMeshAreaManager;
template <class T>
class TCountedPtr;

// A placed mesh or collision mesh: its placement (row vectors, p x placement), the mirror
// axis applied before it, the render preset index, the drawer kind and the mesh name.
struct TMeshPieceRecord {
    D3DXMATRIX placement;
    std::uint32_t mirrorAxis = 0;
    std::uint32_t presetIndex = 0;
    std::uint32_t drawerKind = 0;
    std::string name;
};

struct TFixedEnemyRecord {
    std::uint32_t typeId = 0;
    D3DXVECTOR3 position, direction;
};

struct TSpawnPointRecord {
    std::uint32_t typeId = 0;
    D3DXVECTOR3 position, direction;
    std::uint32_t respawnDelay = 0;
    float territoryRadius = 0;
};

// Item id -1 is gold (amount), flag index -1 none.
struct TMapItemRecord {
    std::int32_t itemId = 0;
    std::int32_t flagIndex = 0;
    std::int32_t amount = 0;
    D3DXVECTOR3 position;
};

struct TSavePointRecord {
    std::uint32_t id = 0;
    D3DXVECTOR3 position;
};

struct TFacingEventAreaRecord {
    D3DXVECTOR3 boxMin, boxMax, facing;
    std::string script;
};

struct TEventSpotRecord {
    D3DXVECTOR3 point;
    float radius = 0;
    std::string script;
};

struct TEventAreaRecord {
    D3DXVECTOR3 boxMin, boxMax;
    std::string script;
};

struct TDefeatCountEventRecord {
    std::uint32_t count = 0;
    std::string script;
};

struct TEnemyDefeatedEventRecord {
    std::uint32_t typeId = 0;
    std::string script;
};

struct TExitAreaRecord {
    D3DXVECTOR3 boxMin, boxMax, facing;
    D3DXVECTOR3 destPosition, destDirection, destCamera;
    std::uint32_t fadeKind = 0;
    std::string destination;
};

struct TExitDoorRecord {
    D3DXVECTOR3 point;
    float radius = 0;
    D3DXVECTOR3 destPosition, destDirection, destCamera;
    std::uint32_t fadeKind = 0;
    std::string destination;
};

// A map as its pack entry describes it: the map's constructor and chunk readers fill it,
// the map load and the tools read it (TMapData::Contents).
struct TMapContents {
    // The name that stands for none.
    static constexpr const char* kNoName = "non";

    std::string path;
    bool startGiven = false;
    D3DXVECTOR3 givenPosition, givenDirection, givenCamera;

    bool headerRead = false;
    std::uint32_t headerIgnored = 0;
    std::uint32_t mapKind = 0;
    std::string areaName, displayName, musicName;
    float collisionCellWidth = 0, collisionCellDepth = 0;
    float areaCellWidth = 0, areaCellDepth = 0;
    std::string spareName;
    std::string mapName;

    bool projectionRead = false;
    float nearClip = 0, farClip = 0, fieldOfView = 0;

    bool fogOn = false;
    float fogStart = 0, fogEnd = 0;
    // Without a fog chunk a sky fades into white.
    std::uint32_t fogColour = 0xFFFFFFFF;

    bool skyOn = false;
    std::string skyName;
    // Scroll speed u, scroll speed v, four unused values, texture scale.
    float skyValues[7] = {};
    float SkyScrollU() const { return skyValues[0]; }
    float SkyScrollV() const { return skyValues[1]; }
    float SkyTextureScale() const { return skyValues[6]; }

    bool startPresent = false;
    D3DXVECTOR3 startPosition, startDirection, startCamera;

    std::string downEvent = kNoName;

    // 0 until a camera chunk; 1, 2, 4, 8, 16 (follow) or 32 (path).
    std::uint32_t cameraKind = 0;
    D3DXVECTOR3 camera1Value;
    std::uint32_t camera2Value = 0;
    D3DXVECTOR3 camera2Vectors[2];
    std::uint32_t camera4Value = 0;
    D3DXVECTOR3 camera4Vector;
    std::string camera4Name;
    std::uint32_t camera8Value = 0;
    D3DXVECTOR3 camera8Vector;
    float followDistance = 0, followHeight = 0, followIgnored = 0;
    std::string followName;
    std::uint32_t pathValue = 0;
    std::vector<TCameraPoint> cameraPoints;

    std::vector<TMeshPieceRecord> meshPieces;
    std::vector<TMeshPieceRecord> collisionPieces;

    std::uint32_t maxEnemies = 0;
    float maxSpawnDistance = 3.4028235e38f;
    std::vector<TFixedEnemyRecord> fixedEnemies;
    std::vector<TSpawnPointRecord> spawnPoints;
    std::vector<TMapItemRecord> items;
    std::vector<TSavePointRecord> savePoints;
    std::vector<TFacingEventAreaRecord> facingEventAreas;
    std::vector<TEventSpotRecord> eventSpots;
    std::vector<TEventAreaRecord> eventAreas;
    std::vector<TDefeatCountEventRecord> defeatCountEvents;
    std::vector<TEnemyDefeatedEventRecord> enemyDefeatedEvents;
    std::vector<TExitAreaRecord> exitAreas;
    std::vector<TExitDoorRecord> exitDoors;
    std::vector<std::string> villagers;
};

class TMapData : protected TMapContents {
public:
    // Chunk kinds.
    enum Chunk : std::uint32_t {
        kHeader = 0,
        kProjection,
        kFog,
        kSky,
        kStart,
        kCamera1,
        kCamera2,
        kCamera4,
        kCamera8,
        kFollowCamera,
        kPathCamera,
        kOffsetCameraPoint,
        kFixedCameraPoint,
        kMeshPiece,
        kEnemyLimits,
        kFixedEnemy,
        kSpawnPoint,
        kItem,
        kSavePoint,
        kFacingEventArea,
        kEventSpot,
        kDefeatCountEvent,
        kEnemyDefeatedEvent,
        kExitArea,
        kExitDoor,
        kVillager,
        kMapName,
        kDownEvent,
        kSpareName,
        kEventArea,
        kChunkKinds,
        kEnd = 0xFFFF
    };
    static constexpr std::uint32_t kTownMap = 0;
    static constexpr std::uint32_t kBattleMap = 1;
    static constexpr std::uint32_t kMaxPresetIndex = 11;
    static constexpr std::uint32_t kMaxMirrorAxis = 3;
    using TMapContents::kNoName;

    // path: pack, slash, entry. The start is taken from the three vectors when all are given,
    // otherwise from the map's own start chunk.
    TMapData(const std::string& path, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
             const D3DXVECTOR3* cameraEye);
    virtual ~TMapData();
    TMapData(const TMapData&) = delete;
    TMapData& operator=(const TMapData&) = delete;

    // Split at the first slash; "" and false when a part is missing.
    static bool GetPackName(const std::string& path, std::string* out);
    static bool GetEntryName(const std::string& path, std::string* out);
    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();
    static void SetMeshFolder(const std::string& folder);
    static const std::string& GetMeshFolder();

    // The map as read.
    const TMapContents& Contents() const { return *this; }
    const std::string& GetPath() const { return path; }
    std::uint32_t GetMapKind() const { return mapKind; }
    const std::string& GetMapName() const { return mapName; }
    bool IsStartGiven() const { return startGiven; }
    const D3DXVECTOR3& GetStartPosition() const { return givenPosition; }
    const D3DXVECTOR3& GetStartDirection() const { return givenDirection; }
    const D3DXVECTOR3& GetStartCamera() const { return givenCamera; }

    // Building the scene from the map. The camera of the map's camera kind (follow or path;
    // the map reader refuses maps without one, and kinds 1 to 8 make none).
    TCountedPtr<TCamera> MakeCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera) const;
    // Every mesh piece loaded, mirrored, placed, given its preset and drawer, and filed in the
    // grid; every collision piece loaded, mirrored, placed and added to the world.
    void LoadMeshPieces(TMeshAreaManager* grid) const;
    void LoadCollisionPieces(TCollisionWorld* world) const;
    // The placed objects of the map for the scene, in the order the scene updates them: the
    // player-down event, items, save points, facing areas, spots, areas, defeat counts,
    // enemy-defeated events, exit areas, exit doors (each kind in file order).
    std::vector<TCountedPtr<TFieldObject>> MakeObjects(TFieldScene* scene) const;
    // The villagers in file order, each from the record its description script fills (one
    // whose description names no model is left out). A script manager lives through their
    // load, even for a map without villagers.
    std::vector<TCountedPtr<TVillager>> MakeVillagers() const;
    // The piece's mesh as it stands in the map, before preset and drawer.
    static TMesh8 LoadPlacedMesh(const TMeshPieceRecord& record);
    // Render preset by preset index (index 0 keeps the mesh's own presets).
    static std::uint16_t PresetOf(std::uint32_t presetIndex);

    // Chunk readers, one per kind: each reads exactly its payload, and stores it only when
    // every read succeeded (false otherwise).
    virtual bool ReadHeader(TFile& file);
    virtual bool ReadProjection(TFile& file);
    virtual bool ReadFog(TFile& file);
    virtual bool ReadSky(TFile& file);
    virtual bool ReadStart(TFile& file);
    virtual bool ReadCamera1(TFile& file);
    virtual bool ReadCamera2(TFile& file);
    virtual bool ReadCamera4(TFile& file);
    virtual bool ReadCamera8(TFile& file);
    virtual bool ReadFollowCamera(TFile& file);
    virtual bool ReadPathCamera(TFile& file);
    virtual bool ReadOffsetCameraPoint(TFile& file);
    virtual bool ReadFixedCameraPoint(TFile& file);
    virtual bool ReadMeshPiece(TFile& file);
    virtual bool ReadEnemyLimits(TFile& file);
    virtual bool ReadFixedEnemy(TFile& file);
    virtual bool ReadSpawnPoint(TFile& file);
    virtual bool ReadItem(TFile& file);
    virtual bool ReadSavePoint(TFile& file);
    virtual bool ReadFacingEventArea(TFile& file);
    virtual bool ReadEventSpot(TFile& file);
    virtual bool ReadDefeatCountEvent(TFile& file);
    virtual bool ReadEnemyDefeatedEvent(TFile& file);
    virtual bool ReadExitArea(TFile& file);
    virtual bool ReadExitDoor(TFile& file);
    virtual bool ReadVillager(TFile& file);
    virtual bool ReadMapName(TFile& file);
    virtual bool ReadDownEvent(TFile& file);
    virtual bool ReadSpareName(TFile& file);
    virtual bool ReadEventArea(TFile& file);

    // Set by a map transition when the next map's music already plays.
    void KeepMusic() { keepMusic_ = true; }
    bool KeepsMusic() const { return keepMusic_; }

private:
    bool ReadChunk(std::uint32_t kind, TFile& file);
    [[noreturn]] void Fail(const std::string& reason, int line) const;

    bool keepMusic_ = false;
};

// The view factor V (setting "View" / 100, 1 until set) and the view scale
// k = 1 - (1 - V) x 0.5 that far distances, fog and area cells are multiplied by.
void SetViewFactor(float v);
float GetViewFactor();
float GetViewScale();

// The placement of a mesh piece from its axes, scale and position: rotation (right, up,
// forward rows) x scale x translation.
D3DXMATRIX MakePiecePlacement(const D3DXVECTOR3& position, const D3DXVECTOR3& forward, const D3DXVECTOR3& up,
                              const D3DXVECTOR3& scale);
