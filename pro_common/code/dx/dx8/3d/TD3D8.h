// The one drawing device and what hangs on it. Init makes the Direct3D object, enumerates
// the adapters (and writes the device log), lets a builder create the device, records the
// builder's default states, chooses the texture formats and starts the parts whose device
// objects must be rebuilt after a reset. Every draw handler asks CheckLostDevice first and
// skips its frame when it says no; the check also resets a lost device when it can.
#pragma once

#include <string>

#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TD3D8AdapterList.h"
#include "pro_common/code/dx/dx8/3d/TD3DDeviceBuilder.h"

class TD3D8 {
public:
    static constexpr DWORD kNoStateBlock = 0xFFFFFFFF;
    // A pool argument that stands for the builder's default pool.
    static constexpr D3DPOOL kDefaultPool = static_cast<D3DPOOL>(0x7FFFFFFF);

    // The process-wide object, made on the first call and deleted at exit.
    static TD3D8* GetInstance();

    TD3D8();
    virtual ~TD3D8();
    TD3D8(const TD3D8&) = delete;
    TD3D8& operator=(const TD3D8&) = delete;

    // False when the builder could not create the device (or no Direct3D object exists); the
    // Direct3D object, the adapter list and the device log are there all the same.
    bool Init(const TCountedPtr<TD3DDeviceBuilder>& builder, UINT sdkVersion, const std::string& deviceLogPath,
              const std::string& initLogPath);
    // Releases the device and everything that depends on it.
    void Terminate();
    bool IsInitialized() const { return initialized_; }

    // Per frame.
    bool CheckLostDevice();
    HRESULT Clear(D3DCOLOR color, DWORD flags, float z, DWORD stencil, DWORD rectCount, const D3DRECT* rects);
    HRESULT BeginScene();
    HRESULT EndScene();
    void Present();
    void SetPresentEnabled(bool enabled) { presentEnabled_ = enabled; }
    bool IsPresentEnabled() const { return presentEnabled_; }

    // States and fog.
    void ApplyDefaultStates(bool direct);
    void SetFog(bool enable, float start, float end, D3DCOLOR color);
    void GetFog(bool* enable, float* start, float* end, D3DCOLOR* color) const;
    void ApplyFog(bool on);
    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil);

    // Resources: null whenever the device refuses (or there is none).
    IDirect3DVertexBuffer8* CreateVertexBuffer(UINT vertexCount, DWORD fvf, D3DPOOL pool, DWORD usage);
    IDirect3DIndexBuffer8* CreateIndexBuffer(UINT triangleCount, D3DFORMAT format, D3DPOOL pool, DWORD usage);
    IDirect3DTexture8* CreateTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage);
    IDirect3DSurface8* CreateImageSurface(UINT width, UINT height, D3DFORMAT format);
    IDirect3DSurface8* CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          bool lockable);
    IDirect3DSurface8* CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                 D3DMULTISAMPLE_TYPE multiSample);
    IDirect3DVertexBuffer8* CloneVertexBuffer(IDirect3DVertexBuffer8* source);
    IDirect3DIndexBuffer8* CloneIndexBuffer(IDirect3DIndexBuffer8* source);
    // The device's current surfaces; the caller releases them.
    IDirect3DSurface8* GetRenderTarget();
    IDirect3DSurface8* GetDepthStencilSurface();

    // Queries.
    static IDirect3D8* GetDirect3D();
    static IDirect3DDevice8* GetDevice();
    TD3D8AdapterList* GetAdapterList() const { return adapterList_.Get(); }
    TD3DDeviceBuilder* GetBuilder() const { return builder_.Get(); }
    UINT GetScreenWidth() const { return screenWidth_; }
    UINT GetScreenHeight() const { return screenHeight_; }
    bool IsWindowed() const { return windowed_; }
    bool UsesVertexShader() const { return vertexShader_; }
    D3DFORMAT GetTextureFormat(int kind) const;
    int GetCapsIndex() const { return capsIndex_; }
    int GetModeIndex() const { return modeIndex_; }
    DWORD GetDefaultStateBlock() const { return defaultStates_; }
    const std::string& GetDeviceLogPath() const { return deviceLogPath_; }

private:
    bool CreateDevice();
    void CheckCaps();
    void RecordDefaultStates();
    void DeleteDefaultStates();
    void ChooseTextureFormats();
    D3DFORMAT FindTextureFormat(const D3DFORMAT* candidates, int count, D3DFORMAT display) const;
    D3DPOOL PoolFor(D3DPOOL pool) const;
    DWORD UsageFor(DWORD usage) const;

    TCountedPtr<IDirect3D8> direct3d_;
    TCountedPtr<IDirect3DDevice8> device_;
    TCountedPtr<TD3D8AdapterList> adapterList_;
    TCountedPtr<TD3DDeviceBuilder> builder_;
    bool windowed_ = false;
    bool initialized_ = false;
    bool vertexShader_ = true;
    int capsIndex_ = -1;
    int modeIndex_ = -1;
    DWORD defaultStates_ = kNoStateBlock;
    D3DFORMAT textureFormats_[4] = {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN};
    UINT screenWidth_ = 0;
    UINT screenHeight_ = 0;
    bool fogEnable_ = false;
    D3DCOLOR fogColor_ = 0;
    float fogStart_ = 0.0f;
    float fogEnd_ = 0.0f;
    std::string deviceLogPath_;
    std::string initLogPath_;
    bool presentEnabled_ = false;
};
