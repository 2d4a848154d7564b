// The hit definitions of every attack, by attack id: one process-wide table that the battle
// maps fill and every launch reads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"

class TFile;

// One 76-byte record; the defaults are those of an attack the table does not hold.
struct THitDef {
    static constexpr std::uint32_t kRecordSize = 76;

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

    // Every field in file order under the name the tools know it by.
    template <class Visitor, class Def>
    static bool VisitFields(Visitor&& v, Def& d) {
        return v("id", d.id) && v("volumeKind", d.volumeKind) && v("cancelMask", d.cancelMask) &&
               v("parentSelector", d.parentSelector) && v("lifetime", d.lifetime) && v("x", d.position.x) &&
               v("y", d.position.y) && v("z", d.position.z) && v("reHitDelay", d.reHitDelay) &&
               v("hitFlags", d.hitFlags) && v("element", d.element) && v("statusBits", d.statusBits) &&
               v("maxHits", d.maxHits) && v("damageFactor", d.damageFactor) && v("radius", d.radius) &&
               v("motionRate", d.motionRate) && v("knockDivisor", d.knockDivisor) &&
               v("launchSpeed", d.launchSpeed) && v("attackerCode", d.attackerCode);
    }

    // The rows of the hit table are stored as they are, unlike other tables' rows.
    bool Read(TFile& file);
};

class THitTable {
public:
    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();
    // Empties the table, then reads folder + name; a later record of an id replaces an earlier
    // one. A missing or damaged file leaves the table empty (every attack then uses the
    // defaults): it never throws.
    static void Load(const std::string& name);
    // Puts one record in (a later one of the same id replaces it).
    static void Insert(const THitDef& def);
    static void Clear();
    static std::size_t GetCount();
};

// The definition of the id; an id the table lacks gives the record of id 0, which is made with
// the defaults when the table has none.
THitDef* GetHitDef(int id);
