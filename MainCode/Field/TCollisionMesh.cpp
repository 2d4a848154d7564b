/*
 * Files the map's collision triangles in a uniform x–z grid and answers body and point queries
 * from the nine cells around a position. Build fills the triangle set, takes its bounds, sizes the
 * grid, then files each triangle index in the cells that hold its vertices. Query and FindGround
 * walk only the cells from GetNearCells, passing each triangle and one running best value to
 * TestTriangle or TestGround. Build must run before any query; on a mesh without faces cellCount_
 * stays 0 and queries find nothing.
 */
#include "MainCode/Field/TCollisionMesh.h"

#include <cfloat>
#include <cmath>

#include "MainCode/Field/CollisionGeometry.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

// Grid limit of 1,048,576 cells, compared in double so columns times rows cannot overflow int
// first.
constexpr double kMaxCells = 1 << 20;

}  // namespace

TCollisionMesh::~TCollisionMesh() = default;

void TCollisionMesh::GetBounds(float xRange[2], float zRange[2]) const {
    xRange[0] = FLT_MAX;
    xRange[1] = -FLT_MAX;
    zRange[0] = FLT_MAX;
    zRange[1] = -FLT_MAX;
    for (int i = 0; i < faceCount_; ++i) {
        for (int k = 0; k < 3; ++k) {
            const D3DXVECTOR3& p = GetTriangle(i).GetPoint(k);
            xRange[0] = std::fmin(xRange[0], p.x);
            xRange[1] = std::fmax(xRange[1], p.x);
            zRange[0] = std::fmin(zRange[0], p.z);
            zRange[1] = std::fmax(zRange[1], p.z);
        }
    }
}

// The grid is emptied before refilling, so Build may run again on another mesh.
void TCollisionMesh::Build(const TMesh8& mesh, float cellWidth, float cellDepth) {
    TTriangleSet::Build(mesh);
    cells_.clear();
    columns_ = rows_ = cellCount_ = 0;
    float xr[2], zr[2];
    GetBounds(xr, zr);
    cellWidth_ = cellWidth;
    cellDepth_ = cellDepth;
    minX_ = xr[0];
    maxX_ = xr[1];
    minZ_ = zr[0];
    maxZ_ = zr[1];
    // A mesh without faces gets no cells.
    if (faceCount_ == 0) return;
    // maxX_ and maxZ_ are stored again from the ranges as they stand after GetCellCount.
    TMeshRange xRange{xr[0], xr[1]}, zRange{zr[0], zr[1]};
    columns_ = TMesh8::GetCellCount(xRange, cellWidth_);
    rows_ = TMesh8::GetCellCount(zRange, cellDepth_);
    maxX_ = xRange.max;
    maxZ_ = zRange.max;
    // Only cell sizes far below a map's scale make grids this large: damaged map data.
    if (static_cast<double>(columns_) * rows_ > kMaxCells)
        throw my_error("collision grid of " + std::to_string(columns_) + " x " + std::to_string(rows_) + " cells",
                       "MainCode/Field/TCollisionMesh", __LINE__);
    // Reached only within the limit: a 2000 by 1000 grid, 2,000,000 cells, has already thrown.
    cellCount_ = columns_ * rows_;
    cells_.resize(cellCount_);

    // Running bounds, added up cell by cell as the grid was laid out.
    std::vector<float> xlo(columns_), xhi(columns_), zlo(rows_), zhi(rows_);
    // Cell bounds are closed: with minX_ 0 and width 10, column 0 spans [0, 10] and column 1 [10,
    // 20], so a vertex at x 10 counts in both.
    float lo = minX_, hi = minX_ + cellWidth_;
    for (int c = 0; c < columns_; ++c, lo += cellWidth_, hi += cellWidth_) {
        xlo[c] = lo;
        xhi[c] = hi;
    }
    lo = minZ_;
    hi = minZ_ + cellDepth_;
    for (int r = 0; r < rows_; ++r, lo += cellDepth_, hi += cellDepth_) {
        zlo[r] = lo;
        zhi[r] = hi;
    }
    for (int t = 0; t < faceCount_; ++t) {
        const TCollisionTriangle& tri = GetTriangle(t);
        // Rows where none of the three vertex z values falls are skipped before the columns.
        for (int r = 0; r < rows_; ++r) {
            bool rowHolds = false;
            for (int k = 0; k < 3 && !rowHolds; ++k) {
                const float z = tri.GetPoint(k).z;
                rowHolds = zlo[r] <= z && z <= zhi[r];
            }
            if (!rowHolds) continue;
            // A triangle enters a cell only when one of its vertices lies in it; the break stops a
            // second push when several vertices share the cell.
            for (int c = 0; c < columns_; ++c) {
                for (int k = 0; k < 3; ++k) {
                    const D3DXVECTOR3& p = tri.GetPoint(k);
                    if (xlo[c] <= p.x && p.x <= xhi[c] && zlo[r] <= p.z && p.z <= zhi[r]) {
                        cells_[r * columns_ + c].triangles.push_back(static_cast<std::uint16_t>(t));
                        break;
                    }
                }
            }
        }
    }
}

