/*
 * Without a player, or with the feet outside the box, Update returns 1.
 */
#include "MainCode/Field/TEventArea.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/FacingTests.h"

int TEventArea::Update() {
    TPartyMember* player = Player();
    return RunIf(player && IsInBox(player->GetPosition(), boxMin_, boxMax_));
}
