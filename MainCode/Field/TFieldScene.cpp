#include "MainCode/Field/TFieldScene.h"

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
