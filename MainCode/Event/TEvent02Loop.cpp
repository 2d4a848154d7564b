/*
 * Builds event 502: besides the pair, three villagers are placed from the parallel tables of
 * models and places, and each villager's mesh is added to cast_.extras as a repeating extra before
 * the script begins.
 */
#include "MainCode/Event/TEvent02Loop.h"

#include <cstdio>

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

// Both tables are indexed by villager number and must keep kVillagers entries in the same order.
const char* const kVillagerModels[TEvent02Loop::kVillagers] = {"char06/npc10_01.tob", "char06/npc10_02.tob",
                                                               "char06/npc11_01.tob"};
const D3DXVECTOR3 kVillagerPlaces[TEvent02Loop::kVillagers] = {D3DXVECTOR3(2.5f, 0.0f, 2.0f),
                                                               D3DXVECTOR3(-0.8f, 0.0f, 3.0f),
                                                               D3DXVECTOR3(0.0f, 0.0f, 2.0f)};

// Gives "white0" to "white2"; the same name names the actor in AddActor and the mesh in FindMesh,
// so the two must stay equal.
std::string VillagerName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "white%d", i);
    return name;
}

}  // namespace

TEvent02Loop::TEvent02Loop(TGameWnd* window)
    : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks,
                     {"06.qkms/d07_00", D3DXVECTOR3(0.0f, 0.0f, -12.0f), D3DXVECTOR3(0.0f, 0.0f, -1.0f)}) {
    stage_.Setup(true, 30.0f, 35.0f, 0x00000000, 35.0f, D3DXVECTOR3(-3.25f, 1.47f, -2.6f),
                 D3DXVECTOR3(2.1f, 0.4f, 2.8f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event03_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event03_heroine.tob", "Sela", "SelaFrame", true);
    for (int i = 0; i < kVillagers; ++i) {
        villagerFrames_[i] = event::AddActor(scene, kVillagerModels[i], VillagerName(i), "WhiteFrame", true);
        villagerFrames_[i]->SetPosition(kVillagerPlaces[i]);
    }
    mapFrame_ = event::AddMap(scene, "map06/d07_00.msh");
    mapFrame_->Translate(0.0f, 0.0f, 0.0f, true);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    // The villagers repeat their motion and never hold up the pair.
    for (int i = 0; i < kVillagers; ++i) cast_.extras.push_back({villagerFrames_[i]->FindMesh(VillagerName(i), false), true});
    Begin(window, "06.qksc/Event06_02");
}

TEvent02Loop::~TEvent02Loop() = default;
