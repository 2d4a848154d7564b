// A placed collision mesh (a door, a bridge, a crate): no grid; a query first rejects the
// whole piece by its horizontal bounding circle. Its queries add to what the caller passes.
#pragma once

#include "MainCode/Field/TTriangleSet.h"
#include "pro_common/code/dx/dx8/3d/TMesh8Geometry.h"

class TCollisionPiece : public TTriangleSet {
public:
    ~TCollisionPiece() override;
    void Build(const TMesh8& mesh) override;

    void Query(D3DXVECTOR3* position, float radius, float* groundHeight, bool* groundFound, bool* wallContact,
               bool* groundContact, bool* ceilingContact, D3DXVECTOR3* groundNormal, int* surfaceCode) const;
    void FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                    D3DXVECTOR3* groundNormal) const;

    const TMeshSphere& GetSphere() const { return sphere_; }

private:
    float HorizontalDistance(const D3DXVECTOR3& p) const;

    TMeshSphere sphere_;
};
