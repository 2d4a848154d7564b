// What drawing needs to know of the viewer: the view matrix taken from a camera frame, the
// perspective projection, their product, and a quick test of bounding spheres against the
// view volume. Angles given to the camera are in degrees.
#pragma once

#include "platform/d3dx8math.h"

class TFrame8;

class TCamera8 {
public:
    TCamera8();
    virtual ~TCamera8();

    // Takes the camera frame's world matrix; false (the previous view kept) when it cannot
    // be inverted.
    bool SetViewFrame(TFrame8* frame);
    void SetProjection(float nearZ, float farZ, float fieldOfViewDegrees, UINT width, UINT height);

    const D3DXMATRIX* GetViewMatrix() const { return &view_; }
    const D3DXMATRIX* GetProjectionMatrix() const { return &projection_; }
    const D3DXMATRIX* GetViewProjectionMatrix() const { return &viewProjection_; }
    const D3DXMATRIX* GetWorldMatrix() const { return &world_; }
    float GetNear() const { return nearZ_; }
    float GetFar() const { return farZ_; }
    float GetFarPlaneWidth() const;

    // Until a projection is set every sphere counts as visible.
    bool IsSphereVisible(const D3DXVECTOR3& centre, float radius) const;

    void UpdatePlanes();

private:
    D3DXMATRIX view_;
    D3DXMATRIX world_;
    D3DXMATRIX projection_;
    D3DXMATRIX viewProjection_;
    float nearZ_ = 0.0f;
    float farZ_;
    float fieldOfView_ = 0.0f;
    // The side planes stand at these angles from the forward axis: the whole field of view
    // sideways, wider than the picture, so that nothing visible is ever dropped.
    float horizontalAngle_ = 0.0f;
    float verticalAngle_ = 0.0f;
    D3DXVECTOR3 forward_;
    D3DXVECTOR3 topNormal_;
    D3DXVECTOR3 bottomNormal_;
    D3DXVECTOR3 leftNormal_;
    D3DXVECTOR3 rightNormal_;
};
