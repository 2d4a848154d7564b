/*
 * A camera mode that trails the target at distance_ and height_ above it. Each tick it eases a
 * tenth of the way toward the goal, caps vertical moves, and backs away when too close. Its y
 * never drops below the raised target.
 */
#include "MainCode/Field/TFollowCamera.h"

#include <cmath>

namespace {

constexpr float kEase = 0.1f;
constexpr float kMaxRise = 0.5f;
constexpr float kNearMargin = 0.7f;
constexpr float kMaxBackAway = 0.5f;
constexpr float kFarFactor = 1.5f;
constexpr std::uint32_t kFarTickLimit = 60;

}  // namespace

TFollowCamera::TFollowCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera, float distance, float second,
                             float height, const std::string&)
    : TCamera(kFollow, root, target, engineCamera), distance_(distance), second_(second), height_(height) {}

TFollowCamera::~TFollowCamera() = default;

void TFollowCamera::UpdateMode() {
    const D3DXVECTOR3 t = TargetPosition();
    D3DXVECTOR3 c = CameraPosition();
    const D3DXVECTOR3 away(c.x - t.x, 0, c.z - t.z);
    D3DXVECTOR3 u;
    D3DXVec3Normalize(&u, &away);
    const D3DXVECTOR3 goal(t.x + distance_ * u.x, t.y + height_, t.z + distance_ * u.z);
    // Example with distance 4, height 2, target at the origin and camera at (8,0,0). The goal is
    // (4,2,0), x eases to 7.6, and y rises by 0.2.
    c.x += kEase * (goal.x - c.x);
    c.z += kEase * (goal.z - c.z);
    const float v = kEase * ((t.y + height_) - c.y);
    // A vertical move is capped at 0.5 per tick either way.
    c.y += std::fabs(v) < kMaxRise ? v : std::copysign(kMaxRise, v);

    // Far behind: the counter only restarts, the camera keeps easing from where it is.
    const D3DXVECTOR3 raised(t.x, t.y + height_, t.z);
    const D3DXVECTOR3 gap = c - raised;
    // Far means more than 1.5 x distance from the raised target. In the example the gap is about
    // 7.81, over 6, so the counter rises.
    if (D3DXVec3Length(&gap) > kFarFactor * distance_) {
        if (++farTicks_ > kFarTickLimit) farTicks_ = 0;
    } else {
        farTicks_ = 0;
    }

    const D3DXVECTOR3 toTarget = t - c;
    const float dist = D3DXVec3Length(&toTarget);
    // Example: distance 4 and dist 4.5 give p 0.2, so the camera moves 0.2 straight away from the
    // target. The push is capped at 0.5.
    if (dist < distance_ + kNearMargin) {
        float p = (distance_ + kNearMargin) - dist;
        if (p > kMaxBackAway) p = kMaxBackAway;
        D3DXVECTOR3 n;
        D3DXVec3Normalize(&n, &toTarget);
        c -= n * p;
    }
    // The final clamp overrides the capped rise, so the camera lands at the target's raised height
    // in a single tick.
    if (c.y < t.y + height_) c.y = t.y + height_;
    GetCameraFrame()->SetPosition(c);
}
