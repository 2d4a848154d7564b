/*
 * Asks the Direct3D object once for every adapter's identifier and four capability records, kept
 * in two parallel vectors, and writes them out as the CR LF device log. The log finds an adapter's
 * records by position, so the enumeration order is what ties the two vectors together.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8AdapterList.h"

#include <cstdio>

#include "platform/win32_file.h"

TD3D8AdapterList::TD3D8AdapterList(IDirect3D8* direct3d) : direct3d_(direct3d) { Enumerate(); }

TD3D8AdapterList::~TD3D8AdapterList() = default;

void TD3D8AdapterList::Enumerate() {
    const UINT count = direct3d_->GetAdapterCount();
    for (UINT a = 0; a < count; ++a) {
        D3DADAPTER_IDENTIFIER8 identifier{};
        direct3d_->GetAdapterIdentifier(a, 0, &identifier);
        identifiers_.push_back(identifier);
        // The nesting puts adapter a's records at 4a to 4a+3, in the order HAL full screen, HAL
        // windowed, REF full screen, REF windowed; WriteDeviceLog slices caps_ by exactly that
        // position.
        for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF})
            for (bool windowed : {false, true})
                caps_.emplace_back(new TD3D8DeviceCaps(a, identifier, type, windowed, direct3d_));
    }
}

void TD3D8AdapterList::WriteDeviceLog(const std::string& path) const {
    // Binary mode keeps the explicit CR LF line ends as written, instead of letting text mode add
    // a second CR.
    std::FILE* file = std::fopen(platform::ResolvePath(path.c_str()).c_str(), "wb");
    if (!file) return;
    for (std::size_t a = 0; a < identifiers_.size(); ++a) {
        const D3DADAPTER_IDENTIFIER8& id = identifiers_[a];
        const DWORD high = static_cast<DWORD>(id.DriverVersion.HighPart);
        const DWORD low = id.DriverVersion.LowPart;
        const GUID& g = id.DeviceIdentifier;
        std::fprintf(file, "< Device Info >\r\n");
        std::fprintf(file, "Device: %.*s\r\n", MAX_DEVICE_IDENTIFIER_STRING, id.Description);
        std::fprintf(file, "Driver: %.*s\r\n", MAX_DEVICE_IDENTIFIER_STRING, id.Driver);
        // Each 32-bit half of the driver version holds two 16-bit parts; a HighPart of 0x00060014
        // prints as 6.20.
        std::fprintf(file, "Version: %u.%u.%u.%u\r\n", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
        std::fprintf(file, "VendorId: 0x%08X\r\n", id.VendorId);
        std::fprintf(file, "DeviceId: 0x%08X\r\n", id.DeviceId);
        std::fprintf(file, "SubSysId: 0x%08X\r\n", id.SubSysId);
        std::fprintf(file, "Revision: %u\r\n", id.Revision);
        std::fprintf(file, "DeviceIdentifier: %08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X\r\n", g.Data1, g.Data2,
                     g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                     g.Data4[7]);
        std::fprintf(file, "WHQLLevel: %u\r\n", id.WHQLLevel);
        std::fprintf(file, "\r\n");
        for (std::size_t r = 4 * a; r < 4 * a + 4 && r < caps_.size(); ++r) caps_[r]->WriteLog(file);
    }
    std::fclose(file);
}
