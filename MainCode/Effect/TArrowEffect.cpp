/*
 * Builds the arrow effect: a prototype loads the arrow mesh into its own frame, each clone gets a
 * new frame holding a mirrored clone of that mesh, and every update counts the lifetime down.
 */
#include "MainCode/Effect/TArrowEffect.h"

#include "MainCode/Field/CreateFrame.h"

TArrowEffect::TArrowEffect(int lifetime) : TEffect(TCountedPtr<TFrame8>()), lifetime_(lifetime) {
    SetRoot(CreateFrame("arrow"));
    TMesh8 mesh = LoadMesh("arw00.msh");
    mesh.SetName("arrow");
    GetRoot()->AddMesh(mesh);
    mesh_ = GetRoot()->FindMesh("arrow", false);
}

TArrowEffect::TArrowEffect(const TArrowEffect& prototype)
    : TEffect(TCountedPtr<TFrame8>()), lifetime_(prototype.lifetime_) {
    SetRoot(CreateFrame("arrow"));
    if (prototype.mesh_) GetRoot()->AddMesh(prototype.mesh_->CloneMirrored(0));
}

TArrowEffect::~TArrowEffect() = default;

bool TArrowEffect::Update() {
    // With lifetime 10, the tenth call kills the effect and returns false.
    if (--lifetime_ <= 0) Kill();
    return IsAlive();
}
