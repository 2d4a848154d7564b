/*
 * Keeps a grid of cell meshes cut from one area mesh, plus a map from each cell to its placed
 * pieces. Each Update rebuilds two frames from them. subRoot_ gets the pieces of the nine cells
 * around the eye every tick, with alpha and preset set by their distance. root_ gets the nine cell
 * meshes only when the eye's cell changes. Init sets the grid bounds and frames; before it runs,
 * Update returns at once and AddPiece drops every piece. The folder is one static string shared by
 * all managers.
 */
#include "MainCode/Field/TMeshAreaManager.h"

#include <cfloat>
#include <cmath>

#include "MainCode/Field/CollisionGeometry.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TimeStop.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

std::string& Folder() {
    static std::string folder = "map06/";
    return folder;
}

// The eye cell of an eye lost far outside any grid.
constexpr int kLost = -0x7FFFFFFF;

// Presets that stay as they are near the eye: hidden, multiplicative and additive.
bool KeepsItsPreset(std::uint16_t preset) { return preset == 0 || preset == 3000 || preset == 4000 || preset == 4100; }

// Distance from the eye in x and z: under 3 a piece is left out, from 3 to 8 it fades, and from 8
// on it is solid.
constexpr float kHideWithin = 3.0f;
constexpr float kFadeWithin = 8.0f;
constexpr std::uint16_t kFadingPreset = 2200;
constexpr std::uint16_t kSolidPreset = 2000;

}  // namespace

TMeshAreaManager::TMeshAreaManager() = default;

TMeshAreaManager::~TMeshAreaManager() = default;

void TMeshAreaManager::SetFolder(const std::string& folder) { Folder() = folder; }

const std::string& TMeshAreaManager::GetFolder() { return Folder(); }

void TMeshAreaManager::Init(const std::string& meshName, float cellWidth, float cellDepth, TFrame8* parent,
                            const std::string& name) {
    const TMesh8 mesh = TMesh8::Load(meshName);
    name_ = name;
    root_ = CreateFrame(name + "Root");
    subRoot_ = CreateFrame(name + "SubRoot");
    // A size below 1 makes its axis one cell (the division's rule): the eye's cell is found in
    // that one cell too, where dividing by the given size would find one off the grid or none.
    cellWidth_ = cellWidth < 1.0f ? FLT_MAX : cellWidth;
    cellDepth_ = cellDepth < 1.0f ? FLT_MAX : cellDepth;
    eyeColumn_ = eyeRow_ = -1;
    pieces_.clear();
    mesh.DivideIntoCells(cellWidth, cellDepth, xRange_, zRange_, cellsX_, cellsZ_, cells_);
    // Each cell mesh gets its own vertex-colour drawer; cells_[r] is row r, indexed by column in
    // Update.
    for (std::int32_t r = 0; r < cellsZ_; ++r)
        for (TMesh8& cell : cells_[r]) cell.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8()));
    if (parent) {
        parent->AddChild(root_);
        parent->AddChild(subRoot_);
    }
}

bool TMeshAreaManager::CellOf(const D3DXVECTOR3& p, int* column, int* row) const {
    return GridCellOf(p.x, p.z, xRange_.min, zRange_.min, cellWidth_, cellDepth_, column, row);
}

void TMeshAreaManager::AddPiece(const TMesh8& piece) {
    TMeshSphere sphere;
    piece.GetBoundingSphere(&sphere, nullptr);
    int column, row;
    if (!CellOf(sphere.centre, &column, &row)) return;
    // A point just outside the grid can still yield a cell, so the range is checked here.
    if (column < 0 || column >= cellsX_ || row < 0 || row >= cellsZ_) return;
    // Pieces are copied in, and one cell can hold many of them, kept in the order added.
    pieces_[{column, row}].push_back(piece);
}

void TMeshAreaManager::Update(const D3DXVECTOR3* eye, const D3DXVECTOR3*) {
    if (!root_) return;
    // Piece animations pause while time is stopped; when it runs, every filed piece advances, not
    // only those near the eye.
    if (!IsTimeStopped()) {
        for (auto& [cell, list] : pieces_)
            for (TMesh8& piece : list)
                if (piece.GetAnimationCount() > 0) piece.AdvanceAnimation(true, 1.0f);
    }
    int column, row;
    // An eye lost far outside sees no cell at all.
    const bool near = CellOf(*eye, &column, &row);
    // The pieces are re-added from scratch each tick because their alpha and preset follow the
    // eye.
    subRoot_->ClearMeshes();
    if (!near) {
        // Only the first lost tick clears the cells, and later lost ticks do nothing. A found eye
        // never equals kLost, so the cells are rebuilt when it returns.
        if (eyeColumn_ != kLost) {
            eyeColumn_ = eyeRow_ = kLost;
            root_->ClearMeshes();
        }
        return;
    }
    // The eye's cell and its eight neighbours; neighbours off the grid find no pieces.
    const std::pair<int, int> nine[9] = {{column - 1, row - 1}, {column, row - 1}, {column + 1, row - 1},
                                         {column - 1, row},     {column, row},     {column + 1, row},
                                         {column - 1, row + 1}, {column, row + 1}, {column + 1, row + 1}};
    for (const auto& cell : nine) {
        auto it = pieces_.find(cell);
        if (it == pieces_.end()) continue;
        for (TMesh8& piece : it->second) {
            TMaterial8* first = piece.EditMaterial(0);
            // A piece with no first material counts as preset 0 and is drawn unchanged.
            const std::uint16_t preset = first ? first->GetPresetCode() : 0;
            if (!KeepsItsPreset(preset)) {
                TMeshSphere sphere;
                piece.GetBoundingSphere(&sphere, nullptr);
                const float dx = eye->x - sphere.centre.x, dz = eye->z - sphere.centre.z;
                const float h = std::sqrt(dx * dx + dz * dz);
                // The continue skips AddMesh, so a piece within 3 units is not drawn this tick.
                if (h < kHideWithin) continue;
                if (h < kFadeWithin) {
                    // Alpha rises with distance: at h = 5 it is (5 - 3) * 0.2 = 0.4, and it
                    // reaches 1.0 at h = 8.
                    piece.SetMaterialAlpha((h - kHideWithin) * 0.2f, -1);
                    piece.SetMaterialPreset(kFadingPreset, -1);
                } else {
                    piece.SetMaterialAlpha(1.0f, -1);
                    piece.SetMaterialPreset(kSolidPreset, -1);
                }
            }
            // Pieces whose preset is kept are added at any distance, including within 3 units.
            subRoot_->AddMesh(piece);
        }
    }
    // If the eye is in the same cell as last tick, root_ keeps its cell meshes.
    if (column == eyeColumn_ && row == eyeRow_) return;
    eyeColumn_ = column;
    eyeRow_ = row;
    root_->ClearMeshes();
    for (const auto& [c, r] : nine) {
        // Neighbours past the grid's edge have no cell mesh. For example, in a 4 by 3 grid with
        // the eye at (0, 0), only four cells are added.
        if (c < 0 || c >= cellsX_ || r < 0 || r >= cellsZ_) continue;
        root_->AddMesh(cells_[r][static_cast<std::size_t>(c)]);
    }
}

void TMeshAreaManager::Detach() {
    if (root_) root_->Detach();
    if (subRoot_) subRoot_->Detach();
}
