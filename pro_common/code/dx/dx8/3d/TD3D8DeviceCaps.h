// What one device type of one adapter offers, for full screen or for a window: its display
// modes (sorted), the multisample types and depth-stencil formats of each display and
// back-buffer format pair, and seven lists of resource formats per display format.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8DisplayMode.h"

class TD3D8DeviceCaps {
public:
    using FormatPair = std::pair<D3DFORMAT, D3DFORMAT>;  // display, back buffer

    // The resource lists, in their order.
    enum ResourceList {
        kRenderTargets,
        kTextures,
        kCubeTextures,
        kVolumeTextures,
        kRenderTargetTextures,
        kRenderTargetCubeTextures,
        kRenderTargetVolumeTextures,
        kResourceListCount
    };

    // Enumerates and sorts at once.
    TD3D8DeviceCaps(UINT adapter, const D3DADAPTER_IDENTIFIER8& identifier, D3DDEVTYPE deviceType, bool windowed,
                    IDirect3D8* direct3d);
    virtual ~TD3D8DeviceCaps();

    UINT GetAdapter() const { return adapter_; }
    const D3DADAPTER_IDENTIFIER8& GetIdentifier() const { return identifier_; }
    unsigned GetModeCount() const { return static_cast<unsigned>(modes_.size()); }
    const TD3D8DisplayMode* GetMode(unsigned index) const { return &modes_[index]; }
    D3DDEVTYPE GetDeviceType() const { return deviceType_; }
    bool IsWindowed() const { return windowed_; }

    // Null for a pair or display format the record does not know.
    const std::vector<D3DMULTISAMPLE_TYPE>* GetMultiSampleTypes(D3DFORMAT display, D3DFORMAT backBuffer) const;
    const std::vector<D3DFORMAT>* GetDepthStencilFormats(D3DFORMAT display, D3DFORMAT backBuffer) const;
    const std::vector<D3DFORMAT>* GetResourceFormats(ResourceList list, D3DFORMAT display) const;
    const std::vector<D3DFORMAT>* GetTextureFormats(D3DFORMAT display) const {
        return GetResourceFormats(kTextures, display);
    }

    // The record's part of the device log, lines ending in CR LF.
    void WriteLog(std::FILE* file) const;

private:
    void EnumerateModes(IDirect3D8* direct3d);
    void EnumerateMultiSampleTypes(IDirect3D8* direct3d, D3DFORMAT display, D3DFORMAT backBuffer);
    void EnumerateDepthStencilFormats(IDirect3D8* direct3d, D3DFORMAT display, D3DFORMAT backBuffer);
    void EnumerateResourceFormats(IDirect3D8* direct3d, D3DFORMAT display);
    void SortModes();

    UINT adapter_;
    D3DADAPTER_IDENTIFIER8 identifier_;
    D3DDEVTYPE deviceType_;
    bool windowed_;
    std::vector<TD3D8DisplayMode> modes_;
    std::map<FormatPair, std::vector<D3DMULTISAMPLE_TYPE>> multiSampleTypes_;
    std::map<FormatPair, std::vector<D3DFORMAT>> depthStencilFormats_;
    std::map<D3DFORMAT, std::vector<D3DFORMAT>> resourceFormats_[kResourceListCount];
};

// Names as the device log writes them and setting.ini gives them; "unknown" for any other.
const char* GetDeviceTypeName(D3DDEVTYPE type);
const char* GetFormatName(D3DFORMAT format);
const char* GetMultiSampleTypeName(D3DMULTISAMPLE_TYPE type);
// The format of a name of GetFormatName, D3DFMT_UNKNOWN for any other text.
D3DFORMAT GetFormatFromName(const std::string& name);
// The type of a name of GetMultiSampleTypeName, D3DMULTISAMPLE_NONE for any other text.
D3DMULTISAMPLE_TYPE GetMultiSampleTypeFromName(const std::string& name);
