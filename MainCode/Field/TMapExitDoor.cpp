/*
 * Each tick, starts the map change once the player passes the confirm-and-facing test at the door,
 * else returns 1.
 */
#include "MainCode/Field/TMapExitDoor.h"

#include "MainCode/Field/FacingTests.h"
#include "MainCode/Field/TFieldScene.h"

int TMapExitDoor::Update() {
    TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr;
    return PassConfirmFacing(player, point_, radius_) ? StartMapChange() : 1;
}
