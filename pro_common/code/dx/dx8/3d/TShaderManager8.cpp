/*
 * Keeps the registered drawers in a static vector of counted pointers, with the system information
 * probe beside them. Create makes the probe, runs the release hooks of any earlier drawers, drops
 * them, then registers the engine's set. Destroy releases and drops the drawers and frees the
 * probe. ReleaseAll and CreateAll run every drawer's shader hooks around a device reset.
 */
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"

#include "pro_common/code/TUtility/TSystemInfo.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

std::vector<TCountedPtr<TMeshDrawer8>>& Drawers() {
    static std::vector<TCountedPtr<TMeshDrawer8>> drawers;
    return drawers;
}

TCountedPtr<TSystemInfo>& SystemInfo() {
    static TCountedPtr<TSystemInfo> info;
    return info;
}

}  // namespace

void TShaderManager8::Create() {
    SystemInfo() = TCountedPtr<TSystemInfo>(new TSystemInfo);
    // Drawers left from an earlier Create get their release hook before the vector is emptied.
    ReleaseAll();
    Drawers().clear();
    Register(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    Register(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8));
    Register(TCountedPtr<TMeshDrawer8>(new TModulatedColorDrawer8));
    // Flag sets in this order: both blends, colour only, texture only, none.
    for (std::uint32_t flags : {3u, 1u, 2u, 0u}) Register(TCountedPtr<TMeshDrawer8>(new TVertexColorMorphDrawer8(flags)));
    for (std::uint32_t flags : {3u, 1u, 2u, 0u}) Register(TCountedPtr<TMeshDrawer8>(new TMaterialColorMorphDrawer8(flags)));
    Register(TCountedPtr<TMeshDrawer8>(new TMorphDrawer8(true, true)));
    Register(TCountedPtr<TMeshDrawer8>(new TMorphDrawer8(true, false)));
    Register(TCountedPtr<TMeshDrawer8>(new TMorphDrawer8(false, true)));
    Register(TCountedPtr<TMeshDrawer8>(new TMorphDrawer8(false, false)));
}

void TShaderManager8::Destroy() {
    ReleaseAll();
    Drawers().clear();
    SystemInfo().Destroy();
    SystemInfo() = TCountedPtr<TSystemInfo>();
}

void TShaderManager8::ReleaseAll() {
    for (auto& d : Drawers()) d->ReleaseShader();
}

void TShaderManager8::CreateAll() {
    for (auto& d : Drawers()) d->CreateShader();
}

// The shader hook runs before the drawer joins the list, so a drawer registered after CreateAll is
// also prepared.
void TShaderManager8::Register(const TCountedPtr<TMeshDrawer8>& drawer) {
    drawer->CreateShader();
    Drawers().push_back(drawer);
}

TCountedPtr<TMeshDrawer8> TShaderManager8::SelectDrawer(const TMesh8& mesh) {
    // Each call makes a fresh drawer, not one taken from the registry.
    if (mesh.GetKeyCount() == 1) return TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8);
    return TCountedPtr<TMeshDrawer8>(new TMaterialColorMorphDrawer8(3));
}

const std::vector<TCountedPtr<TMeshDrawer8>>& TShaderManager8::GetDrawers() { return Drawers(); }
TSystemInfo* TShaderManager8::GetSystemInfo() { return SystemInfo().Get(); }
