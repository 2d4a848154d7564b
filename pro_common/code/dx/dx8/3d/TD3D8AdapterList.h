// Everything the Direct3D object offers, asked once: each adapter's identifier and four
// capability records (hardware full screen, hardware windowed, reference full screen,
// reference windowed), and the plain-text report of it all.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TD3D8DeviceCaps.h"

class TD3D8AdapterList {
public:
    // Enumerates at once; the Direct3D object is not owned.
    explicit TD3D8AdapterList(IDirect3D8* direct3d);
    virtual ~TD3D8AdapterList();

    TD3D8AdapterList(const TD3D8AdapterList&) = delete;
    TD3D8AdapterList& operator=(const TD3D8AdapterList&) = delete;

    unsigned GetCapsCount() const { return static_cast<unsigned>(caps_.size()); }
    // No bounds check.
    TD3D8DeviceCaps* GetCaps(unsigned index) const { return caps_[index].Get(); }
    const std::vector<D3DADAPTER_IDENTIFIER8>& GetIdentifiers() const { return identifiers_; }

    // A log that cannot be created is left out silently.
    void WriteDeviceLog(const std::string& path) const;

private:
    void Enumerate();

    IDirect3D8* direct3d_;
    std::vector<D3DADAPTER_IDENTIFIER8> identifiers_;
    std::vector<TCountedPtr<TD3D8DeviceCaps>> caps_;
};
