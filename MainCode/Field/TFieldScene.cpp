#include "MainCode/Field/TFieldScene.h"

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"

TFieldScene::TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager)
    : cameraTarget_(CreateFrame("CameraTarget")), sceneFrame_(sceneFrame), effectManager_(effectManager) {}

TFieldScene::~TFieldScene() { collisionWorld_.Clear(); }
