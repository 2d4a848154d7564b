// One loaded map running inside the field host: the map's world (camera and its target,
// collision world) and the borrowed pointers of the host (scene root frame, effect manager).
// Characters, placed objects and effects reach the scene's parts through its getters; the
// host sees one tick, the 2D layer, the colour the frame is cleared with and the map's music.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Character/TVillager.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFieldObject.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TCamera;
class TCamera8;
class TCharacter;
class TEffectCharacter;
class TEffectManager;
class TEnemyPool;
class TFieldLoop;
class TGameWnd;
class TGetRender;
class TMapData;
class TMapEvent;
class TMinimap;
class TPartyMember;

// The scene code of a placed object's result: 10001 ends the tick (1); 10002, 10004 and 10005
// end the field (2); 10003 started a script with the message window (3); anything else 0.
int EventResultToSceneCode(unsigned result);

// What a scene borrows from the field host for its whole life (TFieldLoop::GetSceneHost);
// a test fills in only what it needs.
struct TFieldHost {
    TFieldLoop* loop = nullptr;
    TGameWnd* window = nullptr;
    TFrame8* sceneFrame = nullptr;
    TCamera8* engineCamera = nullptr;
    TEffectManager* effectManager = nullptr;
    TMinimap* minimap = nullptr;
    TPartyMember* player = nullptr;
    TGetRender* notices = nullptr;
    // Builds a battle map's enemy pool; unset, the map's own (TEnemyPool(scene, map)).
    std::function<TCountedPtr<TEnemyPool>(TFieldScene*, const TMapData&)> makeEnemyPool = nullptr;
};

// Scene codes of the event walk.
enum : int { kSceneGoOn = 0, kSceneEndTick = 1, kSceneEndField = 2, kSceneScriptStarted = 3 };

class TFieldScene {
public:
    virtual ~TFieldScene();
    TFieldScene(const TFieldScene&) = delete;
    TFieldScene& operator=(const TFieldScene&) = delete;

    // The scene of the map's kind, loaded: a battle scene for kind 1, a town scene for kind 0.
    // Any other kind is refused (my_error naming the map): a field never runs without a scene.
    static std::unique_ptr<TFieldScene> Create(const TMapData& map, const TFieldHost& host);

    // False ends the field.
    virtual bool Update() = 0;
    // The in-game menu over the field; the host draws nothing in this tick.
    void OpenMenu();
    // The 2D overlays, inside the host's scene.
    virtual void Draw() = 0;
    // Re-prepares the player after a party change.
    virtual void SetupPlayer() {}
    virtual TPartyMember* GetPlayer() { return player_; }
    virtual void SetPlayer(TPartyMember* player) { player_ = player; }

    // Where the player stands at a start: two draws of the C runtime's generator, r1 then r2,
    // shift it by 0.02 + 0.03 x r2 on x and 0.02 + 0.03 x r1 on z, never on y.
    static D3DXVECTOR3 StartShift(const D3DXVECTOR3& position);

    // The player by its object id (also on a town map), else the live enemy with that id,
    // else null.
    TCharacter* FindCharacter(int objectId) const;
    // The character effects follow and act for by object id: the fighter FindCharacter finds.
    virtual TEffectCharacter* FindEffectCharacter(int objectId) const;

    // Battle maps only: the map's enemies, built by the map load from the map description.
    TEnemyPool* GetEnemyPool() const { return enemyPool_.Get(); }
    void SetEnemyPool(const TCountedPtr<TEnemyPool>& pool);

    TFrame8* GetSceneFrame() const { return sceneFrame_; }
    TCollisionWorld* GetCollisionWorld() { return &collisionWorld_; }
    TMeshAreaManager* GetAreaGrid() { return &areaGrid_; }
    TEffectManager* GetEffectManager() const { return effectManager_; }
    // The host's notice window (null for a scene without a host).
    TGetRender* GetNoticeWindow() const { return host_.notices; }
    TFieldLoop* GetFieldLoop() const { return host_.loop; }
    const TFieldHost& GetHost() const { return host_; }
    TCamera* GetCamera() const { return camera_.Get(); }
    TFrame8* GetCameraTarget() const { return cameraTarget_.Get(); }
    D3DCOLOR GetFogColor() const { return fogColor_; }
    D3DCOLOR GetClearColor() const { return clearColor_; }
    // Writes the object ids of up to maximum live enemies within the radius of the point, then
    // -1 into the rest of ids; the count found.
    // Asks the scene's enemy pool; a scene without one has no enemy in range.
    virtual int FindEnemiesInRange(const D3DXVECTOR3& point, float radius, int* ids, int maximum);
    // In the music cache; -1 when the map has none.
    int GetMusicId() const { return musicId_; }
    // The map's pack and entry ("06.qkms/map01"); empty before a map is loaded.
    const std::string& GetMapPath() const { return mapPath_; }

