// The map's placed objects and villagers, made for the scene being built.
#include "MainCode/Character/TVillager.h"
#include "MainCode/Character/TVillagerData.h"
#include "MainCode/Field/TDefeatCountEvent.h"
#include "MainCode/Field/TEnemyDefeatedEvent.h"
#include "MainCode/Field/TEventArea.h"
#include "MainCode/Field/TEventAreaFacing.h"
#include "MainCode/Field/TEventSpot.h"
#include "MainCode/Field/TItemPickup.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMapExitArea.h"
#include "MainCode/Field/TMapExitDoor.h"
#include "MainCode/Field/TPlayerDownEvent.h"
#include "MainCode/Field/TSavePoint.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

// Builds one object per record and wraps each in a counted pointer as soon as it is made, in the
// order the scene updates them. A single player-down event always comes first, even when the map
// had no down-event chunk and its name is still the none name.
std::vector<TCountedPtr<TFieldObject>> TMapData::MakeObjects(TFieldScene* scene) const {
    std::vector<TCountedPtr<TFieldObject>> objects;
    const auto add = [&objects](TFieldObject* object) { objects.push_back(TCountedPtr<TFieldObject>(object)); };
    add(new TPlayerDownEvent(scene, downEvent));
    for (const TMapItemRecord& r : items) add(new TItemPickup(scene, r.itemId, r.flagIndex, r.amount, &r.position));
    // Ids, counts, type ids and fade kinds are stored unsigned, but the objects take int, hence
    // the casts here and below.
    for (const TSavePointRecord& r : savePoints) add(new TSavePoint(scene, static_cast<int>(r.id), &r.position));
    for (const TFacingEventAreaRecord& r : facingEventAreas)
        add(new TEventAreaFacing(scene, &r.boxMin, &r.boxMax, &r.facing, r.script));
    for (const TEventSpotRecord& r : eventSpots) add(new TEventSpot(scene, &r.point, r.radius, r.script));
    for (const TEventAreaRecord& r : eventAreas) add(new TEventArea(scene, &r.boxMin, &r.boxMax, r.script));
    for (const TDefeatCountEventRecord& r : defeatCountEvents)
        add(new TDefeatCountEvent(scene, static_cast<int>(r.count), r.script));
    for (const TEnemyDefeatedEventRecord& r : enemyDefeatedEvents)
        add(new TEnemyDefeatedEvent(scene, static_cast<int>(r.typeId), r.script));
    for (const TExitAreaRecord& r : exitAreas)
        add(new TMapExitArea(scene, &r.boxMin, &r.boxMax, &r.facing, &r.destPosition, &r.destDirection, &r.destCamera,
                             static_cast<int>(r.fadeKind), r.destination));
    for (const TExitDoorRecord& r : exitDoors)
        add(new TMapExitDoor(scene, &r.point, r.radius, &r.destPosition, &r.destDirection, &r.destCamera,
                             static_cast<int>(r.fadeKind), r.destination));
    return objects;
}

// The script manager is created before any description is loaded and deleted on every way out,
// normal or thrown, so no instance outlives the load. A map with no villagers still creates and
// deletes it once.
std::vector<TCountedPtr<TVillager>> TMapData::MakeVillagers() const {
    std::vector<TCountedPtr<TVillager>> made;
    TScriptManager::CreateInstance();
    try {
        for (const std::string& entry : villagers) {
            // A description that named no model (its script missing or silent) stands nobody.
            const TVillagerData record = TVillagerData::Load(entry);
            if (!record.modelName.empty()) made.push_back(TCountedPtr<TVillager>(new TVillager(record)));
        }
    } catch (...) {
        // Deleting here before rethrowing keeps the instance from outliving a description load or
        // villager constructor that throws. Villagers already made are released as the vector
        // unwinds.
        TScriptManager::DeleteInstance();
        throw;
    }
    TScriptManager::DeleteInstance();
    return made;
}
