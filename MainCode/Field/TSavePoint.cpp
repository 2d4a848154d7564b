/*
 * The constructor loads the save-point mesh into its own frame at the given point and hangs it
 * under the scene frame. Each tick, Update compares the player's distance with kRadius. Within it,
 * the talk with this id begins and the glow is spawned whenever BeginTalk accepts. On leaving, the
 * talk ends only if this point began it.
 */
#include "MainCode/Field/TSavePoint.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TSavePoint::TSavePoint(TFieldScene* scene, int id, const D3DXVECTOR3* position)
    : TFieldObject(scene), id_(id), position_(*position), frame_(CreateFrame("savPointFrm")) {
    TMesh8 mesh = TMesh8::Load("effect/savepoint.msh");
    // Preset 4000 is one of those the area manager leaves unchanged.
    mesh.SetMaterialPreset(4000);
    frame_->AddMesh(mesh);
    // Kept out of the frame tree's colour changes that touch enabled frames only.
    frame_->SetEnabled(false);
    frame_->SetPositionXYZ(position_.x, position_.y + 0.01f, position_.z);
    if (scene && scene->GetSceneFrame()) scene->GetSceneFrame()->AddChild(frame_);
}

TSavePoint::~TSavePoint() = default;

int TSavePoint::Update() {
    TFieldScene* scene = GetScene();
    TPartyMember* player = scene ? scene->GetPlayer() : nullptr;
    if (!player) return 1;
    const D3DXVECTOR3 d = position_ - player->GetPosition();
    if (D3DXVec3Length(&d) < kRadius) {
        // BeginTalk is asked on every tick the player stands within 1 unit, and the glow spawns on
        // each tick it returns true.
        if (player->BeginTalk(id_)) {
            began_ = true;
            if (TEffectManager* effects = scene->GetEffectManager()) {
                D3DXVECTOR3 at;
                frame_->GetPosition(&at);
                const D3DXVECTOR3 direction(0, 0, 1);
                // A bluish glow at the frame's position, facing +z and unscaled.
                const float colour[4] = {0.4f, 0.4f, 0.8f, 1.0f};
                const D3DXVECTOR3 scale(1, 1, 1);
                effects->Spawn(kGlowEffect, &at, &direction, scene->GetSceneFrame(), scene, colour, &scale);
            }
        }
    } else if (began_) {
        began_ = false;
        player->EndTalk();
    }
    return 1;
}
