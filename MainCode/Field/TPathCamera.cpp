/*
 * Each UpdateMode finds the two camera points nearest the target and blends them by distance into
 * a wanted eye. It then moves the camera frame a fraction of the way there and turns it to just
 * above the target. A pair of offset points blends direction, distance and height around the
 * target; any other pair blends the eyes the two points give for the target. LookAtTarget only
 * hands the turned frame to the engine camera.
 */
#include "MainCode/Field/TPathCamera.h"

#include "pro_common/code/dx/dx8/3d/TCamera8.h"

namespace {

// The distance is scaled by this when the camera and the target face the same way in the ground
// plane.
constexpr float kSameWayBoost = 1.3f;
// The fraction of the gap closed each tick: 5% for offset points and 2% for fixed eyes, so an eye
// 10 units off moves 0.5 or 0.2 units this tick.
constexpr float kOffsetEase = 0.05f;
constexpr float kFixedEyeEase = 0.02f;

}  // namespace

TPathCamera::TPathCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera,
                         const std::vector<TCameraPoint>& points)
    : TCamera(kPath, root, target, engineCamera), points_(points) {}

TPathCamera::~TPathCamera() = default;

void TPathCamera::LookAtTarget() {
    if (GetEngineCamera()) GetEngineCamera()->SetViewFrame(GetCameraFrame());
}

void TPathCamera::UpdateMode() {
    // A map whose camera kind asks for a path carries two points or more; with fewer there is
    // nothing to blend and the camera stays.
    if (points_.size() < 2) return;
    const D3DXVECTOR3 t = TargetPosition();
    D3DXVECTOR3 c = CameraPosition();

    D3DXVECTOR3 camZ, targetZ;
    GetCameraFrame()->GetLocalAxis(&camZ, 3);
    GetTargetFrame()->GetLocalAxis(&targetZ, 3);
    // Uses the sign of the x-z dot product of the two axis-3 vectors; zero or negative leaves the
    // distance unscaled.
    const float k = camZ.x * targetZ.x + camZ.z * targetZ.z > 0 ? kSameWayBoost : 1.0f;

    int a = -1, b = -1;
    float dA = 0, dB = 0;
    // One pass keeps the nearest point in a and the second nearest in b, and a new nearest pushes
    // the old one down to b. With two or more points, both end up set.
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        const D3DXVECTOR3 gap = t - points_[i].GetPosition();
        const float d = D3DXVec3Length(&gap);
        if (a < 0 || d < dA) {
            b = a;
            dB = dA;
            a = i;
            dA = d;
        } else if (b < 0 || d < dB) {
            b = i;
            dB = d;
        }
    }
    const TCameraPoint& pa = points_[a];
    const TCameraPoint& pb = points_[b];
    // Two points at the target's very spot: the nearest alone decides.
    const float w = dA + dB > 0 ? dA / (dA + dB) : 0.0f;

    D3DXVECTOR3 step;
    if (pa.GetKind() == TCameraPoint::kOffset && pb.GetKind() == TCameraPoint::kOffset) {
        D3DXVECTOR3 dir = pa.GetDirection() + (pb.GetDirection() - pa.GetDirection()) * w;
        // A blend of two directions can be shorter than one unit, so it is normalised before
        // scaling by distance.
        D3DXVec3Normalize(&dir, &dir);
        const float distance = pa.GetDistance() + (pb.GetDistance() - pa.GetDistance()) * w;
        const float height = pa.GetHeight() + (pb.GetHeight() - pa.GetHeight()) * w;
        // k scales only the horizontal offset, not the height.
        const D3DXVECTOR3 eye(t.x + dir.x * distance * k, t.y + height, t.z + dir.z * distance * k);
        step = (eye - c) * kOffsetEase;
    } else {
        const D3DXVECTOR3 ea = pa.GetEye(t);
        const D3DXVECTOR3 eye = ea + (pb.GetEye(t) - ea) * w;
        step = (eye - c) * kFixedEyeEase;
    }
    c += step;
    GetCameraFrame()->SetPosition(c);
    // Aims one unit above the target's position.
    TurnToward(D3DXVECTOR3(t.x, t.y + 1.0f, t.z));
}
