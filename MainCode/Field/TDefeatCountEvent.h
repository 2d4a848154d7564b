// Runs its script on every tick once at least the count of enemies has died on this map.
#pragma once

#include "MainCode/Field/TEnemyPoolEvent.h"

class TDefeatCountEvent : public TEnemyPoolEvent {
public:
    TDefeatCountEvent(TFieldScene* scene, int count, const std::string& scriptEntry)
        : TEnemyPoolEvent(scene, scriptEntry), count_(count) {}
    int Update() override;

private:
    int count_;
};
