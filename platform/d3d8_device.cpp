/*
 * Implements the backend-neutral half of a Direct3D 8 object and device. Surfaces and texture
 * levels keep a CPU copy of their pixels. Calls named ReadBack, BeforeWrite and the version
 * counters keep that copy in step with what the device has drawn. State setters either append a
 * BlockOp to the state block being recorded or write the live DeviceState. Reads go through
 * State() and writes through Change(). Draws are range-checked against the bound buffers before
 * they reach Draw. Resources register with their device when built, and DropAttachments cuts them
 * loose when the device dies. Direct3DBase answers every adapter query from AdapterInfo tables,
 * which StandardAdapter fills.
 */
#include "platform/internal/d3d8_device.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/internal/d3d8_formats.h"

namespace platform::d3d {

namespace {

// Widens the float's raw 32-bit pattern so that Note can log it among its uint64 arguments; for
// example, 1.0f is logged as 0x3F800000.
std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
// Logs a pointer as an integer in Note's argument list.
std::uint64_t Ptr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
// Float-valued render states store the float's bit pattern in a DWORD, not a converted integer.
DWORD FloatState(float f) { return std::bit_cast<DWORD>(f); }

// Treats every IDirect3DSurface8 handed to the device as this module's Surface; a null pointer
// stays null.
Surface* AsSurface(IDirect3DSurface8* s) { return static_cast<Surface*>(s); }

// Zero matrix with ones on the diagonal, used to reset every transform slot.
D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

}  // namespace

// ---- Resources ----

ResourceCore::ResourceCore(DeviceBase* d) : device(d) {
    // Registers with the device so that DropAttachments can detach this resource if the device
    // goes first; a null device skips registration.
    if (device) device->Attach(this);
}

ResourceCore::~ResourceCore() {
    // Once DropAttachments has nulled device, the destructor no longer touches the device.
    if (device) device->Detach(this);
}

Surface::Surface(DeviceBase* d, const D3DSURFACE_DESC& sd, Texture* o, UINT l)
    : ResourceCore(d), desc(sd), owner(o), level(l) {
    // Depth surfaces get no CPU copy: a bpp of 0 gives pitch 0 and empty bits, so LockRect and
    // CopyRects refuse them. For example, a 256x128 surface at 4 bytes per pixel gets a pitch of
    // 1024 and 131072 bytes.
    UINT bpp = IsDepth() ? 0 : BytesPerPixel(desc.Format);
    pitch = desc.Width * bpp;
    bits.assign(static_cast<std::size_t>(pitch) * desc.Height, 0);
    // Size reports the CPU copy's byte count, so it is 0 for depth surfaces.
    desc.Size = static_cast<UINT>(bits.size());
}

HRESULT Surface::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

// A texture level shares its owner's count, so holding one level keeps the whole texture alive.
// The level itself is destroyed only with the texture's levels vector.
ULONG Surface::AddRef() { return owner ? owner->AddRef() : ++refs_; }

// A standalone surface deletes itself when its count reaches zero. A level forwards to its texture
// and never deletes itself.
ULONG Surface::Release() {
    if (owner) return owner->Release();
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice8** out) {
    if (!out || !device) return D3DERR_INVALIDCALL;
    // The caller gets an added reference on the device and must release it.
    device->AddRef();
    *out = device;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = desc;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
    // Only one lock is allowed at a time. Surfaces without bits, such as depth surfaces, cannot be
    // locked.
    if (!out || bits.empty() || locked) return D3DERR_INVALIDCALL;
    UINT bpp = BytesPerPixel(desc.Format);
    std::size_t offset = 0;
    if (rect) {
        // The rectangle must be non-empty and lie inside the surface, with right and bottom
        // exclusive. On a 64x64 surface, {0,0,64,64} passes and {0,0,65,64} fails.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(desc.Width) ||
            rect->bottom > static_cast<LONG>(desc.Height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // pBits points at the rectangle's first pixel while Pitch stays the full row length. With
        // top 2, left 3, pitch 256 and bpp 4, the offset is 2*256+3*4 = 524.
        offset = static_cast<std::size_t>(rect->top) * pitch + static_cast<std::size_t>(rect->left) * bpp;
    }
    // Pulls rendered pixels back into bits first, so the caller sees what was drawn rather than a
    // stale CPU copy.
    if (drawnSinceRead && device) device->ReadBack(*this);
    // Only writable locks notify the device before the CPU copy can change; read-only locks skip
    // this.
    if (!(flags & D3DLOCK_READONLY) && device) device->BeforeWrite(*this);
    locked = true;
    lockedForWrite = !(flags & D3DLOCK_READONLY);
    out->Pitch = static_cast<int>(pitch);
    out->pBits = bits.data() + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (!locked) return D3DERR_INVALIDCALL;
    // A write bumps the version of both the level and its owning texture, so anything comparing
    // either version sees that the CPU data changed. Read-only unlocks leave both versions alone.
    if (lockedForWrite) {
        ++version;
        if (owner) ++owner->version;
    }
    locked = lockedForWrite = false;
    return D3D_OK;
}

Texture::Texture(DeviceBase* d, UINT width, UINT height, UINT levelCount, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : ResourceCore(d) {
    // Counts the full mip chain down to 1x1, halving each side and clamping at 1. For 256x64 the
    // sides go 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1, so full is 9.
    UINT full = 1;
    for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++full;
    // A levelCount of 0, or one larger than the chain, means the full chain.
    UINT n = levelCount == 0 || levelCount > full ? full : levelCount;
    for (UINT i = 0; i < n; ++i) {
        D3DSURFACE_DESC sd{};
        sd.Format = format;
        sd.Type = D3DRTYPE_SURFACE;
        sd.Usage = usage;
        sd.Pool = pool;
        // Level i is the base size shifted right by i, clamped at 1; for a 256x64 texture, level 7
        // is 2x1.
        sd.Width = std::max(1u, width >> i);
        sd.Height = std::max(1u, height >> i);
        // Each level is owned here and points back to this texture through owner. That link is how
        // the level's AddRef, Release and UnlockRect reach the texture.
        levels.push_back(std::make_unique<Surface>(d, sd, this, i));
    }
}

Texture::~Texture() = default;

HRESULT Texture::GetDevice(IDirect3DDevice8** out) {
    if (!out || !device) return D3DERR_INVALIDCALL;
    device->AddRef();
    *out = device;
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* out) {
    // An out-of-range level fails before the level's own null check on out runs.
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[level]->GetDesc(out);
}

// Adds a reference to the texture, not to the level, matching the level's forwarding Release.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** out) {
    if (!out || level >= levels.size()) return D3DERR_INVALIDCALL;
    AddRef();
    *out = levels[level].get();
    return D3D_OK;
}

// Lock and unlock simply forward to the chosen level, which enforces the single-lock rule and
// bumps both versions.
HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[level]->LockRect(out, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[level]->UnlockRect();
}

// Returns the largest of the first count indices. Any format other than INDEX32 is read as 16-bit,
// and a count of 0 gives 0.
UINT MaxIndex(const void* indices, D3DFORMAT format, UINT count) {
    UINT m = 0;
    if (format == D3DFMT_INDEX32) {
        const auto* p = static_cast<const std::uint32_t*>(indices);
        for (UINT i = 0; i < count; ++i) m = std::max(m, p[i]);
    } else {
        const auto* p = static_cast<const std::uint16_t*>(indices);
        for (UINT i = 0; i < count; ++i) m = std::max<UINT>(m, p[i]);
    }
    return m;
}

// ---- States ----

int TransformSlot(D3DTRANSFORMSTATETYPE state) {
    // Maps transform states onto slots 0 to 10: view is 0, projection is 1, TEXTURE0..7 are 2..9
    // and world is 10. Anything else gives -1, which the setters and getters reject; for example,
    // D3DTS_TEXTURE3 maps to 5.
    if (state == D3DTS_VIEW) return 0;
    if (state == D3DTS_PROJECTION) return 1;
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) return 2 + static_cast<int>(state - D3DTS_TEXTURE0);
    if (state == D3DTS_WORLD) return 10;
    return -1;
}

// Resets a state to the device defaults. Every render state first becomes 0, and then only the
// listed ones get non-zero defaults. Stage 0 modulates colour and selects alpha while the later
// stages start disabled. Each stage samples its own texcoord set with wrap addressing and point
// filtering.
void SetInitialState(DeviceState& s, UINT width, UINT height, bool depthBuffer) {
    s.renderStates.fill(0);
    auto rs = [&](D3DRENDERSTATETYPE t, DWORD v) { s.renderStates[t] = v; };
    // Depth testing defaults to on only when the swap chain has an automatic depth buffer.
    rs(D3DRS_ZENABLE, depthBuffer ? D3DZB_TRUE : D3DZB_FALSE);
    rs(D3DRS_FILLMODE, D3DFILL_SOLID);
    rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    rs(D3DRS_ZWRITEENABLE, TRUE);
    rs(D3DRS_LASTPIXEL, TRUE);
    rs(D3DRS_SRCBLEND, D3DBLEND_ONE);
    rs(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    rs(D3DRS_CULLMODE, D3DCULL_CCW);
    rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    rs(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    // These states hold 1.0f's bit pattern, not the integer 1.
    rs(D3DRS_FOGEND, FloatState(1.0f));
    rs(D3DRS_FOGDENSITY, FloatState(1.0f));
    rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    rs(D3DRS_STENCILMASK, 0xFFFFFFFF);
    rs(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    rs(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    rs(D3DRS_CLIPPING, TRUE);
    rs(D3DRS_LIGHTING, TRUE);
    rs(D3DRS_COLORVERTEX, TRUE);
    rs(D3DRS_LOCALVIEWER, TRUE);
    rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    rs(D3DRS_POINTSIZE, FloatState(1.0f));
    rs(D3DRS_POINTSIZE_MIN, FloatState(1.0f));
    rs(D3DRS_POINTSIZE_MAX, FloatState(64.0f));
    rs(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    rs(D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF);
    rs(D3DRS_COLORWRITEENABLE, 0xF);
    rs(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    for (DWORD i = 0; i < kTextureStageCount; ++i) {
        auto& t = s.stageStates[i];
        t.fill(0);
        t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        t[D3DTSS_COLORARG0] = t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        // By default, stage i reads texture coordinate set i.
        t[D3DTSS_TEXCOORDINDEX] = i;
        t[D3DTSS_ADDRESSU] = t[D3DTSS_ADDRESSV] = t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        t[D3DTSS_MAGFILTER] = t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        t[D3DTSS_MAXANISOTROPY] = 1;
        // Unbinds each stage's texture along with its states.
        s.textures[i].Reset();
    }
    // Every transform slot, world and view included, starts as identity.
    s.transforms.fill(Identity());
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    s.viewport = {0, 0, width, height, 0.0f, 1.0f};
    s.material = {};
    s.fvf = 0;
    // Stream, stride, indices and base vertex are all cleared, so a draw right after a reset fails
    // until buffers are bound again.
    s.stream.Reset();
    s.streamStride = 0;
    s.indices.Reset();
    s.baseVertex = 0;
}

// One recorded setter call. kind selects which fields matter: a holds the state index, stage or
// transform type, b holds the stage-state type, and value holds the scalar, stride or base vertex.
// The matrix, viewport, material and Ref fields carry the rest. ApplyOp and CaptureOp read and
// write only the fields for that kind.
struct DeviceBase::BlockOp {
    enum Kind { RenderState, StageState, Transform, Viewport, Material, Texture, Shader, Stream, Indices };
    BlockOp(Kind k, DWORD a_ = 0, DWORD b_ = 0, DWORD v = 0) : kind(k), a(a_), b(b_), value(v) {}
    Kind kind;
    DWORD a, b, value;
    D3DMATRIX matrix{};
    D3DVIEWPORT8 viewport{};
    D3DMATERIAL8 material{};
    // The Refs keep recorded textures and buffers held for as long as the block exists.
    Ref<IDirect3DBaseTexture8> texture;
    Ref<IDirect3DVertexBuffer8> vertices;
    Ref<IDirect3DIndexBuffer8> indices;
};

// ---- Device ----

DeviceBase::DeviceBase(IDirect3D8* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
                       const D3DPRESENT_PARAMETERS& parameters)
    : direct3d_(direct3d), creation_(creation), parameters_(parameters) {}

// Drops every Ref the device holds, namely state blocks, bound state and targets, before
// DropAttachments runs. Resources freed by those drops can still detach normally, and only
// resources still held elsewhere get their device pointer cleared.
DeviceBase::~DeviceBase() {
    blocks_.clear();
    recordingBlock_.reset();
    Change() = DeviceState{};
    renderTarget_.Reset();
    depthStencil_.Reset();
    backBuffer_.Reset();
    autoDepth_.Reset();
    DropAttachments();
}

// Each resource still attached loses its gpu object and its device pointer. Afterwards its
// GetDevice returns D3DERR_INVALIDCALL and its destructor skips Detach.
void DeviceBase::DropAttachments() {
    for (ResourceCore* r : resources_) {
        r->gpu.reset();
        r->device = nullptr;
    }
    resources_.clear();
}

// Rebuilds the back buffer and the optional auto depth surface from the present parameters. It
// binds both as the current targets and resets all state to defaults, bracketed by TargetsChanging
// and TargetsChanged.
void DeviceBase::BuildSwapChain(const D3DPRESENT_PARAMETERS& p) {
    TargetsChanging();
    D3DSURFACE_DESC d{};
    d.Format = p.BackBufferFormat;
    d.Type = D3DRTYPE_SURFACE;
    d.Usage = D3DUSAGE_RENDERTARGET;
    d.Pool = D3DPOOL_DEFAULT;
    d.MultiSampleType = p.MultiSampleType;
    d.Width = p.BackBufferWidth;
    d.Height = p.BackBufferHeight;
    backBuffer_ = Ref<Surface>(new Surface(this, d), false);
    autoDepth_.Reset();
    if (p.EnableAutoDepthStencil) {
        // The depth surface keeps the back buffer's size and multisample type; only format and
        // usage change.
        d.Format = p.AutoDepthStencilFormat;
        d.Usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth_ = Ref<Surface>(new Surface(this, d), false);
    }
    renderTarget_ = backBuffer_;
    depthStencil_ = autoDepth_;
    // A Reset therefore also discards every state set before it.
    SetInitialState(Change(), p.BackBufferWidth, p.BackBufferHeight, p.EnableAutoDepthStencil != 0);
    inScene_ = false;
    TargetsChanged();
}

// The base Note discards its arguments; most entry points report their name and arguments through
// it.
void DeviceBase::Note(const char*, std::initializer_list<std::uint64_t>) {}

void DeviceBase::ReadBack(Surface& surface) {
    // Copies GPU contents back only if the surface was drawn to since the last read. The flag is
    // then cleared so that repeated locks skip the copy.
    if (!surface.drawnSinceRead) return;
    ReadBackSurface(surface);
    surface.drawnSinceRead = false;
}

HRESULT DeviceBase::TestCooperativeLevel() {
    Note("TestCooperativeLevel", {});
    return CooperativeLevel();
}

HRESULT DeviceBase::GetDirect3D(IDirect3D8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    // The caller receives an added reference on the Direct3D object.
    direct3d_->AddRef();
    *out = direct3d_.Get();
    return D3D_OK;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS8* caps) {
    Note("GetDeviceCaps", {});
    // Caps come from the adapter and device type the device was created with.
    return direct3d_->GetDeviceCaps(creation_.AdapterOrdinal, creation_.DeviceType, caps);
}

HRESULT DeviceBase::GetDisplayMode(D3DDISPLAYMODE* mode) {
    Note("GetDisplayMode", {});
    if (!mode) return D3DERR_INVALIDCALL;
    // Windowed devices report the desktop mode. Fullscreen devices report the back buffer's size
    // and format, with a refresh rate of 0 reported as 60.
    if (parameters_.Windowed) return direct3d_->GetAdapterDisplayMode(creation_.AdapterOrdinal, mode);
    *mode = {parameters_.BackBufferWidth, parameters_.BackBufferHeight, parameters_.FullScreen_RefreshRateInHz,
             parameters_.BackBufferFormat};
    if (mode->RefreshRate == 0) mode->RefreshRate = 60;
    return D3D_OK;
}

HRESULT DeviceBase::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = creation_;
    return D3D_OK;
}

HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* parameters) {
    Note("Reset", {Ptr(parameters)});
    if (!parameters) return D3DERR_INVALIDCALL;
    // Works on a copy, so parameters_ and the swap chain change only after ResetDevice succeeds. A
    // failed reset keeps the old back buffer and state.
    D3DPRESENT_PARAMETERS p = *parameters;
    HRESULT hr = ResetDevice(p);
    if (FAILED(hr)) return hr;
    parameters_ = p;
    BuildSwapChain(p);
    return D3D_OK;
}

HRESULT DeviceBase::Present(const RECT* source, const RECT* dest, HWND window, const void* dirty) {
    Note("Present", {Ptr(source), Ptr(dest), Ptr(window), Ptr(dirty)});
    // Presenting between BeginScene and EndScene is refused.
    if (inScene_) return D3DERR_INVALIDCALL;
    return PresentFrame();
}

HRESULT DeviceBase::SurfaceOut(Surface* s, IDirect3DSurface8** out) {
    // out receives s even when it is null, so a non-null out is always defined, and a missing
    // surface gives D3DERR_NOTFOUND.
    if (!out) return D3DERR_INVALIDCALL;
    *out = s;
    if (!s) return D3DERR_NOTFOUND;
    s->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** out) {
    Note("GetBackBuffer", {index});
    // A BackBufferCount of 0 counts as one buffer, and every valid index returns the same back
    // buffer; with a count of 2, indices 0 and 1 pass.
    if (index >= std::max(1u, parameters_.BackBufferCount)) return D3DERR_INVALIDCALL;
    return SurfaceOut(backBuffer_.Get(), out);
}

HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** out) {
    Note("CreateTexture", {width, height, levels, usage, format, pool});
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Each side must be 1 to 16384 and the format must have a known bytes-per-pixel. Render-target
    // textures must use the default pool.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return D3DERR_INVALIDCALL;
    if (BytesPerPixel(format) == 0) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    *out = new Texture(this, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** out) {
    Note("CreateVertexBuffer", {length, usage, fvf, pool});
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Vertex buffers must be 1 byte to 1<<28 bytes long.
    if (length == 0 || length > (1u << 28)) return D3DERR_INVALIDCALL;
    D3DVERTEXBUFFER_DESC d{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    *out = new VertexBuffer(this, d);
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** out) {
    Note("CreateIndexBuffer", {length, usage, format, pool});
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Index buffers follow the same size limit and take only 16- or 32-bit indices.
    if (length == 0 || length > (1u << 28) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    D3DINDEXBUFFER_DESC d{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    *out = new IndexBuffer(this, d);
    return D3D_OK;
}

namespace {

// Shared by the three surface creators. Depth-stencil usage skips the format check because depth
// surfaces carry no CPU copy.
HRESULT MakeSurface(DeviceBase* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                    D3DMULTISAMPLE_TYPE ms, IDirect3DSurface8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return D3DERR_INVALIDCALL;
    if (!(usage & D3DUSAGE_DEPTHSTENCIL) && BytesPerPixel(format) == 0) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC d{};
    d.Format = format;
    d.Type = D3DRTYPE_SURFACE;
    d.Usage = usage;
    d.Pool = pool;
    d.MultiSampleType = ms;
    d.Width = width;
    d.Height = height;
    *out = new Surface(device, d);
    return D3D_OK;
}

}  // namespace

HRESULT DeviceBase::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                       BOOL lockable, IDirect3DSurface8** out) {
    Note("CreateRenderTarget", {width, height, format, ms, static_cast<std::uint64_t>(lockable)});
    return MakeSurface(this, width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, ms, out);
}

HRESULT DeviceBase::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                              IDirect3DSurface8** out) {
    Note("CreateDepthStencilSurface", {width, height, format, ms});
    // Only the listed depth formats pass. On rejection out is nulled, just as MakeSurface does on
    // its own failures.
    switch (format) {
        case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: case D3DFMT_D32: case D3DFMT_D15S1: case D3DFMT_D24S8:
        case D3DFMT_D24X8: case D3DFMT_D24X4S4: break;
        default:
            if (out) *out = nullptr;
            return D3DERR_INVALIDCALL;
    }
    return MakeSurface(this, width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, ms, out);
}

HRESULT DeviceBase::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** out) {
    Note("CreateImageSurface", {width, height, format});
    return MakeSurface(this, width, height, format, 0, D3DPOOL_SYSTEMMEM, D3DMULTISAMPLE_NONE, out);
}

HRESULT DeviceBase::CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count, IDirect3DSurface8* dest,
                              const POINT* points) {
    Note("CopyRects", {Ptr(source), Ptr(rects), count, Ptr(dest), Ptr(points)});
    Surface* src = AsSurface(source);
    Surface* dst = AsSurface(dest);
    if (!src || !dst || src == dst || src->bits.empty() || dst->bits.empty() || src->desc.Format != dst->desc.Format)
        return D3DERR_INVALIDCALL;
    RECT whole{0, 0, static_cast<LONG>(src->desc.Width), static_cast<LONG>(src->desc.Height)};
    POINT origin{0, 0};
    // A count of 0 means a single copy of the whole source. That copy goes to points[0], or to the
    // origin when points is null.
    UINT n = count ? count : 1;
    // Check every rectangle before copying any.
    for (UINT i = 0; i < n; ++i) {
        // With rects, rectangle i goes to points[i]. Without points, each rectangle lands at its
        // own position in the destination.
        const RECT& r = count && rects ? rects[i] : whole;
        POINT p = points ? points[i] : POINT{r.left, r.top};
        if (!count) p = points ? points[0] : origin;
        LONG w = r.right - r.left, h = r.bottom - r.top;
        // Bounds are checked against both surfaces; a 10x10 rectangle sent to (60,0) in a 64-wide
        // destination fails because 60+10 > 64.
        if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > whole.right || r.bottom > whole.bottom ||
            p.x < 0 || p.y < 0 || p.x + w > static_cast<LONG>(dst->desc.Width) ||
            p.y + h > static_cast<LONG>(dst->desc.Height))
            return D3DERR_INVALIDCALL;
    }
    // The source is read back so that rendered pixels are what gets copied. The destination is
    // read back so its pixels outside the rectangles keep rendered content once its CPU copy is
    // written.
    ReadBack(*src);
    ReadBack(*dst);
    // Warns the device before the destination's bits change, as a writable LockRect does.
    BeforeWrite(*dst);
    UINT bpp = BytesPerPixel(src->desc.Format);
    for (UINT i = 0; i < n; ++i) {
        const RECT& r = count && rects ? rects[i] : whole;
        POINT p = points ? points[i] : POINT{r.left, r.top};
        if (!count) p = points ? points[0] : origin;
        // Each row copies width*bpp bytes; with left 4, width 8 and 4 bpp, that is 32 bytes
        // starting 16 bytes into the source row.
        std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * bpp;
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(dst->bits.data() + static_cast<std::size_t>(p.y + y - r.top) * dst->pitch +
                            static_cast<std::size_t>(p.x) * bpp,
                        src->bits.data() + static_cast<std::size_t>(y) * src->pitch +
                            static_cast<std::size_t>(r.left) * bpp,
                        rowBytes);
    }
    // Marks the destination and its texture as changed, as UnlockRect does after a write.
    ++dst->version;
    if (dst->owner) ++dst->owner->version;
    return D3D_OK;
}

HRESULT DeviceBase::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
    Note("SetRenderTarget", {Ptr(target), Ptr(depth)});
    Surface* t = AsSurface(target);
    Surface* d = AsSurface(depth);
    // A surface can only be bound to the role it was created for.
    if (t && !t->IsRenderTarget()) return D3DERR_INVALIDCALL;
    if (d && !d->IsDepth()) return D3DERR_INVALIDCALL;
    TargetsChanging();
    // A null target keeps the current render target, but a null depth unbinds depth.
    if (t) renderTarget_ = Ref<Surface>(t);
    depthStencil_ = Ref<Surface>(d);
    // The viewport resets to the full size of whichever target is now bound; binding a 256x256
    // target gives {0,0,256,256,0,1}.
    Change().viewport = {0, 0, renderTarget_->desc.Width, renderTarget_->desc.Height, 0.0f, 1.0f};
    TargetsChanged();
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(IDirect3DSurface8** out) {
    Note("GetRenderTarget", {});
    return SurfaceOut(renderTarget_.Get(), out);
}

HRESULT DeviceBase::GetDepthStencilSurface(IDirect3DSurface8** out) {
    Note("GetDepthStencilSurface", {});
    return SurfaceOut(depthStencil_.Get(), out);
}

HRESULT DeviceBase::BeginScene() {
    Note("BeginScene", {});
    // Scenes do not nest, and EndScene needs an open scene.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
    Note("EndScene", {});
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    Note("Clear", {count, Ptr(rects), flags, color, Bits(z), stencil});
    // A non-zero count needs a rects array; a count of 0 clears the whole target.
    if (count && !rects) return D3DERR_INVALIDCALL;
    // Without a depth surface the target is still cleared: a frame must not keep old pixels
    // because its draw handler also asked for a depth clear.
    if (!depthStencil_) flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    ClearTarget(count, rects, flags, color, z, stencil);
    return D3D_OK;
}

// ---- State setters: recorded into the open state block, or applied ----

void DeviceBase::Record(BlockOp op) { recordingBlock_->push_back(std::move(op)); }

HRESULT DeviceBase::DoSetRenderState(DWORD state, DWORD value) {
    // Indices are checked before recording, so a block only ever holds in-range states. While
    // recording, the call goes only into the block and the live state stays unchanged.
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    if (recording_) {
        Record({BlockOp::RenderState, state, 0, value});
        return D3D_OK;
    }
    // The same value again leaves the device's states as they are: nothing to send anew.
    if (State().renderStates[state] == value) return D3D_OK;
    Change().renderStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceBase::DoSetStageState(DWORD stage, DWORD type, DWORD value) {
    // Both the stage and the state type must be in range, whether the call is recorded or applied.
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
    if (recording_) {
        Record({BlockOp::StageState, stage, type, value});
        return D3D_OK;
    }
    if (State().stageStates[stage][type] == value) return D3D_OK;
    Change().stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT DeviceBase::DoSetTransform(DWORD state, const D3DMATRIX& m) {
    int slot = TransformSlot(static_cast<D3DTRANSFORMSTATETYPE>(state));
    // Unknown transform types are rejected before recording, so ApplyOp and CaptureOp always get a
    // valid slot.
    if (slot < 0) return D3DERR_INVALIDCALL;
    if (recording_) {
        BlockOp op{BlockOp::Transform, state};
        op.matrix = m;
        Record(std::move(op));
        return D3D_OK;
    }
    // Transforms are written even when unchanged, unlike render and stage states.
    Change().transforms[slot] = m;
    return D3D_OK;
}

HRESULT DeviceBase::DoSetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= kTextureStageCount) return D3DERR_INVALIDCALL;
    if (recording_) {
        BlockOp op{BlockOp::Texture, stage};
        op.texture.Reset(texture);
        Record(std::move(op));
        return D3D_OK;
    }
    // Rebinding the texture that is already bound skips the write through Change().
    if (State().textures[stage].Get() == texture) return D3D_OK;
    Change().textures[stage].Reset(texture);
    return D3D_OK;
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) {
    Note("SetTransform", {state, Ptr(m)});
    if (!m) return D3DERR_INVALIDCALL;
    return DoSetTransform(state, *m);
}

HRESULT DeviceBase::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) {
    int slot = TransformSlot(state);
    if (!m || slot < 0) return D3DERR_INVALIDCALL;
    *m = State().transforms[slot];
    return D3D_OK;
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT8* vp) {
    Note("SetViewport", {Ptr(vp)});
    if (!vp) return D3DERR_INVALIDCALL;
    if (recording_) {
        BlockOp op{BlockOp::Viewport};
        op.viewport = *vp;
        Record(std::move(op));
        return D3D_OK;
    }
    // A live viewport must be non-empty and fit the current render target; on 640x480, X 600 with
    // Width 40 passes and Width 41 fails.
    const D3DSURFACE_DESC& rt = renderTarget_->desc;
    if (vp->Width == 0 || vp->Height == 0 || vp->X + vp->Width > rt.Width || vp->Y + vp->Height > rt.Height)
        return D3DERR_INVALIDCALL;
    Change().viewport = *vp;
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT8* vp) {
    if (!vp) return D3DERR_INVALIDCALL;
    *vp = State().viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetMaterial(const D3DMATERIAL8* material) {
    Note("SetMaterial", {Ptr(material)});
    if (!material) return D3DERR_INVALIDCALL;
    if (recording_) {
        BlockOp op{BlockOp::Material};
        op.material = *material;
        Record(std::move(op));
        return D3D_OK;
    }
    Change().material = *material;
    return D3D_OK;
}

HRESULT DeviceBase::GetMaterial(D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = State().material;
    return D3D_OK;
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    Note("SetRenderState", {state, value});
    return DoSetRenderState(state, value);
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    *value = State().renderStates[state];
    return D3D_OK;
}

HRESULT DeviceBase::BeginStateBlock() {
    Note("BeginStateBlock", {});
    // Only one block can be recorded at a time. The fresh empty block collects every setter call
    // until EndStateBlock.
    if (recording_) return D3DERR_INVALIDCALL;
    recording_ = true;
    recordingBlock_ = std::make_unique<Block>();
    return D3D_OK;
}

HRESULT DeviceBase::EndStateBlock(DWORD* token) {
    Note("EndStateBlock", {Ptr(token)});
    if (!recording_ || !token) return D3DERR_INVALIDCALL;
    recording_ = false;
    *token = nextBlock_++;
    blocks_[*token] = std::move(*recordingBlock_);
    recordingBlock_.reset();
    return D3D_OK;
}

// Writes one recorded op into state. Indices were checked when the op was recorded, so none are
// checked here.
void DeviceBase::ApplyOp(DeviceState& state, const BlockOp& op) {
    switch (op.kind) {
        case BlockOp::RenderState: state.renderStates[op.a] = op.value; break;
        case BlockOp::StageState: state.stageStates[op.a][op.b] = op.value; break;
        case BlockOp::Transform:
            state.transforms[TransformSlot(static_cast<D3DTRANSFORMSTATETYPE>(op.a))] = op.matrix;
            break;
        case BlockOp::Viewport: state.viewport = op.viewport; break;
        case BlockOp::Material: state.material = op.material; break;
        case BlockOp::Texture: state.textures[op.a] = op.texture; break;
        case BlockOp::Shader: state.fvf = op.value; break;
        case BlockOp::Stream:
            state.stream = op.vertices;
            state.streamStride = op.value;
            break;
        case BlockOp::Indices:
            state.indices = op.indices;
            state.baseVertex = op.value;
            break;
    }
}

// Replaces the op's payload with the current live value of the same state, keeping kind and
// indices. A captured block later restores the state as it is now, and only the states the block
// recorded are captured.
void DeviceBase::CaptureOp(BlockOp& op) const {
    switch (op.kind) {
        case BlockOp::RenderState: op.value = State().renderStates[op.a]; break;
        case BlockOp::StageState: op.value = State().stageStates[op.a][op.b]; break;
        case BlockOp::Transform:
            op.matrix = State().transforms[TransformSlot(static_cast<D3DTRANSFORMSTATETYPE>(op.a))];
            break;
        case BlockOp::Viewport: op.viewport = State().viewport; break;
        case BlockOp::Material: op.material = State().material; break;
        case BlockOp::Texture: op.texture = State().textures[op.a]; break;
        case BlockOp::Shader: op.value = State().fvf; break;
        case BlockOp::Stream:
            op.vertices = State().stream;
            op.value = State().streamStride;
            break;
        case BlockOp::Indices:
            op.indices = State().indices;
            op.value = State().baseVertex;
            break;
    }
}

HRESULT DeviceBase::ApplyStateBlock(DWORD token) {
    Note("ApplyStateBlock", {token});
    auto it = blocks_.find(token);
    // Refused while recording or for an unknown token.
    if (recording_ || it == blocks_.end()) return D3DERR_INVALIDCALL;
    DeviceState& state = Change();
    // Replays the ops in recording order, so a state set twice in a block ends at its last value.
    // Unchanged values are written anyway.
    for (const BlockOp& op : it->second) ApplyOp(state, op);
    return D3D_OK;
}

HRESULT DeviceBase::CaptureStateBlock(DWORD token) {
    Note("CaptureStateBlock", {token});
    auto it = blocks_.find(token);
    if (recording_ || it == blocks_.end()) return D3DERR_INVALIDCALL;
    for (BlockOp& op : it->second) CaptureOp(op);
    return D3D_OK;
}

HRESULT DeviceBase::DeleteStateBlock(DWORD token) {
    Note("DeleteStateBlock", {token});
    // An unknown token fails because erase then removes nothing.
    return blocks_.erase(token) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture8** out) {
    if (!out || stage >= kTextureStageCount) return D3DERR_INVALIDCALL;
    *out = State().textures[stage].Get();
    // A returned texture carries an added reference that the caller must release; an empty stage
    // gives null and D3D_OK.
    if (*out) (*out)->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    Note("SetTexture", {stage, Ptr(texture)});
    return DoSetTexture(stage, texture);
}

HRESULT DeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kTextureStageCount || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
    *value = State().stageStates[stage][type];
    return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Note("SetTextureStageState", {stage, type, value});
    return DoSetStageState(stage, type, value);
}

HRESULT DeviceBase::SetVertexShader(DWORD fvf) {
    Note("SetVertexShader", {fvf});
    if (recording_) {
        Record({BlockOp::Shader, 0, 0, fvf});
        return D3D_OK;
    }
    Change().fvf = fvf;
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShader(DWORD* fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = State().fvf;
    return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    Note("SetStreamSource", {stream, Ptr(buffer), stride});
    // Only stream 0 exists.
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (recording_) {
        BlockOp op{BlockOp::Stream, 0, 0, stride};
        op.vertices.Reset(buffer);
        Record(std::move(op));
        return D3D_OK;
    }
    DeviceState& s = Change();
    s.stream.Reset(buffer);
    s.streamStride = stride;
    return D3D_OK;
}

HRESULT DeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** out, UINT* stride) {
    if (stream != 0 || !out || !stride) return D3DERR_INVALIDCALL;
    *out = State().stream.Get();
    // The returned buffer carries an added reference, as with GetTexture.
    if (*out) (*out)->AddRef();
    *stride = State().streamStride;
    return D3D_OK;
}

HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) {
    Note("SetIndices", {Ptr(buffer), baseVertex});
    if (recording_) {
        BlockOp op{BlockOp::Indices, 0, 0, baseVertex};
        op.indices.Reset(buffer);
        Record(std::move(op));
        return D3D_OK;
    }
    DeviceState& s = Change();
    s.indices.Reset(buffer);
    s.baseVertex = baseVertex;
    return D3D_OK;
}

HRESULT DeviceBase::GetIndices(IDirect3DIndexBuffer8** out, UINT* baseVertex) {
    if (!out || !baseVertex) return D3DERR_INVALIDCALL;
    *out = State().indices.Get();
    if (*out) (*out)->AddRef();
    *baseVertex = State().baseVertex;
    return D3D_OK;
}

// ---- Draws: checked against the buffers so that no draw reads outside them ----

void DeviceBase::DropStream(bool indices) {
    // Unbinds the stream after a user-pointer draw, and also the indices when indices is true.
    // Change() is reached only if something was actually bound.
    const DeviceState& s = State();
    if (s.stream || s.streamStride) {
        DeviceState& t = Change();
        t.stream.Reset();
        t.streamStride = 0;
    }
    if (indices && (s.indices || s.baseVertex)) {
        DeviceState& t = Change();
        t.indices.Reset();
        t.baseVertex = 0;
    }
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
    Note("DrawPrimitive", {type, startVertex, count});
    auto* vb = static_cast<VertexBuffer*>(State().stream.Get());
    // n is the number of vertices that count primitives of this type need; 0 marks a type or count
    // that cannot be drawn.
    UINT n = VerticesForPrimitives(type, count);
    if (!vb || State().streamStride == 0 || n == 0 || State().fvf == 0) return D3DERR_INVALIDCALL;
    // The last vertex must end inside the buffer, computed in 64 bits; startVertex 10, n 6 and
    // stride 32 need 512 bytes.
    if (static_cast<std::uint64_t>(startVertex + static_cast<std::uint64_t>(n)) * State().streamStride > vb->data.size())
        return D3DERR_INVALIDCALL;
    DrawCall c;
    c.type = type;
    c.primitiveCount = count;
    c.stride = State().streamStride;
    c.startVertex = startVertex;
    return Draw(c);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                         UINT count) {
    Note("DrawIndexedPrimitive", {type, minIndex, vertexCount, startIndex, count});
    auto* vb = static_cast<VertexBuffer*>(State().stream.Get());
    auto* ib = static_cast<IndexBuffer*>(State().indices.Get());
    UINT n = VerticesForPrimitives(type, count);
    if (!vb || !ib || State().streamStride == 0 || n == 0 || State().fvf == 0) return D3DERR_INVALIDCALL;
    // Index width comes from the buffer's format: 4 bytes for INDEX32, otherwise 2.
    UINT indexSize = ib->desc.Format == D3DFMT_INDEX32 ? 4 : 2;
    // The index range must lie inside the index buffer; startIndex 3 with n 6 at 16 bits needs 18
    // bytes.
    if ((static_cast<std::uint64_t>(startIndex) + n) * indexSize > ib->data.size()) return D3DERR_INVALIDCALL;
    // Scans the indices this draw will actually use to find the highest vertex it can reach.
    UINT maxIndex = MaxIndex(ib->data.data() + static_cast<std::size_t>(startIndex) * indexSize, ib->desc.Format, n);
    // The highest index plus baseVertex must name a vertex inside the buffer; a maximum of 99,
    // base 0 and stride 20 need 2000 bytes.
    if ((static_cast<std::uint64_t>(maxIndex) + State().baseVertex + 1) * State().streamStride > vb->data.size())
        return D3DERR_INVALIDCALL;
    DrawCall c;
    c.type = type;
    c.primitiveCount = count;
    c.stride = State().streamStride;
    c.indexed = true;
    c.indexFormat = ib->desc.Format;
    c.startIndex = startIndex;
    c.minIndex = minIndex;
    c.vertexCount = vertexCount;
    c.baseVertex = State().baseVertex;
    return Draw(c);
}

HRESULT DeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride) {
    Note("DrawPrimitiveUP", {type, count, Ptr(vertices), stride});
    // Here only the pointer, stride, primitive count and vertex format are validated.
    if (!vertices || stride == 0 || VerticesForPrimitives(type, count) == 0 || State().fvf == 0)
        return D3DERR_INVALIDCALL;
    DrawCall c;
    c.type = type;
    c.primitiveCount = count;
    c.userVertices = static_cast<const BYTE*>(vertices);
    c.stride = stride;
    // The bound stream is dropped just before Draw, after the call has been described.
    DropStream(false);
    return Draw(c);
}

