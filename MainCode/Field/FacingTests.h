// The two ways the player sets off a placed object: running into an area along its direction
// for a while (event areas that face, exit areas), and pressing confirm close to a point while
// facing it (event spots, exit doors).
#pragma once

#include "platform/d3dx8math.h"

class TPartyMember;

// Half the cone the player must face: 50 degrees.
constexpr float kFacingCone = 0.87266463f;
// Consecutive qualifying ticks before a walk-in fires.
constexpr int kWalkInTicks = 15;

// The point inside the closed box.
bool IsInBox(const D3DXVECTOR3& p, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax);

// Feet in the box, running or dashing, and facing strictly within the cone of the direction
// (used as stored): counts the tick, else the count starts again from zero. Passes from the
// fifteenth consecutive tick on; firing does not reset the count.
bool PassWalkIn(TPartyMember* player, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
                const D3DXVECTOR3& direction, int& counter);

// Confirm pressed this tick with the player strictly within the radius of the point, and the
// point within the cone (inclusive) of the facing, measured in three dimensions.
bool PassConfirmFacing(TPartyMember* player, const D3DXVECTOR3& point, float radius);
