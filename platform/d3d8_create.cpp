/*
 * Builds the Direct3D 8 object: a mismatched SDK version yields null, a factory installed through
 * SetDirect3DFactory takes precedence, and otherwise the GL-backed object is created.
 */
#include "platform/d3d8.h"
#include "platform/d3d8_recording.h"
#include "platform/internal/d3d8_gl.h"

namespace platform {

namespace {
Direct3DFactory& Factory() {
    static Direct3DFactory factory;
    return factory;
}
}  // namespace

void SetDirect3DFactory(Direct3DFactory factory) { Factory() = std::move(factory); }

}  // namespace platform

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    if (platform::Factory()) return platform::Factory()(sdkVersion);
    return platform::d3d::CreateGlDirect3D();
}