HRESULT DeviceBase::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT count,
                                           const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                           UINT stride) {
    Note("DrawIndexedPrimitiveUP", {type, minIndex, vertexCount, count, Ptr(indices), indexFormat, Ptr(vertices), stride});
    // Needs both pointers and an index format of INDEX16 or INDEX32. The bound indices are dropped
    // along with the stream.
    if (!vertices || !indices || stride == 0 || VerticesForPrimitives(type, count) == 0 || State().fvf == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    DrawCall c;
    c.type = type;
    c.primitiveCount = count;
    c.userVertices = static_cast<const BYTE*>(vertices);
    c.stride = stride;
    c.indexed = true;
    c.userIndices = indices;
    c.indexFormat = indexFormat;
    c.minIndex = minIndex;
    c.vertexCount = vertexCount;
    DropStream(true);
    return Draw(c);
}

// ---- Direct3D object ----

const AdapterInfo* Direct3DBase::Adapter(UINT adapter, D3DDEVTYPE type) const {
    // Returns the adapter only if its list includes the device type. Otherwise it returns null,
    // which the Check calls and GetDeviceCaps turn into D3DERR_NOTAVAILABLE.
    if (adapter >= adapters.size()) return nullptr;
    const AdapterInfo& a = adapters[adapter];
    if (std::find(a.deviceTypes.begin(), a.deviceTypes.end(), type) == a.deviceTypes.end()) return nullptr;
    return &a;
}

UINT Direct3DBase::GetAdapterCount() { return static_cast<UINT>(adapters.size()); }

HRESULT Direct3DBase::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* out) {
    if (!out || adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].identifier;
    // D3DENUM_NO_WHQL_LEVEL blanks the WHQL level in the copy only.
    if (flags & D3DENUM_NO_WHQL_LEVEL) out->WHQLLevel = 0;
    return D3D_OK;
}

