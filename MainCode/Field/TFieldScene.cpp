/*
 * Builds and runs one loaded map from a TMapData, using the pointers it borrows through
 * TFieldHost. Create chooses TBattleScene or TTownScene by map kind, and each derived constructor
 * calls LoadMap, so the scene is fully loaded when Create returns. The destructor detaches and
 * clears the same parts in a set order. Each tick the host calls Update, then Draw. The battle
 * scene steps the player, the enemy pool and the placed objects, then collision and the camera
 * follow. The town scene switches between an idle step and a script step through member-function
 * pointers.
 */
#include "MainCode/Field/TFieldScene.h"

#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMinimap.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Field/THitTable.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Script/TCrtRandom.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/Script/TMessageWindow.h"
#include "MainCode/Script/TQKFlag.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TShop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

// Only the camera target frame exists here; the host is empty, so every host-driven step (loop,
// notices, minimap) is skipped.
TFieldScene::TFieldScene() : cameraTarget_(CreateFrame("CameraTarget")) {}

// The scene frame, effect manager and player are copied out of the host so that members and
// destructor read them directly.
TFieldScene::TFieldScene(const TFieldHost& host)
    : host_(host),
      cameraTarget_(CreateFrame("CameraTarget")),
      sceneFrame_(host.sceneFrame),
      effectManager_(host.effectManager),
      player_(host.player) {}

// Every other host field stays null through the designated initializers.
TFieldScene::TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager)
    : TFieldScene(TFieldHost{.sceneFrame = sceneFrame, .effectManager = effectManager}) {}

TFieldScene::~TFieldScene() {
    // The player outlives the scene (the host holds it); it lets go of this map first.
    if (player_ && player_->GetScene() == this) player_->Detach();
    // The enemies leave the scene while its world still stands.
    enemyPool_ = TCountedPtr<TEnemyPool>();
    events_.clear();
    // The villagers leave the host's scene frame with the map.
    talkingVillager_ = TCountedPtr<TVillager>();
    for (const auto& villager : villagers_) villager->Detach();
    villagers_.clear();
    // The map's effects end with it; the host's manager keeps its prototypes for the next map.
    if (effectManager_) effectManager_->Clear();
    // The collision world and the area grid let go before the scene frame loses its meshes and
    // children.
    collisionWorld_.Clear();
    areaGrid_.Detach();
    camera_ = TCountedPtr<TCamera>();
    if (sceneFrame_) {
        sceneFrame_->ClearMeshes();
        sceneFrame_->RemoveAllChildren();
    }
    TTexture8::Purge(2);
    // musicId_ stays -1 unless LoadMap found the map's music, so only music this scene loaded is
    // unloaded.
    if (musicId_ != -1)
        if (TSoundCache* cache = MusicCache()) cache->Unload(static_cast<unsigned>(musicId_));
}

