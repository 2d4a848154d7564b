/*
 * Creates a Direct3D 8 device from an ini file in a fixed order. ReadSettings fills the
 * resolution, filters, behavior flags and the preferred multisample and depth-stencil lists.
 * ChooseAdapterAndMode picks the first adapter caps and display mode that fit, and
 * ChooseDepthStencil and ChooseMultiSample pick formats from that caps entry. CreateDevice then
 * makes the device, falling back to fewer back buffers and then to plain hardware or software
 * processing. The parameters that worked are kept for GetPresentParameters, and
 * ApplyVertexProcessing derives the pool and usage flags from the final behavior flags.
 */
#include "MainCode/TBasicD3DDeviceBuilder.h"

#include <strings.h>

#include <cstdio>

#include "MainCode/Field/TMapData.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/TUtility/TIni.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

namespace {

constexpr const char* kCurrent = "CurrentSetting";
constexpr const char* kBehavior = "DeviceBehavior";
// Masks all three vertex processing choices, so a pure device can replace whichever one was
// configured.
constexpr DWORD kProcessingBits =
    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;

// The fallback is stored in value first, so it is what comes back whenever GetInt leaves value
// untouched.
std::int32_t ReadInt(const TIni& ini, const char* section, const char* key, std::int32_t fallback) {
    std::int32_t value = fallback;
    ini.GetInt(section, key, &value);
    return value;
}

// The first candidate, in candidate order, that the list holds.
template <class T>
bool FirstListed(const std::vector<T>& candidates, const std::vector<T>* list, T& out) {
    // A null list means the caps offer nothing for that format, which fails the choice. Candidate
    // order wins over list order: candidates {A, B} against list {B, A} give A. An empty candidate
    // list also fails.
    if (!list) return false;
    for (const T& c : candidates)
        for (const T& l : *list)
            if (c == l) {
                out = c;
                return true;
            }
    return false;
}

}  // namespace


TBasicD3DDeviceBuilder::TBasicD3DDeviceBuilder(HWND window, const std::string& iniPath)
    : TD3DDeviceBuilder(window), iniPath_(iniPath) {}

TBasicD3DDeviceBuilder::~TBasicD3DDeviceBuilder() = default;

// The comparison ignores case; any other text, the empty string included, is false.
bool TBasicD3DDeviceBuilder::IsYes(const std::string& text) {
    return strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "on") == 0 ||
           strcasecmp(text.c_str(), "true") == 0;
}

// Unknown or misspelt names give D3DTEXF_NONE.
D3DTEXTUREFILTERTYPE TBasicD3DDeviceBuilder::FilterFromName(const std::string& name) {
    if (name == "D3DTEXF_POINT") return D3DTEXF_POINT;
    if (name == "D3DTEXF_LINEAR") return D3DTEXF_LINEAR;
    if (name == "D3DTEXF_ANISOTROPIC") return D3DTEXF_ANISOTROPIC;
    if (name == "D3DTEXF_FLATCUBIC") return D3DTEXF_FLATCUBIC;
    if (name == "D3DTEXF_GAUSSIANCUBIC") return D3DTEXF_GAUSSIANCUBIC;
    return D3DTEXF_NONE;
}