UINT Direct3DBase::GetAdapterModeCount(UINT adapter) {
    // An out-of-range adapter reports 0 modes rather than an error.
    return adapter < adapters.size() ? static_cast<UINT>(adapters[adapter].modes.size()) : 0;
}

HRESULT Direct3DBase::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
    if (!out || adapter >= adapters.size() || mode >= adapters[adapter].modes.size()) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].modes[mode];
    return D3D_OK;
}

HRESULT Direct3DBase::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
    if (!out || adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].desktop;
    return D3D_OK;
}

HRESULT Direct3DBase::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                                      BOOL windowed) {
    const AdapterInfo* a = Adapter(adapter, type);
    if (!a) return D3DERR_NOTAVAILABLE;
    // A windowed device must use the desktop's format. Then the (display, back buffer) pair must
    // be one of displayPairs.
    if (windowed && display != a->desktop.Format) return D3DERR_NOTAVAILABLE;
    auto pair = std::make_pair(display, backBuffer);
    return std::find(a->displayPairs.begin(), a->displayPairs.end(), pair) != a->displayPairs.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DBase::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                        D3DRESOURCETYPE resourceType, D3DFORMAT format) {
    const AdapterInfo* a = Adapter(adapter, type);
    if (!a) return D3DERR_NOTAVAILABLE;
    auto has = [format](const std::vector<D3DFORMAT>& list) {
        return std::find(list.begin(), list.end(), format) != list.end();
    };
    bool ok = false;
    // Usage picks the list to search: depth-stencil surfaces, then render-target surfaces or
    // textures, then plain textures or surfaces, then cube and volume textures. Other resource
    // types are unavailable. RENDERTARGET with TEXTURE and R5G6B5 is found in renderTargetFormats.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        ok = resourceType == D3DRTYPE_SURFACE && has(a->depthFormats);
    else if (usage & D3DUSAGE_RENDERTARGET)
        ok = (resourceType == D3DRTYPE_SURFACE || resourceType == D3DRTYPE_TEXTURE) && has(a->renderTargetFormats);
    else if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE)
        ok = has(a->textureFormats);
    else if (resourceType == D3DRTYPE_CUBETEXTURE)
        ok = has(a->cubeTextureFormats);
    else if (resourceType == D3DRTYPE_VOLUMETEXTURE)
        ok = has(a->volumeTextureFormats);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DBase::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                 D3DMULTISAMPLE_TYPE ms) {
    // Only the multisample type is looked up; the format and windowed flag are ignored.
    const AdapterInfo* a = Adapter(adapter, type);
    if (!a) return D3DERR_NOTAVAILABLE;
    return std::find(a->multiSampleTypes.begin(), a->multiSampleTypes.end(), ms) != a->multiSampleTypes.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DBase::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                             D3DFORMAT depth) {
    // Only the depth format is checked; the adapter and render-target formats are ignored.
    const AdapterInfo* a = Adapter(adapter, type);
    if (!a) return D3DERR_NOTAVAILABLE;
    return std::find(a->depthFormats.begin(), a->depthFormats.end(), depth) != a->depthFormats.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DBase::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    const AdapterInfo* a = Adapter(adapter, type);
    if (!a) return D3DERR_NOTAVAILABLE;
    *caps = a->caps;
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

// Builds one adapter description: a desktop mode at 60 Hz in X8R8G8B8, mode lists, accepted format
// pairs and format lists, and a fixed caps block.
AdapterInfo StandardAdapter(UINT desktopWidth, UINT desktopHeight) {
    AdapterInfo a;
    std::snprintf(a.identifier.Driver, sizeof a.identifier.Driver, "%s", "kv_opengl");
    std::snprintf(a.identifier.Description, sizeof a.identifier.Description, "%s", "OpenGL 3.3 core");
    a.identifier.DriverVersion.QuadPart = (static_cast<std::int64_t>(1) << 48);
    a.identifier.DeviceIdentifier = GUID{0x4B565247, 0x4C33, 0x0001, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    a.desktop = {desktopWidth, desktopHeight, 60, D3DFMT_X8R8G8B8};
    static constexpr UINT kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                         {1280, 960},  {1280, 1024}, {1600, 1200}, {1920, 1080}};
    // For each of the two display formats, lists the eight fixed sizes at 60 Hz and adds the
    // desktop size if it is not among them. A 2560x1440 desktop gives nine modes per format,
    // eighteen in all.
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        bool desktopListed = false;
        for (const auto& s : kSizes) {
            a.modes.push_back({s[0], s[1], 60, f});
            desktopListed |= s[0] == desktopWidth && s[1] == desktopHeight;
        }
        if (!desktopListed) a.modes.push_back({desktopWidth, desktopHeight, 60, f});
    }
    // Each pair is (display format, back buffer format), as searched by CheckDeviceType.
    a.displayPairs = {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8},
                      {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
                      {D3DFMT_R5G6B5, D3DFMT_R5G6B5},
                      {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}};
    a.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                        D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8R3G3B2, D3DFMT_A2B10G10R10,
                        D3DFMT_A8,       D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_A4L4};
    // Render targets and depth formats are narrower lists than the texture formats above.
    a.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    a.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    D3DCAPS8& c = a.caps;
    c.DeviceType = D3DDEVTYPE_HAL;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    c.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE;
    c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;
    c.SrcBlendCaps = c.DestBlendCaps = 0x1FFF;
    c.TextureCaps = D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxTextureRepeat = 8192;
    c.MaxTextureAspectRatio = 4096;
    c.MaxAnisotropy = 1;
    c.MaxVertexW = 1e10f;
    c.MaxTextureBlendStages = 2;
    // The texture-stage limits advertised here are what applications read through GetDeviceCaps.
    c.MaxSimultaneousTextures = 2;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 1;
    c.MaxStreamStride = 256;
    c.MaxPointSize = 64.0f;
    c.FVFCaps = 8;
    return a;
}

}  // namespace platform::d3d
