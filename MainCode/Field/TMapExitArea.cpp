/*
 * Each tick, starts the map change once the walk-in test passes for the player, else returns 1;
 * counter_ holds the test's count.
 */
#include "MainCode/Field/TMapExitArea.h"

#include "MainCode/Field/FacingTests.h"
#include "MainCode/Field/TFieldScene.h"

int TMapExitArea::Update() {
    TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr;
    return PassWalkIn(player, boxMin_, boxMax_, direction_, counter_) ? StartMapChange() : 1;
}
