// The collision triangles of one mesh, one per face in face order, in the mesh's own
// coordinates. Copies share the triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Field/TCollisionTriangle.h"
#include "platform/d3dx8math.h"

class TMesh8;

// What a collision query finds for one body; the queries take it field by field.
struct TCollisionQuery {
    float* groundHeight;
    bool* groundFound;
    bool* wallContact;
    bool* groundContact;
    bool* ceilingContact;
    D3DXVECTOR3* groundNormal;
    int* surfaceCode;
};

class TTriangleSet {
public:
    // Heights above this stand for no ground yet.
    static constexpr float kNoGroundLimit = 100000.0f;

    TTriangleSet() = default;
    virtual void Build(const TMesh8& mesh);
    virtual ~TTriangleSet() = 0;

    std::uint16_t GetFaceCount() const { return faceCount_; }
    const TCollisionTriangle& GetTriangle(int i) const { return (*triangles_)[i]; }

protected:
    // The tests of one triangle against the sphere of radius r around the centre P, which
    // moves out of walls, floors and ceilings at once.
    void TestTriangle(const TCollisionTriangle& t, D3DXVECTOR3& centre, float radius, float& bestPlaneDistance,
                      const TCollisionQuery& q) const;
    // The floor rule, also the floor part of TestTriangle: a floor counts when its plane is
    // nearer than the best so far, the point stands on or above it and the foot straight below
    // falls inside the triangle. A floor that counts is recorded (the highest foot, with its
    // surface code where asked) and its foot's height given back; returns whether it counted.
    bool TestGround(const TCollisionTriangle& t, const D3DXVECTOR3& point, float& bestPlaneDistance,
                    bool* groundFound, float* groundHeight, D3DXVECTOR3* groundNormal, int* surfaceCode = nullptr,
                    float* footHeight = nullptr) const;
    static void Reset(const TCollisionQuery& q);

    std::uint16_t faceCount_ = 0;
    std::shared_ptr<std::vector<TCollisionTriangle>> triangles_ = std::make_shared<std::vector<TCollisionTriangle>>();
};
