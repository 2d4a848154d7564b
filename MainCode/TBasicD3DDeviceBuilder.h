// The game's device builder: reads the display and device settings of setting.ini, picks a
// display mode, a depth-stencil format and a multisample type among those the adapter list
// offers, and creates the device, falling back to fewer back buffers and plainer vertex
// processing when the configured device cannot be made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TD3DDeviceBuilder.h"

class TIni;
class TD3D8DisplayMode;

class TBasicD3DDeviceBuilder : public TD3DDeviceBuilder {
public:
    // Status bits and values of CreateDevice.
    static constexpr DWORD kCreated = 0;
    // A nonzero even value means a device was made with a compromise: bit 0x2 plus one reason bit,
    // and reasons can be ORed together.
    static constexpr DWORD kNoMultiSample = 0x82;
    static constexpr DWORD kFewerBackBuffers = 0x102;
    static constexpr DWORD kPlainProcessing = 0x202;
    // Each failure value is odd: bit 0x1 plus one reason bit, returned with no device.
    static constexpr DWORD kNoSettings = 0x41;
    static constexpr DWORD kNoMode = 5;
    static constexpr DWORD kNoDepthStencil = 9;
    static constexpr DWORD kNoDevice = 0x11;
    static constexpr DWORD kTooFewBackBuffers = 0x21;

    // The ini is not read here but when ReadSettings runs, at the start of CreateDevice.
    TBasicD3DDeviceBuilder(HWND window, const std::string& iniPath);
    ~TBasicD3DDeviceBuilder() override;

    DWORD CreateDevice(TD3D8* device, IDirect3DDevice8** out) override;
    void SetDefaultStates(IDirect3DDevice8* device) override;
    DWORD GetShaderUsage() override { return shaderUsage_; }
    DWORD GetBufferUsage() override { return bufferUsage_; }
    D3DPOOL GetDefaultPool() override { return defaultPool_; }
    // Fails only in windowed mode, when no display mode matches the current desktop any more.
    bool GetPresentParameters(D3DPRESENT_PARAMETERS* out) override;

    // What the settings and the choices left.
    DWORD GetBitDepth() const { return bitDepth_; }
    UINT GetWidth() const { return screenWidth_; }
    UINT GetHeight() const { return screenHeight_; }
    bool IsMultiSampleEnabled() const { return multiSample_; }
    D3DTEXTUREFILTERTYPE GetMagFilter() const { return magFilter_; }
    D3DTEXTUREFILTERTYPE GetMinFilter() const { return minFilter_; }
    UINT GetBackBufferCount() const { return backBufferCount_; }
    UINT GetBackBufferCountLower() const { return backBufferCountLower_; }
    bool IsBackBufferLockable() const { return lockableBackBuffer_; }
    DWORD GetBehaviorFlags() const { return behaviorFlags_; }
    D3DFORMAT GetDisplayFormat() const { return displayFormat_; }
    D3DFORMAT GetDepthStencilFormat() const { return depthStencilFormat_; }
    bool UsesAutoDepthStencil() const { return autoDepthStencil_; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() const { return multiSampleType_; }
    // The View percentage divided by 100.
    float GetViewFactor() const { return viewFactor_; }
    const D3DPRESENT_PARAMETERS& GetKeptParameters() const { return parameters_; }

    // Name tables of setting.ini.
    static bool IsYes(const std::string& text);
    static D3DTEXTUREFILTERTYPE FilterFromName(const std::string& name);
    static DWORD ProcessingFromName(const std::string& name);

    // Returns false only when the ini does not load. Each call appends to the candidate lists
    // again.
    bool ReadSettings();
    // Writes the display format, the bit depth in windowed mode, and the chosen caps and mode
    // indexes; the depth-stencil and multisample choices depend on it running first.
    bool ChooseAdapterAndMode();

private:
    void ReadCurrentSetting(const TIni& ini);
    void ReadBackBuffersAndBehavior(const TIni& ini);
    // Not const, because a full-screen match stores the matched format in displayFormat_.
    bool ModeMatches(const TD3D8DisplayMode& mode);
    bool ChooseDepthStencil();
    bool ChooseMultiSample();
    D3DPRESENT_PARAMETERS MakeParameters(UINT backBufferCount) const;
    void ApplyVertexProcessing();
    D3DFORMAT ChosenModeFormat() const;

    std::string iniPath_;
    TD3D8* device_ = nullptr;
    // Between 16 and 32 after ReadSettings; in windowed mode the desktop format sets it to exactly
    // 16 or 32.
    DWORD bitDepth_ = 16;
    UINT screenWidth_ = 640;
    UINT screenHeight_ = 480;
    bool multiSample_ = false;
    D3DTEXTUREFILTERTYPE magFilter_ = D3DTEXF_POINT;
    D3DTEXTUREFILTERTYPE minFilter_ = D3DTEXF_POINT;
    D3DTEXTUREFILTERTYPE mipFilter_ = D3DTEXF_NONE;
    UINT backBufferCount_ = 1;
    UINT backBufferCountLower_ = 1;
    bool lockableBackBuffer_ = false;
    // The ini may change this; the creation fallback replaces it with plain hardware or software
    // processing.
    DWORD behaviorFlags_ = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    DWORD shaderUsage_ = 0;
    DWORD bufferUsage_ = 0;
    D3DPOOL defaultPool_ = D3DPOOL_MANAGED;
    bool autoDepthStencil_ = false;
    // Unknown until a mode is chosen, and it becomes the back buffer format.
    D3DFORMAT displayFormat_ = D3DFMT_UNKNOWN;
    D3DFORMAT depthStencilFormat_ = D3DFMT_UNKNOWN;
    D3DMULTISAMPLE_TYPE multiSampleType_ = D3DMULTISAMPLE_NONE;
    // Both lists are in ini key order, which is the order of preference.
    std::vector<D3DMULTISAMPLE_TYPE> multiSampleCandidates_;
    std::vector<D3DFORMAT> depthStencilCandidates_;
    // Filled only after a device has been created; GetPresentParameters refreshes its back buffer
    // format in windowed mode.
    D3DPRESENT_PARAMETERS parameters_{};
    float viewFactor_ = 1.0f;
};
