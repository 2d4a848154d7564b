#include "MainCode/Field/TFieldScene.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"

TFieldScene::TFieldScene() : cameraTarget_(CreateFrame("CameraTarget")) {}

TFieldScene::TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager)
    : cameraTarget_(CreateFrame("CameraTarget")), sceneFrame_(sceneFrame), effectManager_(effectManager) {}

TFieldScene::~TFieldScene() {
    // The map's effects end with it; the host's manager keeps its prototypes for the next map.
    if (effectManager_) effectManager_->Clear();
    collisionWorld_.Clear();
}

TCharacter* TFieldScene::FindCharacter(int objectId) const {
    if (player_ && player_->GetObjectId() == objectId) return player_;
    // Temporary: the enemy pool's live enemies are looked up here once the pool exists.
    return nullptr;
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
