// Shows only the scenery around the viewer: the map's area mesh cut into a grid of cell
// meshes over x and z, and the placed mesh pieces filed by the cell they stand in. Every tick
// the nine cells around the eye and their pieces go into the scene graph; pieces near the eye
// fade out or are left out, so they never stand between the camera and the player.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

class TMeshAreaManager {
public:
    TMeshAreaManager();
    ~TMeshAreaManager();
    TMeshAreaManager(const TMeshAreaManager&) = delete;
    TMeshAreaManager& operator=(const TMeshAreaManager&) = delete;

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

    // Loads the area mesh and cuts it into cells; the frames name + "Root" (cells) and
    // name + "SubRoot" (pieces) go under the parent. A mesh that cannot be read throws.
    void Init(const std::string& meshName, float cellWidth, float cellDepth, TFrame8* parent, const std::string& name);
    // Files a copy of a placed piece in the cell under its bounding-sphere centre; a piece
    // outside the grid is dropped.
    void AddPiece(const TMesh8& piece);
    // The per-tick step: animations, the pieces of the nine cells around the eye (faded by
    // their distance), and the nine cells themselves when the eye changed cell.
    void Update(const D3DXVECTOR3* eye, const D3DXVECTOR3* target);
    void Detach();

    TFrame8* GetRoot() const { return root_.Get(); }
    TFrame8* GetSubRoot() const { return subRoot_.Get(); }
    int GetCellsX() const { return cellsX_; }
    int GetCellsZ() const { return cellsZ_; }
    std::pair<int, int> GetEyeCell() const { return {eyeColumn_, eyeRow_}; }
    const TMeshRange& GetXRange() const { return xRange_; }
    const TMeshRange& GetZRange() const { return zRange_; }
    const std::map<std::pair<int, int>, std::vector<TMesh8>>& GetPieces() const { return pieces_; }

private:
    // The cell of a point; false when it lies so far out that no cell could be near.
    bool CellOf(const D3DXVECTOR3& p, int* column, int* row) const;

    std::string name_;
    TCountedPtr<TFrame8> root_;
    TCountedPtr<TFrame8> subRoot_;
    float cellWidth_ = 0;
    float cellDepth_ = 0;
    TMeshRange xRange_{0, 0};
    TMeshRange zRange_{0, 0};
    std::int32_t cellsX_ = 0;
    std::int32_t cellsZ_ = 0;
    int eyeColumn_ = -1;
    int eyeRow_ = -1;
    TMeshCellRows cells_;
    std::map<std::pair<int, int>, std::vector<TMesh8>> pieces_;
};
