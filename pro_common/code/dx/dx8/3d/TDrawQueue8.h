// The render preset that draws: its seven device states, its sort rule and the entries of the
// current frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/dx/dx8/3d/TRenderPreset8.h"

// One material of one mesh to draw. Mesh and camera are referred to by address: both stay
// where they are from the frame walk to the end of the flush.
struct TDrawEntry8 {
    std::uint16_t key;  // the material's sort key, compared unsigned
    float depth;        // world z of the mesh's bounding centre
    D3DXMATRIX world;
    std::int32_t materialIndex;
    const TCamera8* camera;
    TMesh8* mesh;
};

class TDrawQueue8 : public TRenderPreset8 {
public:
    // sortMode 1: the opaque sort (depth descending); 0: the blended sort (depth ascending).
    TDrawQueue8(std::uint8_t sortMode, DWORD zEnable, DWORD zWriteEnable, DWORD alphaBlendEnable, D3DCULL cullMode,
                DWORD fogEnable, D3DBLEND srcBlend, D3DBLEND destBlend);
    ~TDrawQueue8() override;

    void Enqueue(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex, TMesh8* mesh) override;
    void Flush() override;
    void Apply() override;
    void Clear() override;
    void DrawAll() override;
    void RecordStates() override;

    const std::vector<TDrawEntry8>& GetQueue() const { return queue_; }
    // Puts the entries in drawing order (as DrawAll does before it draws).
    void Sort();

private:
    std::uint8_t sortMode_;
    DWORD zEnable_;
    DWORD zWriteEnable_;
    DWORD alphaBlendEnable_;
    D3DCULL cullMode_;
    DWORD fogEnable_;
    D3DBLEND srcBlend_;
    D3DBLEND destBlend_;
    std::vector<TDrawEntry8> queue_;
};
