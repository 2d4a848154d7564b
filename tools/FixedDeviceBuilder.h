// A device builder for tools, tests and benchmarks: a windowed device of a fixed back-buffer
// size on a given window (or none, for the recording device), with plain default states:
// no lighting, depth test less-or-equal, and stage 0 showing the bound texture or, where none
// is bound, the vertex colour.
#pragma once

#include "pro_common/code/dx/dx8/3d/TD3D8.h"

namespace kvtools {

class FixedDeviceBuilder : public TD3DDeviceBuilder {
public:
    FixedDeviceBuilder(HWND window, UINT width, UINT height)
        : TD3DDeviceBuilder(window), width_(width), height_(height) {
        windowed_ = true;
    }
    DWORD CreateDevice(TD3D8*, IDirect3DDevice8** out) override {
        capsIndex_ = 1;
        modeIndex_ = 0;
        GetPresentParameters(&parameters_);
        return FAILED(TD3D8::GetDirect3D()->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                         &parameters_, out))
                   ? 1
                   : 0;
    }
    void SetDefaultStates(IDirect3DDevice8* d) override {
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // Texel by texel, as a setting.ini with point filters asks.
        d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    }
    bool GetPresentParameters(D3DPRESENT_PARAMETERS* out) override {
        *out = D3DPRESENT_PARAMETERS{};
        out->BackBufferWidth = width_;
        out->BackBufferHeight = height_;
        out->BackBufferFormat = D3DFMT_X8R8G8B8;
        out->BackBufferCount = 1;
        out->SwapEffect = D3DSWAPEFFECT_DISCARD;
        out->hDeviceWindow = window_;
        out->Windowed = TRUE;
        out->EnableAutoDepthStencil = TRUE;
        out->AutoDepthStencilFormat = D3DFMT_D16;
        return true;
    }

private:
    UINT width_;
    UINT height_;
    D3DPRESENT_PARAMETERS parameters_{};
};

}  // namespace kvtools
