// Where an enemy reaches what the field host does not hand over yet: the host's engine
// camera and the item pickups that a defeated enemy leaves.
// Temporary: each hook goes once the field host owns these; the enemy then asks the host
// (TFieldLoop::GetCamera); the drop is already the scene's.
#pragma once

#include "platform/d3dx8math.h"

class TCamera8;
class TFieldScene;

namespace standin {

class TEnemyServices {
public:
    virtual ~TEnemyServices() = default;
    // TFieldLoop::GetCamera of the scene's host: the engine camera the scene's camera drives.
    virtual TCamera8* GetHostCamera(TFieldScene* scene);
    // TFieldScene::AddEvent (TItemPickup (scene, kind, -1, value, position)): kind is an item
    // id, or -1 for gold with value the amount.
    virtual void AddPickup(TFieldScene* scene, int kind, int value, const D3DXVECTOR3& position);
};

TEnemyServices& EnemyServices();
// Null puts the quiet defaults back.
void SetEnemyServices(TEnemyServices* services);

}  // namespace standin