// Any name other than these two gives software processing.
DWORD TBasicD3DDeviceBuilder::ProcessingFromName(const std::string& name) {
    if (name == "D3DCREATE_MIXED_VERTEXPROCESSING") return D3DCREATE_MIXED_VERTEXPROCESSING;
    if (name == "D3DCREATE_HARDWARE_VERTEXPROCESSING") return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

// Odd results are failures with *out left null. kCreated or an even value with a reason bit means
// a device was made, with compromises ORed together. For example, a missing multisample match
// (0x82) followed by a back buffer retry (0x102) returns 0x182.
DWORD TBasicD3DDeviceBuilder::CreateDevice(TD3D8* device, IDirect3DDevice8** out) {
    device_ = device;
    *out = nullptr;
    DWORD status = kCreated;
    if (!ReadSettings()) return kNoSettings;
    if (!ChooseAdapterAndMode()) return kNoMode;
    if (!ChooseDepthStencil()) return kNoDepthStencil;
    // Failing to match a multisample type is only noted. The device is still created with
    // multiSampleType_ as it already was.
    if (!ChooseMultiSample()) status = kNoMultiSample;

    IDirect3D8* direct3d = TD3D8::GetDirect3D();
    const TD3D8DeviceCaps* caps = device_->GetAdapterList()->GetCaps(static_cast<unsigned>(capsIndex_));
    const UINT adapter = caps->GetAdapter();
    const D3DDEVTYPE type = caps->GetDeviceType();

    D3DPRESENT_PARAMETERS parameters = MakeParameters(backBufferCount_);
    HRESULT hr = direct3d->CreateDevice(adapter, type, window_, behaviorFlags_, &parameters, out);
    // The retry compares the count that the failed call wrote back into the parameters with the
    // count asked for.
    if (FAILED(hr) && parameters.BackBufferCount < backBufferCount_) {
        // The device offered fewer back buffers than asked for.
        if (parameters.BackBufferCount < backBufferCountLower_) {
            // For example, with 3 asked, a lower bound of 2 and 1 offered, the result is
            // kTooFewBackBuffers. If 2 had been offered, the call is retried with 2 and success
            // adds 0x100.
            status = kTooFewBackBuffers;
        } else {
            backBufferCount_ = parameters.BackBufferCount;
            *out = nullptr;
            hr = direct3d->CreateDevice(adapter, type, window_, behaviorFlags_, &parameters, out);
            status = SUCCEEDED(hr) ? (status | kFewerBackBuffers) : kNoDevice;
        }
    }
    // The fallback runs when there is no device or the status is odd. It replaces behaviorFlags_
    // entirely, first with hardware and then with software processing, so mixed, pure,
    // FPU-preserve and multithreaded flags are dropped. It uses the lower back buffer count, and
    // on success its status replaces any earlier notes.
    if (!*out || (status & 1)) {
        for (DWORD flags : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
            parameters = MakeParameters(backBufferCountLower_);
            behaviorFlags_ = flags;
            *out = nullptr;
            if (SUCCEEDED(direct3d->CreateDevice(adapter, type, window_, behaviorFlags_, &parameters, out)) && *out) {
                status = kPlainProcessing;
                break;
            }
        }
    }
    // Both fallbacks failed: any device pointer still held is released and the caller gets
    // kNoDevice.
    if (!*out || (status & 1)) {
        if (*out) (*out)->Release();
        *out = nullptr;
        return kNoDevice;
    }
    // These are the parameters of the call that succeeded, including a reduced back buffer count,
    // and GetPresentParameters hands them out later.
    parameters_ = parameters;
    ApplyVertexProcessing();
    return status;
}

// Returns false only when the ini does not load. Keys Type00..Type15 and Format00..Format42 are
// read in number order, so that order becomes the preference order; missing numbers are skipped.
// Each call appends to the candidate lists.
bool TBasicD3DDeviceBuilder::ReadSettings() {
    TIni ini(iniPath_, 4096, 4096, 1024);
    if (!ini.Load()) return false;
    ReadCurrentSetting(ini);
    // Sixteen bytes hold the longest key, "Format42", with its terminator.
    char key[16];
    for (int n = 0; n <= 15; ++n) {
        std::snprintf(key, sizeof key, "Type%02d", n);
        std::string name;
        if (ini.GetString("MultiSampleType", key, name)) multiSampleCandidates_.push_back(GetMultiSampleTypeFromName(name));
    }
    for (int n = 0; n <= 42; ++n) {
        std::snprintf(key, sizeof key, "Format%02d", n);
        std::string name;
        if (ini.GetString("DepthStencilFormat", key, name)) depthStencilCandidates_.push_back(GetFormatFromName(name));
    }
    ReadBackBuffersAndBehavior(ini);
    return true;
}

void TBasicD3DDeviceBuilder::ReadCurrentSetting(const TIni& ini) {
    // Width and height default to 640x480. The bit depth is clamped to 16..32, so 8 becomes 16 and
    // 48 becomes 32; a value such as 24 passes the clamp but matches no full-screen mode in
    // ModeMatches.
    screenWidth_ = static_cast<UINT>(ReadInt(ini, kCurrent, "ScreenWidth", 640));
    screenHeight_ = static_cast<UINT>(ReadInt(ini, kCurrent, "ScreenHeight", 480));
    const auto depth = static_cast<std::uint32_t>(ReadInt(ini, kCurrent, "BitDepth", 16));
    bitDepth_ = depth < 16 ? 16 : depth > 32 ? 32 : depth;

    std::string text = "Full";
    ini.GetString(kCurrent, "ScreenMode", text);
    // Only "window" or "win", in any case, selects windowed mode; a missing key keeps "Full".
    windowed_ = strcasecmp(text.c_str(), "window") == 0 || strcasecmp(text.c_str(), "win") == 0;

    text = "no";
    ini.GetString(kCurrent, "MultiSample", text);
    multiSample_ = IsYes(text);

    // One text serves both filters, so a missing MagFilter repeats MinFilter.
    text = "D3DTEXF_NONE";
    ini.GetString(kCurrent, "MinFilter", text);
    minFilter_ = FilterFromName(text);
    ini.GetString(kCurrent, "MagFilter", text);
    magFilter_ = FilterFromName(text);
    mipFilter_ = D3DTEXF_NONE;

    // View is a percentage, so 100 gives 1.0 and 150 gives 1.5.
    viewFactor_ = static_cast<float>(ReadInt(ini, kCurrent, "View", 100)) * 0.01f;
    // Far distances, fog and the area cells of every map read from now on follow the setting.
    SetViewFactor(viewFactor_);
}

void TBasicD3DDeviceBuilder::ReadBackBuffersAndBehavior(const TIni& ini) {
    // The count is clamped to 1..3. A lower bound outside 1..3 or above the count becomes the
    // count itself: count 3 with lower 5 gives 3, and count 2 with lower 1 gives 1.
    const std::int32_t count = ReadInt(ini, kCurrent, "BackBufferCount", 1);
    backBufferCount_ = static_cast<UINT>(count < 1 ? 1 : count > 3 ? 3 : count);
    const std::int32_t lower = ReadInt(ini, kCurrent, "BackBufferCountLower", 1);
    backBufferCountLower_ =
        lower < 1 || lower > 3 || static_cast<UINT>(lower) > backBufferCount_ ? backBufferCount_ : static_cast<UINT>(lower);

    std::string text;
    // Each key changes the flags only when present. VertexProcessingMode overwrites the whole
    // flags value, so it must come before the ORed extras below, or it would erase them.
    if (ini.GetString(kBehavior, "BackBufferLockEnable", text)) lockableBackBuffer_ = IsYes(text);
    if (ini.GetString(kBehavior, "VertexProcessingMode", text)) behaviorFlags_ = ProcessingFromName(text);
    if (ini.GetString(kBehavior, "FpuPreserve", text) && IsYes(text)) behaviorFlags_ |= D3DCREATE_FPU_PRESERVE;
    if (ini.GetString(kBehavior, "MultiThreaded", text) && IsYes(text)) behaviorFlags_ |= D3DCREATE_MULTITHREADED;
    if (ini.GetString(kBehavior, "PureDevice", text) && IsYes(text)) behaviorFlags_ |= D3DCREATE_PUREDEVICE;
    // A pure device processes vertices in hardware.
    if (behaviorFlags_ & D3DCREATE_PUREDEVICE)
        behaviorFlags_ = (behaviorFlags_ & ~kProcessingBits) | D3DCREATE_HARDWARE_VERTEXPROCESSING;
}

// In windowed mode the desktop format of adapter 0 sets the display format and the bit depth. The
// first caps entry whose windowed flag matches, and within it the first matching mode, wins; their
// indexes are kept for the later choices and for device creation.
bool TBasicD3DDeviceBuilder::ChooseAdapterAndMode() {
    if (windowed_) {
        D3DDISPLAYMODE desktop{};
        IDirect3D8* direct3d = TD3D8::GetDirect3D();
        if (!direct3d || FAILED(direct3d->GetAdapterDisplayMode(0, &desktop))) return false;
        displayFormat_ = desktop.Format;
        switch (displayFormat_) {
            case D3DFMT_A8R8G8B8:
            case D3DFMT_X8R8G8B8: bitDepth_ = 32; break;
            case D3DFMT_R8G8B8:
            case D3DFMT_R5G6B5:
            case D3DFMT_X1R5G5B5: bitDepth_ = 16; break;
            // A desktop format outside these five throws instead of returning false.
            default: throw my_error("CurrentDisplayFormat is Unknown", "MainCode/TBasicD3DDeviceBuilder", 360);
        }
    }
    TD3D8AdapterList* list = device_->GetAdapterList();
    for (unsigned c = 0; c < list->GetCapsCount(); ++c) {
        const TD3D8DeviceCaps* caps = list->GetCaps(c);
        if (caps->IsWindowed() != windowed_) continue;
        for (unsigned m = 0; m < caps->GetModeCount(); ++m) {
            if (ModeMatches(*caps->GetMode(m))) {
                capsIndex_ = static_cast<int>(c);
                modeIndex_ = static_cast<int>(m);
                return true;
            }
        }
    }
    return false;
}

// Width and height must match exactly. In a window, a 24-bit R8G8B8 desktop accepts the 16-bit
// formats, and any other desktop needs its own format. In full screen, the bit depth selects the
// pair of formats, and the one matched is stored as the display format, which makes it the back
// buffer format.
bool TBasicD3DDeviceBuilder::ModeMatches(const TD3D8DisplayMode& mode) {
    if (mode.GetWidth() != screenWidth_ || mode.GetHeight() != screenHeight_) return false;
    const D3DFORMAT format = mode.GetDisplayFormat();
    if (windowed_) {
        if (displayFormat_ == D3DFMT_R8G8B8) return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
        return displayFormat_ == format;
    }
    bool match = false;
    if (bitDepth_ == 16) match = format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
    else if (bitDepth_ == 32) match = format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
    if (match) displayFormat_ = format;
    return match;
}

// Only meaningful after ChooseAdapterAndMode has succeeded and set both indexes.
D3DFORMAT TBasicD3DDeviceBuilder::ChosenModeFormat() const {
    return device_->GetAdapterList()
        ->GetCaps(static_cast<unsigned>(capsIndex_))
        ->GetMode(static_cast<unsigned>(modeIndex_))
        ->GetDisplayFormat();
}

// With no formats configured there is no automatic depth buffer, and the choice succeeds.
// Otherwise the mode's format is used as both adapter and render target format, and no match ends
// CreateDevice with kNoDepthStencil.
bool TBasicD3DDeviceBuilder::ChooseDepthStencil() {
    if (depthStencilCandidates_.empty()) {
        autoDepthStencil_ = false;
        return true;
    }
    autoDepthStencil_ = true;
    const D3DFORMAT format = ChosenModeFormat();
    const auto* list =
        device_->GetAdapterList()->GetCaps(static_cast<unsigned>(capsIndex_))->GetDepthStencilFormats(format, format);
    return FirstListed(depthStencilCandidates_, list, depthStencilFormat_);
}

// With multisampling off or no candidates configured, this succeeds and leaves multiSampleType_
// unchanged.
bool TBasicD3DDeviceBuilder::ChooseMultiSample() {
    if (!multiSample_ || multiSampleCandidates_.empty()) return true;
    const D3DFORMAT format = ChosenModeFormat();
    const auto* list =
        device_->GetAdapterList()->GetCaps(static_cast<unsigned>(capsIndex_))->GetMultiSampleTypes(format, format);
    return FirstListed(multiSampleCandidates_, list, multiSampleType_);
}

// Only the back buffer count differs between attempts; everything else comes from the settings and
// choices already made.
D3DPRESENT_PARAMETERS TBasicD3DDeviceBuilder::MakeParameters(UINT backBufferCount) const {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = screenWidth_;
    p.BackBufferHeight = screenHeight_;
    p.BackBufferFormat = displayFormat_;
    p.BackBufferCount = backBufferCount;
    p.MultiSampleType = multiSampleType_;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window_;
    p.Windowed = windowed_ ? TRUE : FALSE;
    p.EnableAutoDepthStencil = autoDepthStencil_ ? TRUE : FALSE;
    p.AutoDepthStencilFormat = depthStencilFormat_;
    p.Flags = lockableBackBuffer_ ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    p.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return p;
}

// The software bit is tested first. The pool and usage fields change only when one of the three
// processing bits is set.
void TBasicD3DDeviceBuilder::ApplyVertexProcessing() {
    if (behaviorFlags_ & D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
        defaultPool_ = D3DPOOL_SYSTEMMEM;
        shaderUsage_ = bufferUsage_ = D3DUSAGE_SOFTWAREPROCESSING;
    } else if (behaviorFlags_ & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) {
        defaultPool_ = D3DPOOL_MANAGED;
        shaderUsage_ = bufferUsage_ = 0;
    }
}

// In windowed mode the mode choice runs again, and this fails if no mode fits any more. In full
// screen the kept parameters are returned unchanged.
bool TBasicD3DDeviceBuilder::GetPresentParameters(D3DPRESENT_PARAMETERS* out) {
    if (windowed_) {
        // The desktop may have changed its format meanwhile.
        if (!ChooseAdapterAndMode()) return false;
        parameters_.BackBufferFormat = displayFormat_;
    }
    *out = parameters_;
    return true;
}

// Sets fixed render states and texture stages. Alpha testing with reference 0 and NOTEQUAL
// discards pixels whose alpha is 0. Stage 0 multiplies the texture by the diffuse colour, using
// the filters from the ini.
void TBasicD3DDeviceBuilder::SetDefaultStates(IDirect3DDevice8* device) {
    static constexpr std::pair<D3DRENDERSTATETYPE, DWORD> kRenderStates[] = {
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_LINEPATTERN, 0},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_LASTPIXEL, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL},
        {D3DRS_DITHERENABLE, FALSE},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_EDGEANTIALIAS, FALSE},
        {D3DRS_ZBIAS, 0},
        {D3DRS_STENCILENABLE, FALSE},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILREF, 0},
        {D3DRS_STENCILMASK, 0xFFFFFFFF},
        {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_WRAP0, 0},
        {D3DRS_WRAP1, 0},
        {D3DRS_WRAP2, 0},
        {D3DRS_WRAP3, 0},
        {D3DRS_WRAP4, 0},
        {D3DRS_WRAP5, 0},
        {D3DRS_WRAP6, 0},
        {D3DRS_WRAP7, 0},
        {D3DRS_CLIPPING, TRUE},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_AMBIENT, 0},
        {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_VERTEXBLEND, 0},
        {D3DRS_CLIPPLANEENABLE, 0},
    };
    for (const auto& [state, value] : kRenderStates) device->SetRenderState(state, value);

    // This table cannot be static like the one above, because it reads this object's filter
    // members.
    const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stage0[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_BUMPENVMAT00, 0},
        {D3DTSS_BUMPENVMAT01, 0},
        {D3DTSS_BUMPENVMAT10, 0},
        {D3DTSS_BUMPENVMAT11, 0},
        {D3DTSS_TEXCOORDINDEX, 0},
        {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
        {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
        {D3DTSS_BORDERCOLOR, 0},
        {D3DTSS_MAGFILTER, magFilter_},
        {D3DTSS_MINFILTER, minFilter_},
        {D3DTSS_MIPFILTER, mipFilter_},
        {D3DTSS_MIPMAPLODBIAS, 0},  // 0.0f
        {D3DTSS_MAXMIPLEVEL, 0},
        {D3DTSS_MAXANISOTROPY, 1},
        {D3DTSS_BUMPENVLSCALE, 0},
        {D3DTSS_BUMPENVLOFFSET, 0},
        {D3DTSS_TEXTURETRANSFORMFLAGS, 0},
        {D3DTSS_ADDRESSW, D3DTADDRESS_WRAP},
    };
    for (const auto& [state, value] : stage0) device->SetTextureStageState(0, state, value);
    // Disabling both operations on stage 1 ends the stage cascade after stage 0.
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}