// Example: columns_ 10 and the point in column 5, row 2 give centre 25 and candidates 14–16, 24–26
// and 34–36, each kept only when inside the grid and non-empty.
void TCollisionMesh::GetNearCells(const D3DXVECTOR3* point, int cells[9]) const {
    for (int i = 0; i < 9; ++i) cells[i] = -1;
    if (cellCount_ == 0) return;
    int column, row;
    if (!GridCellOf(point->x, point->z, minX_, minZ_, cellWidth_, cellDepth_, &column, &row)) return;
    const int centre = column + row * columns_;
    const int offsets[9] = {-columns_ - 1, -columns_, -columns_ + 1, -1, 0, 1, columns_ - 1, columns_, columns_ + 1};
    for (int i = 0; i < 9; ++i) {
        const int index = centre + offsets[i];
        cells[i] = (index >= 0 && index < cellCount_ && !cells_[index].triangles.empty()) ? index : -1;
    }
}

// All cells' triangles share one best value, so each compares against the nearest found so far.
void TCollisionMesh::Query(D3DXVECTOR3* position, float radius, float* groundHeight, bool* groundFound,
                           bool* wallContact, bool* groundContact, bool* ceilingContact, D3DXVECTOR3* groundNormal,
                           int* surfaceCode) const {
    const TCollisionQuery q{groundHeight, groundFound, wallContact, groundContact, ceilingContact, groundNormal,
                            surfaceCode};
    Reset(q);
    float best = FLT_MAX;
    int cells[9];
    GetNearCells(position, cells);
    D3DXVECTOR3 p = *position;
    // Tests use the sphere centre: feet y 2 and radius 1 give centre y 3; the radius is taken off
    // again so position returns as feet.
    p.y += radius;
    for (int cell : cells) {
        if (cell < 0) continue;
        for (std::uint16_t t : cells_[cell].triangles) TestTriangle(GetTriangle(t), p, radius, best, q);
    }
    p.y -= radius;
    *position = p;
}

// Sets the no-ground defaults itself, then lets the near cells' triangles improve on them; no
// radius is involved.
void TCollisionMesh::FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                                D3DXVECTOR3* groundNormal) const {
    *groundHeight = FLT_MAX;
    *groundFound = false;
    *groundNormal = D3DXVECTOR3(0, 1, 0);
    float best = FLT_MAX;
    int cells[9];
    GetNearCells(point, cells);
    for (int cell : cells) {
        if (cell < 0) continue;
        for (std::uint16_t t : cells_[cell].triangles)
            TestGround(GetTriangle(t), *point, best, groundFound, groundHeight, groundNormal);
    }
}
