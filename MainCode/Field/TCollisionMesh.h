// The map's own collision mesh: its triangles filed in a uniform grid over x and z, so that a
// body tests only the triangles of the nine cells around it.
#pragma once

#include <cstdint>
#include <vector>

#include "MainCode/Field/TTriangleSet.h"

struct TCollisionCell {
    std::vector<std::uint16_t> triangles;  // ascending
};

class TCollisionMesh : public TTriangleSet {
public:
    ~TCollisionMesh() override;
    // The triangles, then the grid of the given cell sizes.
    void Build(const TMesh8& mesh, float cellWidth, float cellDepth);
    using TTriangleSet::Build;

    // Resets the outputs, then moves the body (feet at position, sphere of the radius) out of
    // the triangles around it and reports the ground under it.
    void Query(D3DXVECTOR3* position, float radius, float* groundHeight, bool* groundFound, bool* wallContact,
               bool* groundContact, bool* ceilingContact, D3DXVECTOR3* groundNormal, int* surfaceCode) const;
    // The ground under a point alone; moves nothing.
    void FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                    D3DXVECTOR3* groundNormal) const;

    void GetBounds(float xRange[2], float zRange[2]) const;
    // The cell under the point and its eight neighbours, -1 for an index outside the grid or
    // an empty cell.
    void GetNearCells(const D3DXVECTOR3* point, int cells[9]) const;

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetCellCount() const { return cellCount_; }
    float GetCellWidth() const { return cellWidth_; }
    float GetCellDepth() const { return cellDepth_; }
    const TCollisionCell& GetCell(int i) const { return cells_[i]; }

private:
    int columns_ = 0;
    int rows_ = 0;
    int cellCount_ = 0;
    float cellWidth_ = 0;
    float cellDepth_ = 0;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
    std::vector<TCollisionCell> cells_;
};