void TFieldScene::LoadMap(const TMapData& map) {
    // Set first because the hit table, the enemy pool, the player's body and the villagers all
    // branch on it.
    battle_ = map.GetMapKind() == TMapData::kBattleMap;
    mapPath_ = map.GetPath();
    if (battle_) THitTable::Load("basic.bht");
    LoadWorld(map, host_.engineCamera, host_.minimap);
    // This runs after LoadWorld because PlaceAtStart uses camera_.
    if (map.Contents().startPresent && player_) PlaceAtStart(player_, map.Contents().startPosition, map.Contents().startDirection, map.Contents().startCamera);
    if (battle_) {
        enemyPool_ = host_.makeEnemyPool ? host_.makeEnemyPool(this, map)
                                         : TCountedPtr<TEnemyPool>(new TEnemyPool(this, map));
    }
    if (player_) {
        player_->Attach(this);
        if (!battle_) player_->UseTownBody();
    }
    for (const auto& object : map.MakeObjects(this)) AddEvent(object);
    // The villagers' records are filled by their scripts while the map loads.
    if (!battle_)
        for (const auto& villager : map.MakeVillagers()) AddVillager(villager);
    // This runs after the start chunk's placement, so a given start wins when both exist.
    if (map.IsStartGiven() && player_)
        PlaceAtStart(player_, map.GetStartPosition(), map.GetStartDirection(), map.GetStartCamera());
    if (TSoundCache* cache = MusicCache()) {
        const unsigned id = cache->FindId(map.Contents().musicName);
        // With no match musicId_ keeps -1, and nothing is loaded or unloaded.
        if (id != TSoundCache::kNoId) {
            musicId_ = static_cast<int>(id);
            cache->Load(id);
            // A map that keeps music only loads its track; the volume and the playing track are
            // left alone.
            if (!map.KeepsMusic()) {
                cache->SetVolumeAll(cache->GetMaxVolume());
                cache->PlayLoop(id);
            }
        }
    }
    if (TGetRender* notices = host_.notices) {
        notices->Reset();
        notices->PushWait(25);
        notices->PushText(map.Contents().displayName);
    }
    // Needs camera_ from LoadWorld; the grid is placed around the camera's first eye and target.
    UpdateGrid();
    GetGameData()->UpdateMasteryFlags();
    // The time spent loading is not caught up as extra ticks.
    if (host_.loop) host_.loop->Start();
}

// camera_ must already exist, so this is valid only after LoadWorld.
void TFieldScene::UpdateGrid() {
    D3DXVECTOR3 eye, target;
    camera_->GetCameraFrame()->GetPosition(&eye);
    cameraTarget_->GetPosition(&target);
    areaGrid_.Update(&eye, &target);
}

void TFieldScene::FollowPlayer() {
    // The target is copied before the camera update, so the camera and then the grid follow this
    // tick's player position.
    if (player_) cameraTarget_->GetMatrix() = player_->GetFramePtr()->GetMatrix();
    camera_->Update();
    UpdateGrid();
    if (effectManager_) effectManager_->Update();
    if (host_.minimap && player_) host_.minimap->Update(player_);
}

void TFieldScene::Collide() {
    collisionWorld_.PushApart();
    collisionWorld_.CollideGround();
    collisionWorld_.CollideMeshes();
}

// The minimap is drawn at the fixed screen point 408, 312, after the HUD.
void TFieldScene::DrawOverlays() {
    if (player_) player_->DrawHud();
    if (host_.minimap) host_.minimap->Draw(408, 312);
}

void TFieldScene::OpenMenu() {
    if (host_.loop) TMenuTopLoop::Open(host_.loop);
}

void TFieldScene::LoadWorld(const TMapData& map, TCamera8* engineCamera, TMinimap* minimap) {
    // Only camera kinds 16 and 32 pass. Kind 8, for example, throws with the map path and "camera
    // kind 8" before the projection or fog is touched.
    if (map.Contents().cameraKind != 16 && map.Contents().cameraKind != 32)
        throw my_error(map.GetPath() + ": camera kind " + std::to_string(map.Contents().cameraKind) + " makes no camera",
                       "MainCode/Field/TFieldScene", __LINE__);
    TD3D8* d3d = TD3D8::GetInstance();
    engineCamera->SetProjection(map.Contents().nearClip, map.Contents().farClip, map.Contents().fieldOfView, d3d->GetScreenWidth(),
                                d3d->GetScreenHeight());
    if (minimap) minimap->Load(map.GetMapName());
    if (map.Contents().fogOn) {
        d3d->SetFog(true, map.Contents().fogStart, map.Contents().fogEnd, map.Contents().fogColour);
        // With fog on, its colour becomes the clear colour too. Without fog both colours keep
        // their values, white on a first load.
        fogColor_ = clearColor_ = map.Contents().fogColour;
    } else {
        d3d->SetFog(false, 100.0f, 200.0f, 0xFFFFFFFF);
    }
    camera_ = map.MakeCamera(sceneFrame_, cameraTarget_.Get(), engineCamera);
    if (map.Contents().skyOn)
        camera_->CreateSky(30.0f, 0.0f, 30.0f, 0.0f, map.Contents().fogColour, map.Contents().SkyTextureScale(), map.Contents().SkyTextureScale(),
                           map.Contents().SkyScrollU(), map.Contents().SkyScrollV(), "");
    // The grid reads folder + areaName, and the collision world reads folder + "_" + areaName.
    // Each is filled with its pieces right after it is set up.
    areaGrid_.Init(TMeshAreaManager::GetFolder() + map.Contents().areaName, map.Contents().areaCellWidth, map.Contents().areaCellDepth, sceneFrame_,
                   "TMeshAreaManager");
    map.LoadMeshPieces(&areaGrid_);
    collisionWorld_.Build(TMeshAreaManager::GetFolder() + "_" + map.Contents().areaName, map.Contents().collisionCellWidth,
                          map.Contents().collisionCellDepth);
    map.LoadCollisionPieces(&collisionWorld_);
}

