/*
 * Tests the player against placed trigger areas and spots each tick, using the shared facing cone
 * and walk-in tick count.
 */
#include "MainCode/Field/FacingTests.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Character/TPartyMember.h"

namespace {

float AngleBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    // The clamp keeps rounding just past ±1 from turning acos into NaN; the dot is the cosine only
    // when both vectors are unit length.
    return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f));
}

}  // namespace

bool IsInBox(const D3DXVECTOR3& p, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax) {
    return boxMin.x <= p.x && p.x <= boxMax.x && boxMin.y <= p.y && p.y <= boxMax.y && boxMin.z <= p.z &&
           p.z <= boxMax.z;
}

bool PassWalkIn(TPartyMember* player, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
                const D3DXVECTOR3& direction, int& counter) {
    if (!player) return false;
    const int mode = player->GetControlMode();
    const bool qualifies = IsInBox(player->GetPosition(), boxMin, boxMax) &&
                           (mode == TPartyMember::kModeRun || mode == TPartyMember::kModeDash) &&
                           AngleBetween(player->GetFrontVector(), direction) < kFacingCone;
    if (!qualifies) {
        counter = 0;
        return false;
    }
    ++counter;
    return counter >= kWalkInTicks;
}

bool PassConfirmFacing(TPartyMember* player, const D3DXVECTOR3& point, float radius) {
    if (!player) return false;
    const D3DXVECTOR3 front = player->GetFrontVector();
    const D3DXVECTOR3 d = point - player->GetPosition();
    const float distance = D3DXVec3Length(&d);
    // The negated compare also fails a NaN distance, and confirm is only read once the distance
    // passes.
    if (!(distance < radius) || !player->IsConfirmTriggered()) return false;
    D3DXVECTOR3 toPoint;
    D3DXVec3Normalize(&toPoint, &d);
    return AngleBetween(front, toPoint) <= kFacingCone;
}
