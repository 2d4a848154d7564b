#include "MainCode/Field/TFieldScene.h"

#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMinimap.h"
#include "MainCode/Script/TCrtRandom.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

TFieldScene::TFieldScene() : cameraTarget_(CreateFrame("CameraTarget")) {}

TFieldScene::TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager)
    : cameraTarget_(CreateFrame("CameraTarget")), sceneFrame_(sceneFrame), effectManager_(effectManager) {}

TFieldScene::~TFieldScene() {
    // The enemies leave the scene while its world still stands.
    enemyPool_ = TCountedPtr<TEnemyPool>();
    events_.clear();
    // The villagers leave the host's scene frame with the map.
    talkingVillager_ = TCountedPtr<TVillager>();
    for (const auto& villager : villagers_) villager->Detach();
    villagers_.clear();
    // The map's effects end with it; the host's manager keeps its prototypes for the next map.
    if (effectManager_) effectManager_->Clear();
    collisionWorld_.Clear();
    areaGrid_.Detach();
}

void TFieldScene::LoadWorld(const TMapData& map, TCamera8* engineCamera, TMinimap* minimap) {
    if (map.cameraKind != 16 && map.cameraKind != 32)
        throw my_error(map.path + ": camera kind " + std::to_string(map.cameraKind) + " makes no camera",
                       "MainCode/Field/TFieldScene", __LINE__);
    TD3D8* d3d = TD3D8::GetInstance();
    engineCamera->SetProjection(map.nearClip, map.farClip, map.fieldOfView, d3d->GetScreenWidth(),
                                d3d->GetScreenHeight());
    if (minimap) minimap->Load(map.GetMapName());
    if (map.fogOn) {
        d3d->SetFog(true, map.fogStart, map.fogEnd, map.fogColour);
        fogColor_ = clearColor_ = map.fogColour;
    } else {
        d3d->SetFog(false, 100.0f, 200.0f, 0xFFFFFFFF);
    }
    camera_ = map.MakeCamera(sceneFrame_, cameraTarget_.Get(), engineCamera);
    if (map.skyOn)
        camera_->CreateSky(30.0f, 0.0f, 30.0f, 0.0f, map.fogColour, map.SkyTextureScale(), map.SkyTextureScale(),
                           map.SkyScrollU(), map.SkyScrollV(), "");
    areaGrid_.Init(TMeshAreaManager::GetFolder() + map.areaName, map.areaCellWidth, map.areaCellDepth, sceneFrame_,
                   "TMeshAreaManager");
    map.LoadMeshPieces(&areaGrid_);
    collisionWorld_.Build(TMeshAreaManager::GetFolder() + "_" + map.areaName, map.collisionCellWidth,
                          map.collisionCellDepth);
    map.LoadCollisionPieces(&collisionWorld_);
}

D3DXVECTOR3 TFieldScene::StartShift(const D3DXVECTOR3& position) {
    const float r1 = static_cast<float>(TCrtRandom::Next()) / 32767.0f;
    const float r2 = static_cast<float>(TCrtRandom::Next()) / 32767.0f;
    return {position.x + 0.02f + 0.03f * r2, position.y, position.z + 0.02f + 0.03f * r1};
}

void TFieldScene::PlaceAtStart(TPartyMember* player, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                               const D3DXVECTOR3& eye) {
    player->PlaceAt(StartShift(position), direction);
    camera_->Place(eye, position, 100);
}

TCharacter* TFieldScene::FindCharacter(int objectId) const {
    if (player_ && player_->GetObjectId() == objectId) return player_;
    if (objectId < 0 || !enemyPool_) return nullptr;
    return enemyPool_->GetEnemy(objectId).Get();
}

void TFieldScene::SetEnemyPool(const TCountedPtr<TEnemyPool>& pool) { enemyPool_ = pool; }

void TFieldScene::AddEvent(TCountedPtr<TFieldObject> object) { events_.push_back(object); }

int TFieldScene::UpdateEvents() {
    for (auto it = events_.begin(); it != events_.end();) {
        TFieldObject* object = it->Get();
        if (!object->IsAlive()) {
            object->OnRemove();
            it = events_.erase(it);
            continue;
        }
        const int result = object->Update();
        if (result >= 10000) return EventResultToSceneCode(static_cast<unsigned>(result));
        ++it;
    }
    return 0;
}

void TFieldScene::AddVillager(TCountedPtr<TVillager> villager) {
    villagers_.push_back(villager);
    villager->Attach(this);
}

bool TFieldScene::UpdateVillagers() {
    bool chosen = false;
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
        default: return 0;
    }
}
