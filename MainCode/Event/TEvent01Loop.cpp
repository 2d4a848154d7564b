/*
 * Sets up event 501's stage, adds the hero, the heroine and the map, hands the two meshes to cast_
 * for TPairEventLoop to drive, and begins the script; the base also receives a field map, position
 * and direction for after the scene.
 */
#include "MainCode/Event/TEvent01Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TEvent01Loop::TEvent01Loop(TGameWnd* window)
    : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks,
                     {"06.qkms/d08_00", D3DXVECTOR3(0.0f, 0.0f, 10.0f), D3DXVECTOR3(0.0f, 0.0f, -1.0f)}) {
    stage_.Setup(true, 30.0f, 35.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 0.380762f, -4.194755f),
                 D3DXVECTOR3(0.0f, 1.5f, 0.1f));
    heroFrame_ = event::AddActor(stage_.scene.Get(), "event06/event02_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(stage_.scene.Get(), "event06/event02_heroine.tob", "Sela", "SelaFrame", true);
    mapFrame_ = event::AddMap(stage_.scene.Get(), "map06/d08_00.msh");
    mapFrame_->Translate(0.0f, 0.0f, -10.0f, true);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    Begin(window, "06.qksc/Event06_01");
}

TEvent01Loop::~TEvent01Loop() = default;
