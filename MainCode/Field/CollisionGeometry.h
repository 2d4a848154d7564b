// Point, triangle and grid helpers of the collision queries and the map's cells.
#pragma once

#include "platform/d3dx8math.h"

// Q inside the triangle or on an edge, seen along its normal.
bool IsInsideTriangle(const D3DXVECTOR3& q, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                      const D3DXVECTOR3& normal);
// The foot of the perpendicular from the point onto the line through a and b.
D3DXVECTOR3 ClosestPointOnLine(const D3DXVECTOR3& point, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// Where the line through the point along the direction meets the plane n . X + d = 0.
D3DXVECTOR3 IntersectLinePlane(const D3DXVECTOR3& point, const D3DXVECTOR3& direction, const D3DXVECTOR3& planeNormal,
                               float planeD);
// The nearest point of the triangle's three edges and its distance.
void ClosestPointOnOutline(D3DXVECTOR3* out, float* distance, const D3DXVECTOR3& point, const D3DXVECTOR3& p0,
                           const D3DXVECTOR3& p1, const D3DXVECTOR3& p2);

// The grid cell of the point (x, z) over a grid starting at (minX, minZ), truncated toward zero
// and unbounded (the caller checks the range). False for a point so far outside any grid that
// its cell is no integer.
bool GridCellOf(float x, float z, float minX, float minZ, float cellWidth, float cellDepth, int* column, int* row);
