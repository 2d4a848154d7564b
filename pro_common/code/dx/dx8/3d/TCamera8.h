// The viewer as the drawing code sees it: view and projection matrices and their product.
// Temporary: only the projection and the matrix getters the draw queues and drawers read are
// here; the camera frame, the view-volume test and the far-plane width come with the frames.
#pragma once

#include <cfloat>

#include "platform/d3dx8math.h"

class TCamera8 {
public:
    TCamera8() {
        D3DXMatrixIdentity(&view_);
        D3DXMatrixIdentity(&world_);
        D3DXMatrixIdentity(&projection_);
        D3DXMatrixIdentity(&viewProjection_);
    }
    virtual ~TCamera8() = default;

    void SetProjection(float nearZ, float farZ, float fieldOfViewDegrees, UINT width, UINT height) {
        nearZ_ = nearZ;
        farZ_ = farZ;
        fieldOfView_ = fieldOfViewDegrees * 0.017453292f;
        D3DXMatrixPerspectiveFovLH(&projection_, fieldOfView_,
                                   static_cast<float>(width) / static_cast<float>(height), nearZ, farZ);
        D3DXMatrixMultiply(&viewProjection_, &view_, &projection_);
    }

    const D3DXMATRIX* GetViewMatrix() const { return &view_; }
    const D3DXMATRIX* GetProjectionMatrix() const { return &projection_; }
    const D3DXMATRIX* GetViewProjectionMatrix() const { return &viewProjection_; }
    float GetFar() const { return farZ_; }

private:
    D3DXMATRIX view_;
    D3DXMATRIX world_;
    D3DXMATRIX projection_;
    D3DXMATRIX viewProjection_;
    float nearZ_ = 0;
    float farZ_ = FLT_MAX;
    float fieldOfView_ = 0;
};
