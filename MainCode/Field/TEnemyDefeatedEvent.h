// Runs its script on every tick once an enemy of the type has died on this map.
#pragma once

#include "MainCode/Field/TEnemyPoolEvent.h"

class TEnemyDefeatedEvent : public TEnemyPoolEvent {
public:
    TEnemyDefeatedEvent(TFieldScene* scene, int enemyTypeId, const std::string& scriptEntry)
        : TEnemyPoolEvent(scene, scriptEntry), enemyTypeId_(enemyTypeId) {}
    int Update() override;

private:
    int enemyTypeId_;
};
