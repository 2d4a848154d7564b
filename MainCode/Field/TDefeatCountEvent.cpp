/*
 * Returns 1 until enough enemies are defeated, then the script's result.
 */
#include "MainCode/Field/TDefeatCountEvent.h"

#include "MainCode/Character/TEnemyPool.h"

int TDefeatCountEvent::Update() {
    if (!pool_ || static_cast<int>(pool_->GetDefeated().size()) < count_) return 1;
    return RunEvent(scriptEntry_);
}
