/*
 * Builds one capability record from the Direct3D object and prints it. EnumerateModes walks the
 * adapter's display modes and pairs each with two back-buffer candidates. For each pair the device
 * type accepts, it fills the multisample and depth-stencil maps the first time the pair appears,
 * and the seven resource-format maps the first time the display format appears. The constructor
 * then sorts the modes, and the Get methods only read the maps afterwards. The name tables turn
 * formats and multisample types into the strings the log writes, and back again.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8DeviceCaps.h"

#include <algorithm>
#include <cstring>

namespace {

struct FormatName {
    D3DFORMAT format;
    const char* name;
};

#define KV_FORMAT(f) {D3DFMT_##f, "D3DFMT_" #f}
constexpr FormatName kFormatNames[] = {
    KV_FORMAT(UNKNOWN),     KV_FORMAT(R8G8B8),      KV_FORMAT(A8R8G8B8),    KV_FORMAT(X8R8G8B8),
    KV_FORMAT(R5G6B5),      KV_FORMAT(X1R5G5B5),    KV_FORMAT(A1R5G5B5),    KV_FORMAT(A4R4G4B4),
    KV_FORMAT(R3G3B2),      KV_FORMAT(A8),          KV_FORMAT(A8R3G3B2),    KV_FORMAT(X4R4G4B4),
    KV_FORMAT(A2B10G10R10), KV_FORMAT(G16R16),      KV_FORMAT(A8P8),        KV_FORMAT(P8),
    KV_FORMAT(L8),          KV_FORMAT(A8L8),        KV_FORMAT(A4L4),        KV_FORMAT(V8U8),
    KV_FORMAT(L6V5U5),      KV_FORMAT(X8L8V8U8),    KV_FORMAT(Q8W8V8U8),    KV_FORMAT(V16U16),
    KV_FORMAT(W11V11U10),   KV_FORMAT(A2W10V10U10), KV_FORMAT(UYVY),        KV_FORMAT(YUY2),
    KV_FORMAT(DXT1),        KV_FORMAT(DXT2),        KV_FORMAT(DXT3),        KV_FORMAT(DXT4),
    KV_FORMAT(DXT5),        KV_FORMAT(D16_LOCKABLE), KV_FORMAT(D32),        KV_FORMAT(D15S1),
    KV_FORMAT(D24S8),       KV_FORMAT(D16),         KV_FORMAT(D24X8),       KV_FORMAT(D24X4S4),
    KV_FORMAT(VERTEXDATA),  KV_FORMAT(INDEX16),     KV_FORMAT(INDEX32),
};
#undef KV_FORMAT

// Indexed by the multisample type's value; slot 1 is null, so value 1 reports "unknown" and is
// never matched by name.
constexpr const char* kMultiSampleNames[17] = {
    "D3DMULTISAMPLE_NONE",       nullptr,
    "D3DMULTISAMPLE_2_SAMPLES",  "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",
    "D3DMULTISAMPLE_5_SAMPLES",  "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",
    "D3DMULTISAMPLE_8_SAMPLES",  "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",
    "D3DMULTISAMPLE_11_SAMPLES", "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",
    "D3DMULTISAMPLE_14_SAMPLES", "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES",
};

constexpr D3DFORMAT kDepthStencilCandidates[] = {D3DFMT_D16_LOCKABLE, D3DFMT_D32,   D3DFMT_D15S1,  D3DFMT_D24S8,
                                                 D3DFMT_D16,          D3DFMT_D24X8, D3DFMT_D24X4S4};

// Every format here is tried against each of the seven resource tests, and the resulting lists
// keep this order.
constexpr D3DFORMAT kResourceCandidates[] = {
    D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,    D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,          D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A2B10G10R10,
    D3DFMT_G16R16,   D3DFMT_A8P8,     D3DFMT_P8,          D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_A4L4,
    D3DFMT_V8U8,     D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8,    D3DFMT_Q8W8V8U8, D3DFMT_V16U16,   D3DFMT_W11V11U10,
    D3DFMT_A2W10V10U10, D3DFMT_UYVY,  D3DFMT_YUY2,        D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,
    D3DFMT_DXT4,     D3DFMT_DXT5,
};

struct ResourceTest {
    DWORD usage;
    D3DRESOURCETYPE type;
    const char* title;
};
// Row i is the test for ResourceList value i: the usage and resource type given to
// CheckDeviceFormat, and the title of the log section.
constexpr ResourceTest kResourceTests[TD3D8DeviceCaps::kResourceListCount] = {
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, "RenderTargetFormats"},
    {0, D3DRTYPE_TEXTURE, "TextureFormats"},
    {0, D3DRTYPE_CUBETEXTURE, "CubeTextureFormats"},
    {0, D3DRTYPE_VOLUMETEXTURE, "VolumeTextureFormats"},
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, "RenderTarget TextureFormats"},
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE, "RenderTarget CubeTextureFormats"},
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_VOLUMETEXTURE, "RenderTarget VolumeTextureFormats"},
};

template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key) {
    // Null when the key is absent; otherwise a pointer into the map, which the shown code does not
    // change once the constructor is done.
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// One "< title >" block per map: a "Mode: " line for each key, an item per line, an empty line.
template <class Map, class KeyLine, class ItemName>
void WriteMap(std::FILE* file, const char* title, const Map& map, KeyLine keyLine, ItemName itemName) {
    std::fprintf(file, "< %s >\r\n", title);
    for (const auto& [key, items] : map) {
        std::fprintf(file, "Mode: %s\r\n", keyLine(key).c_str());
        for (const auto& item : items) std::fprintf(file, " %s\r\n", itemName(item));
        std::fprintf(file, "\r\n");
    }
}

}  // namespace

const char* GetDeviceTypeName(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL: return "D3DDEVTYPE_HAL";
        case D3DDEVTYPE_REF: return "D3DDEVTYPE_REF";
        case D3DDEVTYPE_SW: return "D3DDEVTYPE_SW";
        default: return "unknown";
    }
}

const char* GetFormatName(D3DFORMAT format) {
    // Linear search where the first match wins; D3DFMT_UNKNOWN itself yields "D3DFMT_UNKNOWN", and
    // only formats outside the table yield "unknown".
    for (const FormatName& f : kFormatNames)
        if (f.format == format) return f.name;
    return "unknown";
}

const char* GetMultiSampleTypeName(D3DMULTISAMPLE_TYPE type) {
    const DWORD t = type;
    // Example: type 4 gives "D3DMULTISAMPLE_4_SAMPLES", while 1, 17 or any larger value gives
    // "unknown".
    if (t < 17 && kMultiSampleNames[t]) return kMultiSampleNames[t];
    return "unknown";
}

D3DFORMAT GetFormatFromName(const std::string& name) {
    // Both "D3DFMT_UNKNOWN" and any text not in the table give D3DFMT_UNKNOWN, so a caller cannot
    // tell them apart.
    for (const FormatName& f : kFormatNames)
        if (name == f.name) return f.format;
    return D3DFMT_UNKNOWN;
}

D3DMULTISAMPLE_TYPE GetMultiSampleTypeFromName(const std::string& name) {
    // Starting at 2 skips the null slot 1, which must not be compared with a string;
    // "D3DMULTISAMPLE_NONE" still ends as NONE through the fallback.
    for (DWORD t = 2; t <= 16; ++t)
        if (name == kMultiSampleNames[t]) return static_cast<D3DMULTISAMPLE_TYPE>(t);
    return D3DMULTISAMPLE_NONE;
}

TD3D8DeviceCaps::TD3D8DeviceCaps(UINT adapter, const D3DADAPTER_IDENTIFIER8& identifier, D3DDEVTYPE deviceType,
                                 bool windowed, IDirect3D8* direct3d)
    : adapter_(adapter), identifier_(identifier), deviceType_(deviceType), windowed_(windowed) {
    EnumerateModes(direct3d);
    SortModes();
}

TD3D8DeviceCaps::~TD3D8DeviceCaps() = default;

void TD3D8DeviceCaps::EnumerateModes(IDirect3D8* direct3d) {
    const UINT count = direct3d->GetAdapterModeCount(adapter_);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        // A mode the adapter will not report is skipped and leaves no trace in any map.
        if (FAILED(direct3d->EnumAdapterModes(adapter_, i, &mode))) continue;
        // Goes by the enum's numeric order: a display format at or after R5G6B5 is treated as
        // 16-bit and gets 16-bit back-buffer candidates, and any earlier one gets the A8R8G8B8 and
        // X8R8G8B8 pair.
        const bool sixteenBit = mode.Format >= D3DFMT_R5G6B5;
        const D3DFORMAT candidates[2] = {sixteenBit ? D3DFMT_R5G6B5 : D3DFMT_A8R8G8B8,
                                         sixteenBit ? D3DFMT_X1R5G5B5 : D3DFMT_X8R8G8B8};
        for (D3DFORMAT backBuffer : candidates) {
            if (FAILED(direct3d->CheckDeviceType(adapter_, deviceType_, mode.Format, backBuffer, windowed_ ? TRUE : FALSE)))
                continue;
            const FormatPair pair(mode.Format, backBuffer);
            // The pair's map entry exists even when no type passes, because
            // EnumerateMultiSampleTypes creates it first. That makes this test a reliable
            // once-per-pair guard, and the depth-stencil map is filled under the same guard.
            if (!multiSampleTypes_.count(pair)) {
                EnumerateMultiSampleTypes(direct3d, mode.Format, backBuffer);
                EnumerateDepthStencilFormats(direct3d, mode.Format, backBuffer);
            }
            // Keyed by display format only, so each display format is tested once, however many
            // modes and back buffers share it.
            if (!resourceFormats_[kRenderTargets].count(mode.Format)) EnumerateResourceFormats(direct3d, mode.Format);
            // One entry per accepted back buffer, so a resolution can appear twice with different
            // back-buffer formats.
            modes_.emplace_back(mode.Width, mode.Height, mode.RefreshRate, mode.Format, backBuffer);
        }
    }
}

void TD3D8DeviceCaps::EnumerateMultiSampleTypes(IDirect3D8* direct3d, D3DFORMAT display, D3DFORMAT backBuffer) {
    auto& list = multiSampleTypes_[FormatPair(display, backBuffer)];
    // A windowed device is tested against the display format, and a full-screen one against its
    // back-buffer format.
    const D3DFORMAT surface = windowed_ ? display : backBuffer;
    for (DWORD t = 0; t <= 16; ++t) {
        // Values 0 and 2 to 16 are tried, so NONE is in the list whenever the device accepts it.
        if (t == 1) continue;
        const auto type = static_cast<D3DMULTISAMPLE_TYPE>(t);
        if (SUCCEEDED(direct3d->CheckDeviceMultiSampleType(adapter_, deviceType_, surface, windowed_ ? TRUE : FALSE, type)))
            list.push_back(type);
    }
}

void TD3D8DeviceCaps::EnumerateDepthStencilFormats(IDirect3D8* direct3d, D3DFORMAT display, D3DFORMAT backBuffer) {
    auto& list = depthStencilFormats_[FormatPair(display, backBuffer)];
    for (D3DFORMAT format : kDepthStencilCandidates) {
        // A format is listed only if it is a depth-stencil surface format for this display format
        // and also matches this back-buffer format.
        if (SUCCEEDED(direct3d->CheckDeviceFormat(adapter_, deviceType_, display, D3DUSAGE_DEPTHSTENCIL,
                                                  D3DRTYPE_SURFACE, format)) &&
            SUCCEEDED(direct3d->CheckDepthStencilMatch(adapter_, deviceType_, display, backBuffer, format)))
            list.push_back(format);
    }
}

void TD3D8DeviceCaps::EnumerateResourceFormats(IDirect3D8* direct3d, D3DFORMAT display) {
    // Creates the display key in all seven maps before any test. A display format with no
    // supported formats therefore still counts as done for the guard in EnumerateModes, and still
    // gets its log line.
    for (auto& map : resourceFormats_) map[display];
    for (D3DFORMAT format : kResourceCandidates) {
        // 32 candidates times seven tests; the loop order keeps each list in candidate order.
        for (int l = 0; l < kResourceListCount; ++l) {
            if (SUCCEEDED(direct3d->CheckDeviceFormat(adapter_, deviceType_, display, kResourceTests[l].usage,
                                                      kResourceTests[l].type, format)))
                resourceFormats_[l][display].push_back(format);
        }
    }
}

void TD3D8DeviceCaps::SortModes() {
    // Stable, so modes with equal keys keep the order the adapter enumerated them in.
    std::stable_sort(modes_.begin(), modes_.end(), [](const TD3D8DisplayMode& a, const TD3D8DisplayMode& b) {
        return a.GetSortKey() < b.GetSortKey();
    });
}

const std::vector<D3DMULTISAMPLE_TYPE>* TD3D8DeviceCaps::GetMultiSampleTypes(D3DFORMAT display,
                                                                              D3DFORMAT backBuffer) const {
    return Find(multiSampleTypes_, FormatPair(display, backBuffer));
}

const std::vector<D3DFORMAT>* TD3D8DeviceCaps::GetDepthStencilFormats(D3DFORMAT display, D3DFORMAT backBuffer) const {
    return Find(depthStencilFormats_, FormatPair(display, backBuffer));
}

const std::vector<D3DFORMAT>* TD3D8DeviceCaps::GetResourceFormats(ResourceList list, D3DFORMAT display) const {
    if (list < 0 || list >= kResourceListCount) return nullptr;
    return Find(resourceFormats_[list], display);
}

void TD3D8DeviceCaps::WriteLog(std::FILE* file) const {
    std::fprintf(file, "***** %s %s Mode Info *****\r\n\r\n", GetDeviceTypeName(deviceType_),
                 windowed_ ? "Window" : "FullScreen");
    const auto pairLine = [](const FormatPair& p) {
        return std::string(GetFormatName(p.first)) + " - " + GetFormatName(p.second);
    };
    const auto formatLine = [](D3DFORMAT f) { return std::string(GetFormatName(f)); };
    // Sections follow a fixed order: multisample types, depth-stencil formats, the seven resource
    // lists in enum order, then the display modes in sorted order. Each map prints its keys in
    // ascending format value.
    WriteMap(file, "MultiSampleType Info", multiSampleTypes_, pairLine, GetMultiSampleTypeName);
    WriteMap(file, "DepthStencilFormat Info", depthStencilFormats_, pairLine, GetFormatName);
    for (int l = 0; l < kResourceListCount; ++l)
        WriteMap(file, kResourceTests[l].title, resourceFormats_[l], formatLine, GetFormatName);
    std::fprintf(file, "< DisplayMode Info >\r\n");
    for (const TD3D8DisplayMode& m : modes_)
        std::fprintf(file, " %u x %u (%s - %s) (%uHz)\r\n", m.GetWidth(), m.GetHeight(),
                     GetFormatName(m.GetDisplayFormat()), GetFormatName(m.GetBackBufferFormat()), m.GetRefreshRate());
    std::fprintf(file, "\r\n");
}