D3DXVECTOR3 TFieldScene::StartShift(const D3DXVECTOR3& position) {
    // The first draw goes to z and the second to x. A draw of 32767 gives 1.0, a shift of 0.05; a
    // draw of 0 gives 0.02.
    const float r1 = static_cast<float>(TCrtRandom::Next()) / 32767.0f;
    const float r2 = static_cast<float>(TCrtRandom::Next()) / 32767.0f;
    return {position.x + 0.02f + 0.03f * r2, position.y, position.z + 0.02f + 0.03f * r1};
}

void TFieldScene::PlaceAtStart(TPartyMember* player, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                               const D3DXVECTOR3& eye) {
    player->PlaceAt(StartShift(position), direction);
    // An eye given on the start point itself settles behind the target's facing: the target
    // takes the hero's turn before the first tick copies it.
    cameraTarget_->GetMatrix() = player->GetFramePtr()->GetMatrix();
    // The camera is settled on the unshifted start point, not on the player's shifted position.
    camera_->Place(eye, position, 100);
}

TCharacter* TFieldScene::FindCharacter(int objectId) const {
    // The player is matched before the negative-id test, so a player with any id is found even on
    // a town map.
    if (player_ && player_->GetObjectId() == objectId) return player_;
    if (objectId < 0 || !enemyPool_) return nullptr;
    return enemyPool_->GetEnemy(objectId).Get();
}

TEffectCharacter* TFieldScene::FindEffectCharacter(int objectId) const {
    // A character that is not a TFighter gives null here, as a missing id does.
    auto* fighter = dynamic_cast<TFighter*>(FindCharacter(objectId));
    return fighter ? fighter->GetEffectLink() : nullptr;
}

void TFieldScene::SetScriptMapEvent(const TCountedPtr<TMapEvent>& mapEvent) { scriptMapEvent_ = mapEvent; }

void TFieldScene::SetEnemyPool(const TCountedPtr<TEnemyPool>& pool) { enemyPool_ = pool; }

// No duplicate check: an object added twice is updated twice per walk.
void TFieldScene::AddEvent(TCountedPtr<TFieldObject> object) { events_.push_back(object); }

int TFieldScene::UpdateEvents() {
    for (auto it = events_.begin(); it != events_.end();) {
        TFieldObject* object = it->Get();
        // A dead object gets OnRemove before it is erased; erase hands back the next element, so
        // the walk goes on without skipping.
        if (!object->IsAlive()) {
            object->OnRemove();
            it = events_.erase(it);
            continue;
        }
        const int result = object->Update();
        // Objects after the one that stops the walk are not updated this tick, and dead ones among
        // them stay until a later walk reaches them.
        if (result >= 10000) return EventResultToSceneCode(static_cast<unsigned>(result));
        ++it;
    }
    return kSceneGoOn;
}

void TFieldScene::AddVillager(TCountedPtr<TVillager> villager) {
    villagers_.push_back(villager);
    villager->Attach(this);
}

