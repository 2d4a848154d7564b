/*
 * Builds event 505 with a third actor, "Red", whose mesh goes in cast_.third so that
 * TPairEventLoop plays its motions along with the pair's; Red is shifted 0.5 along x, and the map
 * is moved down and back before the script begins.
 */
#include "MainCode/Event/TEvent05Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TEvent05Loop::TEvent05Loop(TGameWnd* window)
    : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks,
                     {"06.qkms/d07_10boss", D3DXVECTOR3(0.0f, 16.0f, 64.0f), D3DXVECTOR3(0.0f, 0.0f, -1.0f)}) {
    stage_.Setup(true, 25.0f, 30.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 1.907f, -3.15f),
                 D3DXVECTOR3(0.0f, 0.4f, 0.12f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event05_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event05_heroine.tob", "Sela", "SelaFrame", true);
    redFrame_ = event::AddActor(scene, "event06/event05_red.tob", "Red", "RedFrame", false);
    redFrame_->Translate(0.5f, 0.0f, 0.0f, true);
    mapFrame_ = event::AddMap(scene, "map06/d07_10.msh");
    // TEvent06Loop uses this same offset for this map.
    mapFrame_->Translate(0.0f, -16.0f, -68.0f, true);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    // "Red" plays every motion with the pair; the heroine's motion still sets the pace.
    cast_.third = redFrame_->FindMesh("Red", false);
    Begin(window, "06.qksc/Event06_05");
}

TEvent05Loop::~TEvent05Loop() = default;
