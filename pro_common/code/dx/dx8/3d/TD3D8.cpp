/*
 * Wraps the Direct3D 8 object and its device, with the engine-wide state around them; GetInstance
 * keeps one instance for the whole program. Init creates the Direct3D object, lists the adapters,
 * lets the builder create the device, and records a default-state block. It then notes the screen
 * size of the chosen mode, picks texture formats for four kinds, and creates the preset manager,
 * the shader manager and the sprite state blocks. CheckLostDevice releases and rebuilds the
 * device-bound pieces around a reset, and Terminate releases them before the device itself. Most
 * other methods pass calls through to the device, returning null or D3DERR_INVALIDCALL when there
 * is no device.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

#include <cstring>
#include <memory>

#include "platform/d3dx8math.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

namespace {

// What the engine's drawing code reaches directly.
IDirect3D8* g_direct3d = nullptr;
// Init and CreateDevice set this global, and the destructor and Terminate clear it; GetDevice and
// GetDirect3D read the globals rather than the instance's members.
IDirect3DDevice8* g_device = nullptr;

// Render states take DWORDs, so the fog start and end floats are passed as their raw bits, copied
// byte for byte.
DWORD FloatBits(float f) {
    DWORD bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Texture-format candidates per kind, for a 32-bit and for a 16-bit display.
constexpr D3DFORMAT kKind0On32[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,   D3DFMT_R5G6B5,
                                    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4,
                                    D3DFMT_R3G3B2,   D3DFMT_A8R3G3B2, D3DFMT_A2B10G10R10};
// These are the same candidates as for a 32-bit display, reordered with the 16-bit formats first.
// Each list is searched in order, and its first entry that the adapter supports wins.
constexpr D3DFORMAT kKind0On16[] = {D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4,
                                    D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,
                                    D3DFMT_R3G3B2,   D3DFMT_A8R3G3B2, D3DFMT_A2B10G10R10};
constexpr D3DFORMAT kKind1On32[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5,
                                    D3DFMT_A2B10G10R10};
constexpr D3DFORMAT kKind1On16[] = {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5,
                                    D3DFMT_A2B10G10R10};
constexpr D3DFORMAT kKind2On32[] = {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2,
                                    D3DFMT_A2B10G10R10};
constexpr D3DFORMAT kKind2On16[] = {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A8R8G8B8,
                                    D3DFMT_A2B10G10R10};
// Kind 3 uses one list for both display depths, and every entry in it is a 16-bit format.
constexpr D3DFORMAT kKind3[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};

}  // namespace


TD3D8* TD3D8::GetInstance() {
    // The instance is created on the first call and destroyed at program exit.
    static std::unique_ptr<TD3D8> instance(new TD3D8);
    return instance.get();
}

TD3D8::TD3D8() = default;

TD3D8::~TD3D8() {
    // The builder and the adapter list are released first. Each global is cleared only while it
    // still points at this instance's device or Direct3D object.
    builder_ = TCountedPtr<TD3DDeviceBuilder>();
    adapterList_ = TCountedPtr<TD3D8AdapterList>();
    if (device_.Get() == g_device) g_device = nullptr;
    device_ = TCountedPtr<IDirect3DDevice8>();
    if (direct3d_.Get() == g_direct3d) g_direct3d = nullptr;
    direct3d_ = TCountedPtr<IDirect3D8>();
}

IDirect3D8* TD3D8::GetDirect3D() { return g_direct3d; }
IDirect3DDevice8* TD3D8::GetDevice() { return g_device; }

bool TD3D8::Init(const TCountedPtr<TD3DDeviceBuilder>& builder, UINT sdkVersion, const std::string& deviceLogPath,
                 const std::string& initLogPath) {
    deviceLogPath_ = deviceLogPath;
    initLogPath_ = initLogPath;
    builder_ = builder;

    direct3d_ = TCountedPtr<IDirect3D8>(Direct3DCreate8(sdkVersion));
    // The global is set even when creation failed, in which case it reads null.
    g_direct3d = direct3d_.Get();
    // Without a Direct3D object there is nothing to enumerate or create.
    if (!direct3d_ || !builder_) return false;
    adapterList_ = TCountedPtr<TD3D8AdapterList>(new TD3D8AdapterList(direct3d_.Get()));
    // Writing the device log is optional, and an empty path skips it.
    if (!deviceLogPath_.empty()) adapterList_->WriteDeviceLog(deviceLogPath_);

    // Every later step uses the device, so a failed creation ends Init with initialized_ still
    // false.
    if (!CreateDevice()) return false;
    CheckCaps();
    windowed_ = builder_->IsWindowed();
    RecordDefaultStates();

    capsIndex_ = builder_->GetCapsIndex();
    modeIndex_ = builder_->GetModeIndex();
    // Both indices are range-checked, and out-of-range indices leave the screen size as it was.
    if (capsIndex_ >= 0 && static_cast<unsigned>(capsIndex_) < adapterList_->GetCapsCount()) {
        const TD3D8DeviceCaps* caps = adapterList_->GetCaps(static_cast<unsigned>(capsIndex_));
        if (modeIndex_ >= 0 && static_cast<unsigned>(modeIndex_) < caps->GetModeCount()) {
            screenWidth_ = caps->GetMode(static_cast<unsigned>(modeIndex_))->GetWidth();
            screenHeight_ = caps->GetMode(static_cast<unsigned>(modeIndex_))->GetHeight();
        }
    }
    // This must follow the capsIndex_ assignment above, because FindTextureFormat looks up the
    // chosen caps through it.
    ChooseTextureFormats();

    TRenderPresetManager8::Create();
    TShaderManager8::Create();
    TSprite8::CreateStateBlocks(this);

    // Fog starts off. SetFog only stores these values, and they reach the device through ApplyFog.
    SetFog(false, 10000.0f, 11000.0f, 0xFFFFFFFF);
    SetPresentEnabled(true);
    initialized_ = true;
    return true;
}

bool TD3D8::CreateDevice() {
    IDirect3DDevice8* device = nullptr;
    const DWORD status = builder_->CreateDevice(this, &device);
    // Bit 0 of the builder's status marks failure; a device returned along with a failure is
    // released here, not kept.
    if ((status & 1) || !device) {
        if (device) device->Release();
        return false;
    }
    device_ = TCountedPtr<IDirect3DDevice8>(device);
    g_device = device;
    return true;
}

void TD3D8::CheckCaps() {
    D3DCAPS8 caps{};
    device_->GetDeviceCaps(&caps);
    // Every drawing path of the system is its fixed-function one, whatever the device offers.
    vertexShader_ = false;
}

void TD3D8::RecordDefaultStates() {
    // While the block records, ApplyDefaultStates(true) goes straight to the builder, so the
    // builder's state calls land in the block.
    device_->BeginStateBlock();
    ApplyDefaultStates(true);
    DWORD token = kNoStateBlock;
    // A failed recording leaves kNoStateBlock, and ApplyDefaultStates then sets the states
    // directly each time.
    if (FAILED(device_->EndStateBlock(&token))) token = kNoStateBlock;
    defaultStates_ = token;
}

void TD3D8::DeleteDefaultStates() {
    // A second call finds kNoStateBlock and returns at once.
    if (defaultStates_ == kNoStateBlock) return;
    if (device_) device_->DeleteStateBlock(defaultStates_);
    defaultStates_ = kNoStateBlock;
}

void TD3D8::ApplyDefaultStates(bool direct) {
    if (!device_) return;
    // With direct false, the recorded block is replayed when one exists; otherwise, or with direct
    // true, the builder sets each state.
    if (!direct && defaultStates_ != kNoStateBlock) {
        device_->ApplyStateBlock(defaultStates_);
        return;
    }
    if (builder_) builder_->SetDefaultStates(device_.Get());
}

void TD3D8::ChooseTextureFormats() {
    D3DDISPLAYMODE mode{};
    if (FAILED(device_->GetDisplayMode(&mode))) return;
    bool wide;
    // Only 32-bit and 16-bit display formats lead to a choice; any other display format leaves the
    // texture formats as they were.
    switch (mode.Format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: wide = true; break;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: wide = false; break;
        default: return;
    }
    textureFormats_[0] = wide ? FindTextureFormat(kKind0On32, std::size(kKind0On32), mode.Format)
                              : FindTextureFormat(kKind0On16, std::size(kKind0On16), mode.Format);
    textureFormats_[1] = wide ? FindTextureFormat(kKind1On32, std::size(kKind1On32), mode.Format)
                              : FindTextureFormat(kKind1On16, std::size(kKind1On16), mode.Format);
    textureFormats_[2] = wide ? FindTextureFormat(kKind2On32, std::size(kKind2On32), mode.Format)
                              : FindTextureFormat(kKind2On16, std::size(kKind2On16), mode.Format);
    textureFormats_[3] = FindTextureFormat(kKind3, std::size(kKind3), mode.Format);
}

D3DFORMAT TD3D8::FindTextureFormat(const D3DFORMAT* candidates, int count, D3DFORMAT display) const {
    if (capsIndex_ < 0 || static_cast<unsigned>(capsIndex_) >= adapterList_->GetCapsCount()) return D3DFMT_UNKNOWN;
    const std::vector<D3DFORMAT>* list = adapterList_->GetCaps(static_cast<unsigned>(capsIndex_))->GetTextureFormats(display);
    if (!list) return D3DFMT_UNKNOWN;
    // The candidate order decides, not the adapter's list order. For example, candidates A8R8G8B8,
    // A4R4G4B4 against an adapter list of A4R4G4B4, A8R8G8B8 give A8R8G8B8.
    for (int i = 0; i < count; ++i)
        for (D3DFORMAT f : *list)
            if (f == candidates[i]) return f;
    return D3DFMT_UNKNOWN;
}

D3DFORMAT TD3D8::GetTextureFormat(int kind) const {
    // Kinds run from 0 to 3. Any other kind, or a kind whose search found nothing, gives
    // D3DFMT_UNKNOWN.
    return kind >= 0 && kind < 4 ? textureFormats_[kind] : D3DFMT_UNKNOWN;
}

bool TD3D8::CheckLostDevice() {
    if (!device_) return false;
    const HRESULT level = device_->TestCooperativeLevel();
    // True only when the device can draw now.
    if (level == D3D_OK) return true;
    // Any other result, such as a device still lost, returns false and leaves the retry to a later
    // call.
    if (level != D3DERR_DEVICENOTRESET) return false;

    // The releases run again after a failed reset: each must tolerate it.
    TSprite8::ReleaseStateBlocks();
    TShaderManager8::ReleaseAll();
    TRenderPresetManager8::OnDeviceLost();
    DeleteDefaultStates();
    D3DPRESENT_PARAMETERS parameters{};
    // The present parameters come from the builder, and without them no reset is tried.
    if (!builder_ || !builder_->GetPresentParameters(&parameters)) return false;
    if (FAILED(device_->Reset(&parameters))) return false;
    // These steps rebuild what was released above, in reverse order.
    RecordDefaultStates();
    TRenderPresetManager8::OnDeviceReset();
    TShaderManager8::CreateAll();
    TSprite8::CreateStateBlocks(this);
    // The frame of the reset is skipped as well.
    return false;
}

HRESULT TD3D8::Clear(D3DCOLOR color, DWORD flags, float z, DWORD stencil, DWORD rectCount, const D3DRECT* rects) {
    if (!device_) return D3DERR_INVALIDCALL;
    // The arguments are reordered for the device's Clear, which takes the rectangles first.
    return device_->Clear(rectCount, rects, flags, color, z, stencil);
}

HRESULT TD3D8::BeginScene() { return device_ ? device_->BeginScene() : D3DERR_INVALIDCALL; }
HRESULT TD3D8::EndScene() { return device_ ? device_->EndScene() : D3DERR_INVALIDCALL; }

void TD3D8::Present() {
    // With presenting switched off, Present does nothing.
    if (presentEnabled_ && device_) device_->Present(nullptr, nullptr, nullptr, nullptr);
}

void TD3D8::SetFog(bool enable, float start, float end, D3DCOLOR color) {
    fogEnable_ = enable;
    fogStart_ = start;
    fogEnd_ = end;
    fogColor_ = color;
}

void TD3D8::GetFog(bool* enable, float* start, float* end, D3DCOLOR* color) const {
    if (enable) *enable = fogEnable_;
    if (start) *start = fogStart_;
    if (end) *end = fogEnd_;
    if (color) *color = fogColor_;
}

void TD3D8::ApplyFog(bool on) {
    if (!device_) return;
    // Fog is on only when SetFog enabled it and the caller asks for it. The other states are
    // written either way: linear per-vertex fog, no table fog, no range fog.
    const bool fog = fogEnable_ && on;
    device_->SetRenderState(D3DRS_FOGCOLOR, fogColor_);
    device_->SetRenderState(D3DRS_FOGENABLE, fog ? TRUE : FALSE);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device_->SetRenderState(D3DRS_RANGEFOGENABLE, FALSE);
    device_->SetRenderState(D3DRS_FOGSTART, FloatBits(fogStart_));
    device_->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd_));
}

HRESULT TD3D8::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil) {
    return device_ ? device_->SetRenderTarget(target, depthStencil) : D3DERR_INVALIDCALL;
}

D3DPOOL TD3D8::PoolFor(D3DPOOL pool) const {
    // Only kDefaultPool is replaced, by the builder's pool, and only when a builder exists; any
    // other pool passes through unchanged.
    return pool == kDefaultPool && builder_ ? builder_->GetDefaultPool() : pool;
}

// The builder's usage bits are added to the caller's usage for every vertex and index buffer
// created here.
DWORD TD3D8::UsageFor(DWORD usage) const { return usage | (builder_ ? builder_->GetBufferUsage() : 0); }

IDirect3DVertexBuffer8* TD3D8::CreateVertexBuffer(UINT vertexCount, DWORD fvf, D3DPOOL pool, DWORD usage) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    // The size is the vertex count times the FVF's vertex size; for example, 100 vertices of 32
    // bytes take 3200 bytes.
    if (!device_ || FAILED(device_->CreateVertexBuffer(vertexCount * D3DXGetFVFVertexSize(fvf), UsageFor(usage), fvf,
                                                       PoolFor(pool), &buffer)))
        return nullptr;
    return buffer;
}

IDirect3DIndexBuffer8* TD3D8::CreateIndexBuffer(UINT triangleCount, D3DFORMAT format, D3DPOOL pool, DWORD usage) {
    IDirect3DIndexBuffer8* buffer = nullptr;
    // Each triangle takes three indices of 2 or 4 bytes; for example, 100 triangles with 16-bit
    // indices take 600 bytes.
    const UINT size = triangleCount * 3 * (format == D3DFMT_INDEX16 ? 2 : 4);
    if (!device_ || FAILED(device_->CreateIndexBuffer(size, UsageFor(usage), format, PoolFor(pool), &buffer)))
        return nullptr;
    return buffer;
}

IDirect3DTexture8* TD3D8::CreateTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage) {
    IDirect3DTexture8* texture = nullptr;
    // A level count of 0 asks for a full mip chain. Textures get neither the builder's pool nor
    // its usage bits.
    if (!device_ || FAILED(device_->CreateTexture(width, height, 0, usage, format, pool, &texture))) return nullptr;
    return texture;
}

IDirect3DSurface8* TD3D8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format) {
    IDirect3DSurface8* surface = nullptr;
    if (!device_ || FAILED(device_->CreateImageSurface(width, height, format, &surface))) return nullptr;
    return surface;
}

IDirect3DSurface8* TD3D8::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, bool lockable) {
    IDirect3DSurface8* surface = nullptr;
    if (!device_ ||
        FAILED(device_->CreateRenderTarget(width, height, format, multiSample, lockable ? TRUE : FALSE, &surface)))
        return nullptr;
    return surface;
}

IDirect3DSurface8* TD3D8::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE multiSample) {
    IDirect3DSurface8* surface = nullptr;
    if (!device_ || FAILED(device_->CreateDepthStencilSurface(width, height, format, multiSample, &surface)))
        return nullptr;
    return surface;
}

namespace {

// Copies the whole contents of one locked buffer into another of the same size.
template <class Buffer>
bool CopyContents(Buffer* source, Buffer* target, UINT size) {
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    // Lock(0, 0) locks the whole buffer, and the source is unlocked again if the target's lock
    // fails.
    if (FAILED(source->Lock(0, 0, &from, D3DLOCK_READONLY))) return false;
    if (FAILED(target->Lock(0, 0, &to, 0))) {
        source->Unlock();
        return false;
    }
    if (size) std::memcpy(to, from, size);
    target->Unlock();
    source->Unlock();
    return true;
}

}  // namespace

IDirect3DVertexBuffer8* TD3D8::CloneVertexBuffer(IDirect3DVertexBuffer8* source) {
    D3DVERTEXBUFFER_DESC desc{};
    if (!device_ || !source || FAILED(source->GetDesc(&desc))) return nullptr;
    IDirect3DVertexBuffer8* clone = nullptr;
    // The clone takes the source's size, usage, format and pool as they are, without the builder's
    // adjustments.
    if (FAILED(device_->CreateVertexBuffer(desc.Size, desc.Usage, desc.FVF, desc.Pool, &clone))) return nullptr;
    // A clone whose copy failed is released rather than returned unfilled.
    if (!CopyContents(source, clone, desc.Size)) {
        clone->Release();
        return nullptr;
    }
    return clone;
}

IDirect3DIndexBuffer8* TD3D8::CloneIndexBuffer(IDirect3DIndexBuffer8* source) {
    D3DINDEXBUFFER_DESC desc{};
    if (!device_ || !source || FAILED(source->GetDesc(&desc))) return nullptr;
    IDirect3DIndexBuffer8* clone = nullptr;
    if (FAILED(device_->CreateIndexBuffer(desc.Size, desc.Usage, desc.Format, desc.Pool, &clone))) return nullptr;
    if (!CopyContents(source, clone, desc.Size)) {
        clone->Release();
        return nullptr;
    }
    return clone;
}

IDirect3DSurface8* TD3D8::GetRenderTarget() {
    IDirect3DSurface8* surface = nullptr;
    // The surface comes back with a reference added, which the caller must release.
    if (!device_ || FAILED(device_->GetRenderTarget(&surface))) return nullptr;
    return surface;
}

IDirect3DSurface8* TD3D8::GetDepthStencilSurface() {
    IDirect3DSurface8* surface = nullptr;
    if (!device_ || FAILED(device_->GetDepthStencilSurface(&surface))) return nullptr;
    return surface;
}

void TD3D8::Terminate() {
    // initialized_ is cleared first. Then everything built on the device goes before the device,
    // and the device before the Direct3D object.
    initialized_ = false;
    TSprite8::ReleaseStateBlocks();
    TTexture8::Purge(1);
    TShaderManager8::Destroy();
    TRenderPresetManager8::Destroy();
    DeleteDefaultStates();
    adapterList_.Destroy();
    device_.Destroy();
    // Here the globals are cleared unconditionally, unlike in the destructor.
    g_device = nullptr;
    direct3d_.Destroy();
    g_direct3d = nullptr;
}