bool TFieldScene::UpdateVillagers() {
    bool chosen = false;
    // Every villager updates even after one is chosen. eventPending_ is only set here;
    // UpdateScript clears it.
    for (const auto& villager : villagers_) {
        villager->Update();
        if (!chosen && !villager->IsTalking() && villager->TryTalk()) {
            talkingVillager_ = villager;
            eventPending_ = true;
            chosen = true;
        }
    }
    return chosen;
}

void TFieldScene::ApplyVillagerGravity() {
    for (const auto& villager : villagers_) villager->ApplyGravity();
}

void TFieldScene::UpdateVillagerShadows() {
    for (const auto& villager : villagers_) villager->UpdateShadow();
}

void TFieldScene::EndTalk() {
    if (talkingVillager_) talkingVillager_->EndTalk();
    talkingVillager_ = TCountedPtr<TVillager>();
}

// Without a pool, all maximum slots are set to -1 and 0 is returned; a maximum of 0 writes
// nothing.
int TFieldScene::FindEnemiesInRange(const D3DXVECTOR3& point, float radius, int* ids, int maximum) {
    if (enemyPool_) return enemyPool_->FindEnemiesInRange(&point, radius, ids, maximum);
    for (int i = 0; i < maximum; ++i) ids[i] = -1;
    return 0;
}

int EventResultToSceneCode(unsigned result) {
    switch (result) {
        case 10001: return 1;
        case 10002:
        case 10004:
        case 10005: return 2;
        case 10003: return 3;
        // A result of 10000, or any above 10005, maps to 0, which UpdateEvents' callers treat the
        // same as a full walk.
        default: return 0;
    }
}

std::unique_ptr<TFieldScene> TFieldScene::Create(const TMapData& map, const TFieldHost& host) {
    switch (map.GetMapKind()) {
        case TMapData::kBattleMap: return std::make_unique<TBattleScene>(map, host);
        case TMapData::kTownMap: return std::make_unique<TTownScene>(map, host);
        default:
            throw my_error(map.GetPath() + ": unknown map kind " + std::to_string(map.GetMapKind()),
                           "MainCode/Field/TFieldScene", __LINE__);
    }
}

// LoadMap runs here rather than in the base constructor, so the complete scene exists before the
// map's parts attach to it.
TBattleScene::TBattleScene(const TMapData& map, const TFieldHost& host) : TFieldScene(host) { LoadMap(map); }

// Pairs with the hit table load that LoadMap does for battle maps.
TBattleScene::~TBattleScene() { THitTable::Clear(); }

bool TBattleScene::Update() {
    // Opening the menu skips the whole step for this tick.
    if (player_->IsMenuTriggered()) {
        OpenMenu();
        return true;
    }
    player_->UpdateInBattle();
    enemyPool_->Update();
    const int code = UpdateEvents();
    // kSceneEndField ends the field, and kSceneEndTick skips the physics and camera for this tick.
    // Any other code, a started script included, carries on.
    if (code == kSceneEndField) return false;
    if (code == kSceneEndTick) return true;
    collisionWorld_.NotifyFighters(player_);
    // Time stop freezes the player in the air; the enemies still get their motion.
    if (!IsTimeStopped()) player_->ApplyGravity();
    // Enemy motion runs before Collide, so the push-apart and ground passes see where enemies
    // moved.
    enemyPool_->UpdateMotion();
    Collide();
    player_->SnapToGround();
    player_->UpdateShadow();
    enemyPool_->UpdateShadows();
    FollowPlayer();
    return true;
}

void TBattleScene::Draw() {
    // Enemy overlays go down first, so the player's HUD and minimap draw over them.
    enemyPool_->DrawOverlays();
    DrawOverlays();
}

void TBattleScene::SetupPlayer() { player_->UseBattleBody(); }

TTownScene::TTownScene(const TMapData& map, const TFieldHost& host) : TFieldScene(host) { LoadMap(map); }

TTownScene::~TTownScene() = default;

void TTownScene::SetupPlayer() { player_->UseTownBody(); }

