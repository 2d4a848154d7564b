#include "pro_common/code/TUtility/TDXVersion.h"

#include "platform/win32_sysinfo.h"

// The device layer runs on OpenGL 3.3 core: where such a context can be made, everything the
// game needs of Direct3D 8 is there. A host that has a display system but no such context
// has the older layers only; a host without any display has none.
std::uint32_t GetDXVersion() {
    if (platform::CanCreateOpenGLContext(3, 3)) return 0x801;
    if (platform::CanCreateOpenGLContext(1, 0)) return 0x700;
    return 0;
}

std::string TDXVersion::TextOf(std::uint32_t version) {
    switch (version) {
        case 0: return "No DirectX installed";
        case 0x100: return "DirectX 1";
        case 0x200: return "DirectX 2";
        case 0x300: return "DirectX 3";
        case 0x500: return "DirectX 5";
        case 0x600: return "DirectX 6";
        case 0x601: return "DirectX 6.1";
        case 0x700: return "DirectX 7";
        case 0x800: return "DirectX 8";
        case 0x801: return "DirectX 8.1 or better";
        default: return "Unknown Version";
    }
}

TDXVersion::TDXVersion() : version_(GetDXVersion()), text_(TextOf(version_)) {}

TDXVersion::~TDXVersion() = default;
