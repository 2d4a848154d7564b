// The Direct3D object over OpenGL, for Direct3DCreate8.
#pragma once

#include "platform/d3d8.h"

namespace platform::d3d {

IDirect3D8* CreateGlDirect3D();

}  // namespace platform::d3d
