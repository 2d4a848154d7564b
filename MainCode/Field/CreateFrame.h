// The one maker of frames for game code: every object, effect and scene builds its frames
// here, so a frame always starts without a parent and owned by a counted pointer.
#pragma once

#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

void CreateFrame(TCountedPtr<TFrame8>* out, const std::string& name, const D3DXMATRIX& local);

// The same, returning the pointer.
TCountedPtr<TFrame8> CreateFrame(const std::string& name, const D3DXMATRIX& local);
// A frame with the identity matrix.
TCountedPtr<TFrame8> CreateFrame(const std::string& name);
