/*
 * Default enemy hooks forward to the scene: the camera goes through two null checks, and a pickup
 * becomes a new scene event. A function-local pointer picks which services object EnemyServices
 * returns.
 */
#include "MainCode/Character/TEnemyStandIn.h"

#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TItemPickup.h"

namespace standin {

TCamera8* TEnemyServices::GetHostCamera(TFieldScene* scene) {
    return scene && scene->GetCamera() ? scene->GetCamera()->GetEngineCamera() : nullptr;
}

void TEnemyServices::AddPickup(TFieldScene* scene, int kind, int value, const D3DXVECTOR3& position) {
    if (scene) scene->AddEvent(TCountedPtr<TFieldObject>(new TItemPickup(scene, kind, -1, value, &position)));
}

namespace {
TEnemyServices*& Current() {
    static TEnemyServices quiet;
    static TEnemyServices* current = &quiet;
    return current;
}
}  // namespace

TEnemyServices& EnemyServices() { return *Current(); }

void SetEnemyServices(TEnemyServices* services) {
    static TEnemyServices quiet;
    // Null installs a default instance of this function's own, separate from the initial one in
    // Current.
    Current() = services ? services : &quiet;
}

}  // namespace standin
