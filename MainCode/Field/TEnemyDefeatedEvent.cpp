/*
 * Returns 1 until the pool reports the type defeated, then the script's result.
 */
#include "MainCode/Field/TEnemyDefeatedEvent.h"

#include "MainCode/Character/TEnemyPool.h"

int TEnemyDefeatedEvent::Update() {
    if (!pool_ || !pool_->IsDefeated(enemyTypeId_)) return 1;
    return RunEvent(scriptEntry_);
}
