// What the OpenGL device and the recording device share: resources kept in memory, the
// state of a device with its state blocks, and a Direct3D object that answers from a table
// of adapter facts. A device implementation adds drawing, presenting and the life cycle.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/com.h"
#include "platform/d3d8.h"

namespace platform::d3d {

// A counted reference to an interface object.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p, bool addRef = true) : p_(p) {
        if (p_ && addRef) p_->AddRef();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref& operator=(const Ref& o) {
        Reset(o.p_);
        return *this;
    }
    ~Ref() {
        if (p_) p_->Release();
    }
    void Reset(T* p = nullptr) {
        if (p) p->AddRef();
        if (p_) p_->Release();
        p_ = p;
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// What a device implementation attaches to a resource (its OpenGL objects).
class GpuObject {
public:
    virtual ~GpuObject() = default;
};

class DeviceBase;

// The part every resource shares: its device (null once the device is gone), the
// attachment of the device implementation and a version that grows with every write.
class ResourceCore {
public:
    explicit ResourceCore(DeviceBase* device);
    virtual ~ResourceCore();
    ResourceCore(const ResourceCore&) = delete;
    ResourceCore& operator=(const ResourceCore&) = delete;

    DeviceBase* device = nullptr;
    std::unique_ptr<GpuObject> gpu;
    std::uint64_t version = 1;
};

class Texture;

class Surface final : public IDirect3DSurface8, public ResourceCore {
public:
    // A surface of its own (owner null), or a level of a texture, which then holds its count.
    Surface(DeviceBase* device, const D3DSURFACE_DESC& desc, Texture* owner = nullptr, UINT level = 0);
    ~Surface() override = default;

    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    bool IsDepth() const { return (desc.Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }
    bool IsRenderTarget() const { return (desc.Usage & D3DUSAGE_RENDERTARGET) != 0; }

    D3DSURFACE_DESC desc{};
    Texture* owner = nullptr;
    UINT level = 0;
    UINT pitch = 0;
    std::vector<BYTE> bits;  // empty for depth surfaces
    bool locked = false;
    bool lockedForWrite = false;
    // The device drew into it after the bits were last read back.
    bool drawnSinceRead = false;
    // Pixels drawn into it were left out (an unseen frame), or it was drawn from such pixels.
    bool leftOut = false;

private:
    ULONG refs_ = 1;
};

class Texture final : public RefCounted<IDirect3DTexture8>, public ResourceCore {
public:
    Texture(DeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~Texture() override;

    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(levels.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    std::vector<std::unique_ptr<Surface>> levels;
};

template <class Interface, class Desc>
class Buffer : public RefCounted<Interface>, public ResourceCore {
public:
    Buffer(DeviceBase* device, const Desc& d) : ResourceCore(device), desc(d), data(d.Size) {}
    ~Buffer() override = default;

    HRESULT GetDevice(IDirect3DDevice8** out) override;
    D3DRESOURCETYPE GetType() override { return desc.Type; }
    HRESULT Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override {
        if (!out || offset > data.size() || (size && size > data.size() - offset)) return D3DERR_INVALIDCALL;
        *out = data.data() + offset;
        if (!(flags & D3DLOCK_READONLY)) writeLocked = true;
        return D3D_OK;
    }
    HRESULT Unlock() override {
        if (writeLocked) ++version;
        writeLocked = false;
        return D3D_OK;
    }
    HRESULT GetDesc(Desc* out) override {
        if (!out) return D3DERR_INVALIDCALL;
        *out = desc;
        return D3D_OK;
    }

    Desc desc;
    std::vector<BYTE> data;
    bool writeLocked = false;
};
using VertexBuffer = Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

// Transform slots kept by a device: view, projection, eight texture matrices, world.
constexpr int kTransformSlots = 11;
int TransformSlot(D3DTRANSFORMSTATETYPE state);  // -1 for a state not kept

struct DeviceState {
    std::array<DWORD, kRenderStateCount> renderStates{};
    std::array<std::array<DWORD, kTextureStageStateCount>, kTextureStageCount> stageStates{};
    std::array<D3DMATRIX, kTransformSlots> transforms{};
    D3DVIEWPORT8 viewport{};
    D3DMATERIAL8 material{};
    std::array<Ref<IDirect3DBaseTexture8>, kTextureStageCount> textures;
    DWORD fvf = 0;
    Ref<IDirect3DVertexBuffer8> stream;
    UINT streamStride = 0;
    Ref<IDirect3DIndexBuffer8> indices;
    UINT baseVertex = 0;
};
// The states a new or reset device starts with.
void SetInitialState(DeviceState& state, UINT width, UINT height, bool depthBuffer);

// One draw as the device implementations receive it.
struct DrawCall {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    // Vertices: from the caller's memory (user) or from stream 0 from startVertex on.
    const BYTE* userVertices = nullptr;
    UINT stride = 0;
    UINT startVertex = 0;
    // Indices: none, the caller's memory, or the index buffer from startIndex on.
    bool indexed = false;
    const void* userIndices = nullptr;
    D3DFORMAT indexFormat = D3DFMT_INDEX16;
    UINT startIndex = 0;
    UINT minIndex = 0;
    UINT vertexCount = 0;
    UINT baseVertex = 0;
};

class DeviceBase : public RefCounted<IDirect3DDevice8> {
public:
    DeviceBase(IDirect3D8* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
               const D3DPRESENT_PARAMETERS& parameters);
    ~DeviceBase() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               BOOL lockable, IDirect3DSurface8** surface) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      IDirect3DSurface8** surface) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT rectCount, IDirect3DSurface8* dest,
                      const POINT* destPoints) override;
    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** target) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** depthStencil) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(DWORD* token) override;
    HRESULT ApplyStateBlock(DWORD token) override;
    HRESULT CaptureStateBlock(DWORD token) override;
    HRESULT DeleteStateBlock(DWORD token) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   UINT stride) override;
    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT GetVertexShader(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) override;
    HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) override;

    const DeviceState& State() const { return states_.Get(); }
    const D3DPRESENT_PARAMETERS& Parameters() const { return parameters_; }
    Surface* BackBuffer() const { return backBuffer_.Get(); }
    Surface* RenderTarget() const { return renderTarget_.Get(); }
    Surface* DepthStencil() const { return depthStencil_.Get(); }
    bool InScene() const { return inScene_; }

    // Resources register themselves so that the device can drop its attachments first.
    void Attach(ResourceCore* r) { resources_.insert(r); }
    void Detach(ResourceCore* r) { resources_.erase(r); }
    // Brings a surface's bits up to date with what the device drew into it.
    void ReadBack(Surface& surface);
    // Before a surface's bits are written: the implementation finishes what reads them.
    void BeforeWrite(Surface& surface) { SurfaceWriting(surface); }

