/*
 * Fires when PassConfirmFacing accepts the player for the point and radius.
 */
#include "MainCode/Field/TEventSpot.h"

#include "MainCode/Field/FacingTests.h"

int TEventSpot::Update() { return RunIf(PassConfirmFacing(Player(), point_, radius_)); }
