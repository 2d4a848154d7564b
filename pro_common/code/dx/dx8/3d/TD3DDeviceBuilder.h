// How the device is made: an implementation reads its settings, chooses a capability record
// and a display mode of the adapter list, creates the device, and answers what the device
// needs of it later (default render states, buffer usage and pool, the parameters of a reset).
#pragma once

#include "platform/d3d8.h"

class TD3D8;

class TD3DDeviceBuilder {
public:
    explicit TD3DDeviceBuilder(HWND window) : window_(window) {}
    virtual ~TD3DDeviceBuilder() = 0;

    // Bit 0 of the status set means failure.
    virtual DWORD CreateDevice(TD3D8* device, IDirect3DDevice8** out) = 0;
    virtual HWND GetFocusWindow() { return window_; }
    virtual bool IsWindowed() { return windowed_; }
    virtual void SetDefaultStates(IDirect3DDevice8*) {}
    // Usage for vertex shaders; nothing creates one.
    virtual DWORD GetShaderUsage() { return 0; }
    // Usage added to every vertex and index buffer.
    virtual DWORD GetBufferUsage() { return 0; }
    virtual D3DPOOL GetDefaultPool() { return D3DPOOL_MANAGED; }
    virtual bool GetPresentParameters(D3DPRESENT_PARAMETERS* out) = 0;

    // The chosen capability record of the adapter list, and the display mode within it; -1
    // until a device is made.
    int GetCapsIndex() const { return capsIndex_; }
    int GetModeIndex() const { return modeIndex_; }

protected:
    HWND window_;
    bool windowed_ = false;
    int capsIndex_ = -1;
    int modeIndex_ = -1;
};

inline TD3DDeviceBuilder::~TD3DDeviceBuilder() = default;