protected:
    // Every call of the interface, with its arguments, before it runs.
    virtual void Note(const char* call, std::initializer_list<std::uint64_t> args);
    // The implementation's parts.
    virtual HRESULT CooperativeLevel() = 0;
    virtual HRESULT ResetDevice(const D3DPRESENT_PARAMETERS& parameters) = 0;
    virtual HRESULT PresentFrame() = 0;
    virtual void ClearTarget(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                             DWORD stencil) = 0;
    virtual HRESULT Draw(const DrawCall& call) = 0;
    virtual void ReadBackSurface(Surface& surface) = 0;
    // The device's states are about to change, by whatever path (a setter, a state block, a
    // swap): the implementation rebuilds what it keeps of them from State() before its next
    // draw.
    virtual void StateChanged() {}
    virtual void TargetsChanged() {}
    // Before the targets change (a new render target, a new swap chain) and before a
    // surface's bits are written.
    virtual void TargetsChanging() {}
    virtual void SurfaceWriting(Surface&) {}
    // Swaps the device's states with others: to draw a call with the states it was made with.
    void SwapState(DeviceState& other) { std::swap(Change(), other); }

    // Drops every attachment (before the implementation's context goes away).
    void DropAttachments();
    // Makes the back buffer and the automatic depth surface for the parameters, sets them as
    // targets and puts every state back to its initial value.
    void BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters);
    Ref<IDirect3D8> direct3d_;
    D3DDEVICE_CREATION_PARAMETERS creation_{};
    D3DPRESENT_PARAMETERS parameters_{};

