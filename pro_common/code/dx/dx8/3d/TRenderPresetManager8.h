// The one set of render presets, by code: 0 HIDE, 1100 ZDISOPAQUE, 1200 OPAQUE,
// 1300 OPAQUENOTCULL, 2000 ALPHA, 2100 ALPHANOTCULL, 2200 ZWNALPHA, 2300 ZWNALPHANOTCULL,
// 3000 MUL, 4000 ADD, 4100 ZDISADD, 5000 REND_DESTINVERSE. Made when the device is created,
// rebuilt around a device reset, flushed once per frame in ascending code.
#pragma once

#include <cstdint>
#include <map>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TRenderPreset8.h"

class TRenderPresetManager8 {
public:
    // Device hooks.
    static void Create();
    static void Destroy();
    static void OnDeviceLost();
    static void OnDeviceReset();

    static void BuildPresets();
    static void AddPreset(std::uint16_t code, TRenderPreset8* preset);
    // The preset of a code; null for a code outside the table or while no manager exists.
    static TRenderPreset8* GetPreset(std::uint16_t code);
    static void FlushAll();

    // Whether a code is one of the twelve.
    static bool IsPresetCode(std::uint16_t code);
    static TRenderPresetManager8* GetCurrent();
    static std::size_t GetPresetCount();

private:
    std::map<std::uint16_t, TCountedPtr<TRenderPreset8>> presets_;
};
