/*
 * Holds a camera's view and projection matrices and their product, and culls bounding spheres.
 * SetViewFrame and SetProjection each compute a new matrix; only when its bytes differ from the
 * stored one do they store it and call UpdatePlanes. UpdatePlanes rebuilds the product and four
 * side-plane normals from the world matrix's axes and the stored angles. IsSphereVisible tests a
 * sphere against the near and far depths along the forward axis and then against those four
 * normals.
 */
#include "pro_common/code/dx/dx8/3d/TCamera8.h"

#include <cfloat>
#include <cstring>

#include "pro_common/code/dx/dx8/3d/TFrame8.h"

namespace {

constexpr float kPi = 3.1415927f;
// This converts degrees to radians: π / 180.
constexpr float kDegree = 0.017453292f;

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

D3DXVECTOR3 Turn(const D3DXVECTOR3& v, const D3DXVECTOR3& axis, float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationAxis(&r, &axis, angle);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &r);
    return out;
}

// The comparison is by bytes, so matrices that are equal in value but differ in bytes, such as −0
// against 0, count as changed.
bool SameBytes(const D3DXMATRIX& a, const D3DXMATRIX& b) { return std::memcmp(&a, &b, sizeof(D3DMATRIX)) == 0; }

}  // namespace

TCamera8::TCamera8() : farZ_(FLT_MAX) {
    D3DXMatrixIdentity(&view_);
    D3DXMatrixIdentity(&world_);
    D3DXMatrixIdentity(&projection_);
    D3DXMatrixIdentity(&viewProjection_);
}

TCamera8::~TCamera8() = default;

bool TCamera8::SetViewFrame(TFrame8* frame) {
    // world_ is replaced before the inversion, whether or not the inversion succeeds.
    frame->GetWorldMatrix(&world_);
    D3DXMATRIX view;
    if (!D3DXMatrixInverse(&view, nullptr, &world_)) return false;
    // An unchanged view skips the plane rebuild.
    if (SameBytes(view, view_)) return true;
    view_ = view;
    UpdatePlanes();
    return true;
}

void TCamera8::SetProjection(float nearZ, float farZ, float fieldOfViewDegrees, UINT width, UINT height) {
    if (width == 0 || height == 0) return;  // no picture to project onto
    nearZ_ = nearZ;
    farZ_ = farZ;
    fieldOfView_ = fieldOfViewDegrees * kDegree;
    horizontalAngle_ = fieldOfView_;
    // The vertical angle is the field of view scaled by height / width; for example, 60° at
    // 640×480 gives 1.047 × 480 / 640 ≈ 0.785 rad.
    verticalAngle_ = static_cast<float>(height) * fieldOfView_ / static_cast<float>(width);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, fieldOfView_, static_cast<float>(width) / static_cast<float>(height), nearZ,
                               farZ);
    if (SameBytes(projection, projection_)) return;
    projection_ = projection;
    UpdatePlanes();
}

void TCamera8::UpdatePlanes() {
    D3DXMatrixMultiply(&viewProjection_, &view_, &projection_);
    const D3DXVECTOR3 right = Row(world_, 0);
    const D3DXVECTOR3 up = Row(world_, 1);
    forward_ = Row(world_, 2);
    // Each side normal is the up or right axis turned about the other axis by the stored angle;
    // IsSphereVisible counts a dot product above the radius as outside.
    topNormal_ = Turn(up, right, -verticalAngle_);
    bottomNormal_ = Turn(up, right, verticalAngle_ + kPi);
    leftNormal_ = Turn(right, up, kPi - horizontalAngle_);
    rightNormal_ = Turn(right, up, horizontalAngle_);
}

bool TCamera8::IsSphereVisible(const D3DXVECTOR3& centre, float radius) const {
    const D3DXVECTOR3 position = Row(world_, 3);
    const D3DXVECTOR3 v = centre - position;
    // This is the sphere's distance along the forward axis from the camera position, which is row
    // 3 of the world matrix.
    const float depth = D3DXVec3Dot(&v, &forward_);
    // The radius widens both depth limits, so a sphere crossing the near or far plane still
    // passes.
    if (depth < nearZ_ - radius || depth > farZ_ + radius) return false;
    for (const D3DXVECTOR3* n : {&leftNormal_, &rightNormal_, &topNormal_, &bottomNormal_})
        if (D3DXVec3Dot(&v, n) > radius) return false;
    return true;
}

float TCamera8::GetFarPlaneWidth() const {
    // The two edge directions of the horizontal view, carried out to the far plane.
    const D3DXVECTOR3 ahead(0.0f, 0.0f, 1.0f);
    D3DXMATRIX r;
    D3DXVECTOR3 a, b;
    D3DXMatrixRotationY(&r, horizontalAngle_);
    D3DXVec3TransformNormal(&a, &ahead, &r);
    D3DXMatrixRotationY(&r, kPi - horizontalAngle_);
    D3DXVec3TransformNormal(&b, &ahead, &r);
    // Each edge direction is scaled until its z equals farZ_, and the distance between the two
    // scaled directions is the width.
    a *= farZ_ / a.z;
    b *= farZ_ / b.z;
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}
