// The description of one villager: what its description script hands to the "VillagerInfo"
// script object, field by field, before the villager is built from it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"

struct TVillagerData {
    std::string scriptEntry;   // package/entry; also the talk script
    std::string modelName;     // without ".tob"
    std::uint32_t kind = 0;    // the villager's frame-object kind
    std::uint32_t spareWord = 0;
    std::uint32_t facesTalker = 0;  // 1: turns to the player while talking
    float size = 0.0f;
    float shadowSize = 0.0f;
    float spareFloat = 0.0f;
    float gravity = 0.0f;
    std::uint8_t shadowShown = 0;
    std::uint8_t pushable = 0;
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;     // (0, 0, 0): a random direction

    // Runs the description script entry on the current script manager with a "VillagerInfo"
    // bound to a fresh record (zero fields, the entry as its script) until it blocks, waits
    // or ends; the queued programs are dropped and the object removed afterwards.
    static TVillagerData Load(const std::string& entry);
};