private:
    struct BlockOp;
    using Block = std::vector<BlockOp>;
    // The device's states. What an implementation keeps of them (a program bound with their
    // values) is right only while it hears of every change, so they are read freely but
    // written only through Change, which tells it first: no path can move them unheard.
    class States {
    public:
        explicit States(DeviceBase& device) : device_(device) {}
        const DeviceState& Get() const { return state_; }
        DeviceState& Change() {
            device_.StateChanged();
            return state_;
        }

    private:
        DeviceBase& device_;
        DeviceState state_;
    };
    DeviceState& Change() { return states_.Change(); }
    // Drawing from memory leaves no stream set, nor with its indices from memory an index
    // buffer, as Direct3D does.
    void DropStream(bool indices);

    void Record(BlockOp op);
    static void ApplyOp(DeviceState& state, const BlockOp& op);
    void CaptureOp(BlockOp& op) const;
    HRESULT DoSetRenderState(DWORD state, DWORD value);
    HRESULT DoSetStageState(DWORD stage, DWORD type, DWORD value);
    HRESULT DoSetTransform(DWORD state, const D3DMATRIX& m);
    HRESULT DoSetTexture(DWORD stage, IDirect3DBaseTexture8* texture);
    HRESULT SurfaceOut(Surface* s, IDirect3DSurface8** out);

    States states_{*this};
    Ref<Surface> backBuffer_;
    Ref<Surface> autoDepth_;
    Ref<Surface> renderTarget_;
    Ref<Surface> depthStencil_;
    bool inScene_ = false;
    bool recording_ = false;
    std::unique_ptr<Block> recordingBlock_;
    std::map<DWORD, Block> blocks_;
    DWORD nextBlock_ = 1;
    std::unordered_set<ResourceCore*> resources_;
};

// Adapter facts that a Direct3D object reports.
struct AdapterInfo {
    D3DADAPTER_IDENTIFIER8 identifier{};
    D3DDISPLAYMODE desktop{640, 480, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<D3DDEVTYPE> deviceTypes{D3DDEVTYPE_HAL};
    // (display format, back-buffer format) pairs a device can run with.
    std::vector<std::pair<D3DFORMAT, D3DFORMAT>> displayPairs;
    std::vector<D3DFORMAT> textureFormats;
    std::vector<D3DFORMAT> renderTargetFormats;
    std::vector<D3DFORMAT> cubeTextureFormats;
    std::vector<D3DFORMAT> volumeTextureFormats;
    std::vector<D3DFORMAT> depthFormats;
    std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes{D3DMULTISAMPLE_NONE};
    D3DCAPS8 caps{};
};

class Direct3DBase : public RefCounted<IDirect3D8> {
public:

    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;

    std::vector<AdapterInfo> adapters;

protected:
    ~Direct3DBase() override = default;
    const AdapterInfo* Adapter(UINT adapter, D3DDEVTYPE type) const;
};

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDevice(IDirect3DDevice8** out) {
    if (!out || !device) return D3DERR_INVALIDCALL;
    device->AddRef();
    *out = device;
    return D3D_OK;
}

// The largest index among count indices of a format.
UINT MaxIndex(const void* indices, D3DFORMAT format, UINT count);

// The facts of an adapter of this machine: the formats and modes the OpenGL device serves.
AdapterInfo StandardAdapter(UINT desktopWidth, UINT desktopHeight);

}  // namespace platform::d3d