    // Placed objects, updated in the order they were added: the first result of 10000 or more
    // stops the walk and gives its scene code (EventResultToSceneCode); an object no longer
    // alive gets its remove call and leaves the list on the way.
    virtual void AddEvent(TCountedPtr<TFieldObject> object);
    virtual int UpdateEvents();
    const std::list<TCountedPtr<TFieldObject>>& GetEvents() const { return events_; }
    // Villagers (town maps), attached to this scene as they are added. Every villager's
    // update; then the first one (in the order added) that is not talking yet and whose talk
    // test succeeds becomes the talking villager and an event is pending. True when one did.
    virtual void AddVillager(TCountedPtr<TVillager> villager);
    virtual bool UpdateVillagers();
    virtual void ApplyVillagerGravity();
    virtual void UpdateVillagerShadows();
    const std::vector<TCountedPtr<TVillager>>& GetVillagers() const { return villagers_; }
    TVillager* GetTalkingVillager() const { return talkingVillager_.Get(); }
    // The talk is over: the villager ends it and is let go.
    void EndTalk();
    // Set while a talk or an event script runs; the player's town step holds its buttons back.
    bool IsEventPending() const { return eventPending_; }
    void SetEventPending(bool pending) { eventPending_ = pending; }
    // The map event of the script the scene steps after a placed object started it (none when
    // the object's script did not start again); the scene asks it whether the script is over.
    void SetScriptMapEvent(const TCountedPtr<TMapEvent>& mapEvent);

protected:
    // A scene with no world yet (the host's stand-in scene).
    TFieldScene();
    explicit TFieldScene(const TFieldHost& host);
    TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager);

    // Builds everything the map describes, in a fixed order: the hit table (battle), the
    // world (LoadWorld), the start chunk's placement, the enemy pool (battle), the player's
    // attach and body, placed objects and villagers, the given start, the music, the map-name
    // notice, the grid around the camera, the mastery flags and the host's clock.
    void LoadMap(const TMapData& map);
    // The grid around the camera and its target.
    void UpdateGrid();
    // The camera target takes the player's matrix; then the camera, the grid, the effects
    // and the minimap follow.
    void FollowPlayer();
    // Push apart, ground, meshes.
    void Collide();
    // The player's HUD, the minimap.
    void DrawOverlays();

    // The steps of the map load that build the map's world, in order: the engine camera's
    // projection, the minimap's picture, the fog, the camera and its sky, the area grid with
    // its pieces, the collision with its pieces. A map whose camera kind makes no camera is
    // refused (my_error naming the map) before anything changes.
    void LoadWorld(const TMapData& map, TCamera8* engineCamera, TMinimap* minimap);
    // The player at a start, shifted by 0.02 to 0.05 on x and z (StartShift), and the camera
    // settled on the unshifted point.
    void PlaceAtStart(TPartyMember* player, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                      const D3DXVECTOR3& eye);

    bool IsBattle() const { return battle_; }

    TFieldHost host_;
    bool battle_ = false;
    std::string mapPath_;
    int musicId_ = -1;
    D3DCOLOR fogColor_ = 0xFFFFFFFF;
    D3DCOLOR clearColor_ = 0xFFFFFFFF;
    TCountedPtr<TCamera> camera_;
    TCountedPtr<TFrame8> cameraTarget_;
    TMeshAreaManager areaGrid_;
    TCollisionWorld collisionWorld_;
    TFrame8* sceneFrame_ = nullptr;
    TEffectManager* effectManager_ = nullptr;
    TPartyMember* player_ = nullptr;
    TCountedPtr<TEnemyPool> enemyPool_;
    std::list<TCountedPtr<TFieldObject>> events_;
    std::vector<TCountedPtr<TVillager>> villagers_;
    TCountedPtr<TVillager> talkingVillager_;
    bool eventPending_ = false;
    TCountedPtr<TMapEvent> scriptMapEvent_;
};

// A battle map: the player, the enemy pool and the hit table.
class TBattleScene : public TFieldScene {
public:
    TBattleScene(const TMapData& map, const TFieldHost& host);
    ~TBattleScene() override;
    bool Update() override;
    void Draw() override;
    void SetupPlayer() override;
};

// A town map: villagers, talks and event scripts. Idle runs the placed objects and the menu;
// Script steps the running talk or event script instead until it ends.
class TTownScene : public TFieldScene {
public:
    TTownScene(const TMapData& map, const TFieldHost& host);
    ~TTownScene() override;
    bool Update() override { return (this->*update_)(); }
    void Draw() override { (this->*draw_)(); }
    void SetupPlayer() override;
    bool IsRunningScript() const { return update_ == &TTownScene::UpdateScript; }

private:
    bool UpdateIdle();
    bool UpdateScript();
    void DrawIdle();
    void DrawScript();
    // Gravity, collision, ground snap and shadows of the player and the villagers; then what
    // follows the player.
    void SettleWorld();

    bool (TTownScene::*update_)() = &TTownScene::UpdateIdle;
    void (TTownScene::*draw_)() = &TTownScene::DrawIdle;
};
