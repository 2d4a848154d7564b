/*
 * Collects one entry per mesh material during the frame walk and draws them in one pass: Flush
 * applies the stored state block and fog, sorts the entries by material key and then depth, draws
 * each through its mesh and empties the list. RecordStates sets the seven stored states on the
 * device, and does nothing while there is no device.
 */
#include "pro_common/code/dx/dx8/3d/TDrawQueue8.h"

#include <algorithm>

#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TDrawQueue8::TDrawQueue8(std::uint8_t sortMode, DWORD zEnable, DWORD zWriteEnable, DWORD alphaBlendEnable,
                         D3DCULL cullMode, DWORD fogEnable, D3DBLEND srcBlend, D3DBLEND destBlend)
    : sortMode_(sortMode),
      zEnable_(zEnable),
      zWriteEnable_(zWriteEnable),
      alphaBlendEnable_(alphaBlendEnable),
      cullMode_(cullMode),
      fogEnable_(fogEnable),
      srcBlend_(srcBlend),
      destBlend_(destBlend) {}

TDrawQueue8::~TDrawQueue8() = default;

void TDrawQueue8::Enqueue(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex, TMesh8* mesh) {
    TMeshSphere sphere;
    mesh->GetBoundingSphere(&sphere, &world);
    // The sphere has already been moved by the world matrix, so depth is the world z of the
    // centre; the matrix is stored by value, mesh and camera by address.
    queue_.push_back({mesh->GetMaterial(materialIndex)->GetSortKey(), sphere.centre.z, world, materialIndex, camera, mesh});
}

void TDrawQueue8::Flush() {
    // An empty list leaves device state and fog untouched.
    if (queue_.empty()) return;
    Apply();
    DrawAll();
    Clear();
}

void TDrawQueue8::Apply() {
    if (IDirect3DDevice8* device = TD3D8::GetDevice()) device->ApplyStateBlock(block_);
    TD3D8::GetInstance()->ApplyFog(fogEnable_ != 0);
}

void TDrawQueue8::Clear() { queue_.clear(); }

void TDrawQueue8::Sort() {
    // Equal keys fall to depth: with depths 5 and 2, sortMode 1 draws 5 first and any other mode
    // draws 2 first. std::sort is not stable, so entries equal in both key and depth have no fixed
    // order.
    const bool opaque = sortMode_ == 1;
    std::sort(queue_.begin(), queue_.end(), [opaque](const TDrawEntry8& a, const TDrawEntry8& b) {
        if (a.key != b.key) return a.key < b.key;
        return opaque ? a.depth > b.depth : a.depth < b.depth;
    });
}

void TDrawQueue8::DrawAll() {
    Sort();
    for (const TDrawEntry8& e : queue_) e.mesh->DrawRange(e.world, e.camera, e.materialIndex);
}

void TDrawQueue8::RecordStates() {
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!device) return;
    device->SetRenderState(D3DRS_ZENABLE, zEnable_);
    device->SetRenderState(D3DRS_ZWRITEENABLE, zWriteEnable_);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlendEnable_);
    device->SetRenderState(D3DRS_CULLMODE, cullMode_);
    device->SetRenderState(D3DRS_FOGENABLE, fogEnable_);
    device->SetRenderState(D3DRS_SRCBLEND, srcBlend_);
    device->SetRenderState(D3DRS_DESTBLEND, destBlend_);
}