// In one tick the player steps, then the villagers, then the placed objects, then the world
// settles. Only after that can a script start.
bool TTownScene::UpdateIdle() {
    if (player_->IsMenuTriggered()) {
        OpenMenu();
        return true;
    }
    player_->UpdateInTown();
    const bool talk = UpdateVillagers();
    const int code = UpdateEvents();
    if (code == kSceneEndField) return false;
    if (code == kSceneEndTick) return true;
    // An object that started its own script makes an event pending even when no villager talks.
    if (code == kSceneScriptStarted) eventPending_ = true;
    SettleWorld();
    if (talk) {
        // A fresh script manager gets a message window, a shop, a flag object and a map event. The
        // scene keeps the map event to ask later whether the script is over.
        TScriptManager::CreateInstance();
        TScriptManager* scripts = TScriptManager::GetInstance();
        TGameWnd* window = host_.window;
        scripts->AddObject(new TMessageWindow(window ? window->GetInput() : nullptr));
        scripts->AddObject(new TShop(window, host_.loop));
        scripts->AddObject(new TQKFlag(window));
        TCountedPtr<TMapEvent> mapEvent(new TMapEvent(window, host_.loop));
        scripts->SetObject(mapEvent);
        scriptMapEvent_ = mapEvent;
        scripts->StartScript(talkingVillager_->GetTalkScript());
        update_ = &TTownScene::UpdateScript;
        draw_ = &TTownScene::DrawScript;
    }
    // If both a talk and an object script started, the update pointers are already switched. The
    // manager holds the talk's script, and scriptMapEvent_ holds the talk's map event.
    if (code == kSceneScriptStarted) {
        // The event object runs its own script (its map event handed to the scene); when a
        // talk started too, the talk runs.
        update_ = &TTownScene::UpdateScript;
        draw_ = &TTownScene::DrawScript;
    }
    return true;
}

// The world keeps moving while a script runs; villagers still update, but their talk results are
// ignored.
bool TTownScene::UpdateScript() {
    player_->UpdateInTown();
    UpdateVillagers();
    SettleWorld();
    TScriptManager* scripts = TScriptManager::GetInstance();
    const int step = scripts ? scripts->Step() : TScriptManager::kFinished;
    // The running script's map event: the talk's own, or the one an event object started.
    const TMapEvent* event = scriptMapEvent_.Get();
    // A script that asked to run again or for game over waits blocked for ever: it is over.
    const bool held = event && scripts && scripts->IsBlocked() && event->HoldsScriptForGood();
    // An odd step keeps the script going. A held script ends here even though its step is odd.
    if ((step & 1) && !held) {
        scripts->UpdateObjects();
        return true;
    }
    // The talk and the event flag are cleared before the manager is deleted. endsField is read
    // first because the manager's deletion ends the script.
    EndTalk();
    eventPending_ = false;
    // Only what was queued to follow (game over, an event scene) ends the field; a run again
    // has nothing to follow, and a map change's transition replaces the scene by itself.
    const bool endsField = event && event->EndsField();
    TScriptManager::DeleteInstance();
    TTexture8::Purge(2);
    scriptMapEvent_ = TCountedPtr<TMapEvent>();
    // Ending the field leaves the update pointers on the script step; otherwise the scene goes
    // back to idle.
    if (endsField) return false;
    update_ = &TTownScene::UpdateIdle;
    draw_ = &TTownScene::DrawIdle;
    return true;
}

// Gravity runs before collision and the ground snap, and shadows follow the final positions. The
// camera follow comes last.
void TTownScene::SettleWorld() {
    player_->ApplyGravity();
    ApplyVillagerGravity();
    Collide();
    player_->SnapToGround();
    player_->UpdateShadow();
    UpdateVillagerShadows();
    FollowPlayer();
}

void TTownScene::DrawIdle() { DrawOverlays(); }

void TTownScene::DrawScript() {
    DrawOverlays();
    // The manager may be gone already, once UpdateScript has deleted it this tick.
    if (TScriptManager* scripts = TScriptManager::GetInstance()) scripts->DrawObjects();
}
