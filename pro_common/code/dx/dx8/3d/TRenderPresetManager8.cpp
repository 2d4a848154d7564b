/*
 * Keeps one manager, reached through g_current and owned by the counted pointer from Held, whose
 * map holds a preset per code of the table plus the hide preset at code 0. Create builds the
 * presets and records their state blocks; OnDeviceLost deletes the blocks and empties the map;
 * OnDeviceReset builds everything again. The map is ordered by code, so FlushAll visits presets in
 * ascending code.
 */
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"

#include "pro_common/code/dx/dx8/3d/TDrawQueue8.h"

namespace {

TCountedPtr<TRenderPresetManager8>& Held() {
    static TCountedPtr<TRenderPresetManager8> held;
    return held;
}
TRenderPresetManager8* g_current = nullptr;

// One table row: the code followed by the arguments handed to TDrawQueue8, in the order of its
// constructor.
struct PresetSpec {
    std::uint16_t code;
    std::uint8_t sortMode;
    DWORD z, zWrite, blend;
    D3DCULL cull;
    DWORD fog;
    D3DBLEND src, dest;
};

constexpr PresetSpec kPresets[] = {
    {1100, 1, 0, 0, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {1200, 1, 1, 1, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {1300, 1, 1, 1, 0, D3DCULL_NONE, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {2000, 0, 1, 1, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2100, 0, 1, 1, 1, D3DCULL_NONE, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2200, 0, 1, 0, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2300, 0, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {3000, 0, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {4000, 0, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
    {4100, 0, 0, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
    {5000, 0, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
};

}  // namespace

void TRenderPresetManager8::Create() {
    // A second Create first tears down the existing manager, so its state blocks are deleted
    // before new ones are recorded.
    if (g_current) Destroy();
    Held() = TCountedPtr<TRenderPresetManager8>(new TRenderPresetManager8);
    g_current = Held().Get();
    BuildPresets();
}

void TRenderPresetManager8::Destroy() {
    if (!g_current) return;
    // The blocks are deleted while the presets still exist, before the manager that holds them
    // goes.
    OnDeviceLost();
    Held().Destroy();
    Held() = TCountedPtr<TRenderPresetManager8>();
    g_current = nullptr;
}

void TRenderPresetManager8::OnDeviceLost() {
    if (!g_current) return;
    for (auto& [code, preset] : g_current->presets_) preset->ReleaseBlock();
    g_current->presets_.clear();
}

void TRenderPresetManager8::OnDeviceReset() { BuildPresets(); }

void TRenderPresetManager8::BuildPresets() {
    for (const PresetSpec& p : kPresets)
        AddPreset(p.code, new TDrawQueue8(p.sortMode, p.z, p.zWrite, p.blend, p.cull, p.fog, p.src, p.dest));
    AddPreset(0, new THidePreset8);
}

// The counted pointer takes the preset at once, so a refused preset is still freed. A block is
// recorded only for a new code while a manager exists.
void TRenderPresetManager8::AddPreset(std::uint16_t code, TRenderPreset8* preset) {
    TCountedPtr<TRenderPreset8> held(preset);
    // A code already present keeps its preset; the newcomer goes with held.
    if (!g_current || !g_current->presets_.emplace(code, held).second) return;
    preset->RecordBlock();
}

TRenderPreset8* TRenderPresetManager8::GetPreset(std::uint16_t code) {
    if (!g_current) return nullptr;
    const auto it = g_current->presets_.find(code);
    return it == g_current->presets_.end() ? nullptr : it->second.Get();
}

void TRenderPresetManager8::FlushAll() {
    if (!g_current) return;
    for (auto& [code, preset] : g_current->presets_) preset->Flush();
}

// Reads the static table, not the live map, so the answer holds with no manager or after a device
// loss.
bool TRenderPresetManager8::IsPresetCode(std::uint16_t code) {
    if (code == 0) return true;
    for (const PresetSpec& p : kPresets)
        if (p.code == code) return true;
    return false;
}

TRenderPresetManager8* TRenderPresetManager8::GetCurrent() { return g_current; }
std::size_t TRenderPresetManager8::GetPresetCount() { return g_current ? g_current->presets_.size() : 0; }
