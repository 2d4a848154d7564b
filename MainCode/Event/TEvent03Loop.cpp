/*
 * Builds events 503 and 504 from one class, choosing the script, map, golem model and field map
 * from two-entry tables by the variant.
 */
#include "MainCode/Event/TEvent03Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

// By variant: event 503, event 504.
const char* const kScripts[2] = {"06.qksc/Event06_03", "06.qksc/Event06_04"};
const char* const kMaps[2] = {"map06/d07_07.msh", "map06/d07_07.msh"};
const char* const kGolems[2] = {"char06/golem06.tob", "char06/golem06.tob"};
const char* const kFieldMaps[2] = {"06.qkms/d07_05reboss", "06.qkms/d07_02reboss"};

// Any nonzero variant becomes 1, so a variant of 5 still reads the event 504 entries; only 0 gives
// event 503.
int VariantOf(int variant) { return variant != 0 ? 1 : 0; }

}  // namespace

// The base is built before variant_ is set, so the field map is chosen through VariantOf directly
// rather than through variant_.
TEvent03Loop::TEvent03Loop(TGameWnd* window, int variant)
    : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks,
                     {kFieldMaps[VariantOf(variant)], D3DXVECTOR3(-6.0f, 0.0f, 0.0f), D3DXVECTOR3(-1.0f, 0.0f, 0.0f)}),
      variant_(VariantOf(variant)) {
    stage_.Setup(false, 100.0f, 200.0f, 0xFFFFFFFF, 28.0f, D3DXVECTOR3(0.0f, 0.3f, -3.5f), D3DXVECTOR3(0.0f, 1.3f, 0.8f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event04_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event04_heroine.tob", "Sela", "SelaFrame", true);
    golemFrame_ = event::AddActor(scene, kGolems[variant_], "Golem", "GolemFrame", false);
    mapFrame_ = event::AddMap(scene, kMaps[variant_]);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    // The golem repeats its motion and never holds up the pair.
    cast_.extras.push_back({golemFrame_->FindMesh("Golem", false), true});
    Begin(window, kScripts[variant_]);
}

TEvent03Loop::~TEvent03Loop() = default;
