/*
 * Hands the box, direction and counter_ to PassWalkIn for each tick's test.
 */
#include "MainCode/Field/TEventAreaFacing.h"

#include "MainCode/Field/FacingTests.h"

int TEventAreaFacing::Update() { return RunIf(PassWalkIn(Player(), boxMin_, boxMax_, direction_, counter_)); }
