// The registry of mesh drawers: it makes the engine's drawers when the device is created,
// keeps those game code registers, runs their device hooks around a reset, and picks the
// default drawer of every new mesh. It also holds the system information probe.
#pragma once

#include <vector>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TMeshDrawer8.h"

class TMesh8;
class TSystemInfo;

class TShaderManager8 {
public:
    // Device hooks.
    static void Create();
    static void Destroy();
    static void ReleaseAll();
    static void CreateAll();

    static void Register(const TCountedPtr<TMeshDrawer8>& drawer);
    // A new material-colour drawer for a mesh of one key, else a new tweening one (flags 3).
    static TCountedPtr<TMeshDrawer8> SelectDrawer(const TMesh8& mesh);
    static const std::vector<TCountedPtr<TMeshDrawer8>>& GetDrawers();
    // The system information probe made with the drawers.
    static TSystemInfo* GetSystemInfo();
};
