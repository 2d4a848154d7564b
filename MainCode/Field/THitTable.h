// The hit definitions of every attack, by attack id: one process-wide table that the battle
// maps fill and every launch reads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"

// One 76-byte record; the defaults are those of an attack the table does not hold.
struct THitDef {
    std::int32_t id = 0;
    std::int32_t volumeKind = 0;  // 0 timed, 1 counted, 2 counted and timed
    std::int32_t cancelMask = 0;
    std::int32_t parentSelector = 0;  // 0 own frame, 1 left weapon frame, 2 right weapon frame
    std::int32_t lifetime = 1;
    D3DXVECTOR3 position;
    std::int32_t reHitDelay = 10;
    std::int32_t hitFlags = 1;
    std::int32_t element = 0;
    std::int32_t statusBits = 0;
    std::int32_t maxHits = 1;
    float damageFactor = 1.0f;
    float radius = 0.5f;
    float motionRate = 1.0f;
    float knockDivisor = 120.0f;
    float launchSpeed = 0.05f;
    std::int32_t attackerCode = -1;
};

class THitTable {
public:
    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();
    // Temporary: the reading of the table file comes with the hit volumes' own work; until
    // then the table is filled record by record.
    static void Insert(const THitDef& def);
    static void Clear();
};

// The definition of the id; an id the table lacks gives the record of id 0, which is made with
// the defaults when the table has none.
THitDef* GetHitDef(int id);
