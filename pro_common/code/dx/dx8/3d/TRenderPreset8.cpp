/*
 * Base preset: the queue and draw hooks do nothing here, and block_ holds kNoBlock whenever no
 * state block exists on the device.
 */
#include "pro_common/code/dx/dx8/3d/TRenderPreset8.h"

#include "pro_common/code/dx/dx8/3d/TD3D8.h"

void TRenderPreset8::Enqueue(const D3DXMATRIX&, const TCamera8*, std::int32_t, TMesh8*) {}
void TRenderPreset8::Flush() {}
TRenderPreset8::~TRenderPreset8() = default;
void TRenderPreset8::Apply() {}
void TRenderPreset8::Clear() {}
void TRenderPreset8::DrawAll() {}
void TRenderPreset8::RecordStates() {}

// Any earlier block is deleted first; without a device block_ stays kNoBlock. The defaults are
// recorded before RecordStates, so the preset's own states win inside the block.
void TRenderPreset8::RecordBlock() {
    ReleaseBlock();
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!device) return;
    device->BeginStateBlock();
    TD3D8::GetInstance()->ApplyDefaultStates(true);
    RecordStates();
    device->EndStateBlock(&block_);
}

void TRenderPreset8::ReleaseBlock() {
    if (block_ == kNoBlock) return;
    if (IDirect3DDevice8* device = TD3D8::GetDevice()) device->DeleteStateBlock(block_);
    block_ = kNoBlock;
}

THidePreset8::~THidePreset8() = default;
