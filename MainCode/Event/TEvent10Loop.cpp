/*
 * Builds two pictures for one scene and walks them through a chain of steps. The still before
 * picture and the after picture, with the two actors and a map, are built up front but hang under
 * the scene only in turn. Text and TextPass run the text on black, Reveal shows the before picture
 * under the shake, SwapPictures trades it for the after picture once the screen is black, and
 * BlackPause hands over to the pair's fade-in and motions. holdCount_ is the one counter these
 * steps share, and each step that starts a count finds it at zero.
 */
#include "MainCode/Event/TEvent10Loop.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// A still mesh of the before picture, drawn in its materials' colours.
void AddStill(TFrame8* picture, const std::string& name, bool costume, std::uint16_t preset) {
    TMesh8 mesh = TMesh8::Load(name);
    // Only the hero and heroine stills get the costume scan; the weapon and the map keep their
    // loaded colours.
    if (costume) TPartyMember::ScanMeshColourRegion(mesh);
    mesh.SetMaterialPreset(preset, -1);
    // Preset 2000, which only the map is given here, takes its colours from the vertices; the
    // other stills use preset 2100 and draw their material colours.
    if (preset == 2000) mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    else mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8));
    picture->AddMesh(mesh);
}

}  // namespace

TEvent10Loop::TEvent10Loop(TGameWnd* window)
    : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks),
      beforeScene_(CreateFrame("BeforeScene")),
      afterScene_(CreateFrame("AfterScene")) {
    // Text on black comes first; the pair's fade-in follows the pictures.
    SetStep(&TEvent10Loop::Text);
    shake_.Set(0.1f, -0.1f, 2, 8, true);
    stage_.Setup(false, 100.0f, 200.0f, 0xFFFFFFFF, 20.0f, D3DXVECTOR3(-4.5f, 3.5f, 6.0f), D3DXVECTOR3(10.0f, 0.0f, 2.0f));

    TFrame8* before = beforeScene_.Get();
    AddStill(before, "event06/event01_hero.msh", true, 2100);
    AddStill(before, "event06/event01_heroine.msh", true, 2100);
    AddStill(before, "event06/event01_wep.msh", false, 2100);
    AddStill(before, "event06/event01_map.msh", false, 2000);

    TFrame8* after = afterScene_.Get();
    heroFrame_ = event::AddActor(after, "event06/event10_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(after, "event06/event10_heroine.tob", "Sela", "SelaFrame", true);
    heroFrame_->SetPositionXYZ(0.0f, 0.0f, 0.8f);
    heroineFrame_->SetPositionXYZ(0.0f, 0.0f, -0.8f);
    heroFrame_->LookAtFrame(after, heroineFrame_.Get(), 4);
    heroineFrame_->LookAtFrame(after, heroFrame_.Get(), 4);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    heroFrame_->Rotate(up, 3.1415927f, true);
    heroineFrame_->Rotate(up, 3.1415927f, true);
    TMesh8 map = TMesh8::Load("event06/r00_06_b.msh");
    map.SetMaterialPreset(2000, -1);
    map.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    after->AddMesh(map);
    // These names match the mesh names given to AddActor above, so each lookup finds the mesh just
    // added.
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    // The after picture's first motion starts on the hero, then the heroine.
    cast_.heroStartsFirstMotion = true;

    Begin(window, "06.qksc/Event06_10");
}

TEvent10Loop::~TEvent10Loop() = default;

// The before picture is checked first; the two never hang together here, since SwapPictures
// detaches it before adding the after picture.
int TEvent10Loop::GetPicture() const {
    if (beforeScene_->GetParent()) return 1;
    return afterScene_->GetParent() ? 2 : 0;
}

// The steps before the pair's fade-in shade the overlay themselves, so it must be drawn during
// them too.
bool TEvent10Loop::ShowsOverlay() const {
    return TPairEventLoop::ShowsOverlay() || IsStep(&TEvent10Loop::Reveal) || IsStep(&TEvent10Loop::SwapPictures) ||
           IsStep(&TEvent10Loop::BlackPause);
}

// holdCount_ rises only on calls where the script waits: the 31st such call returns true and
// resets it to zero.
bool TEvent10Loop::CountText() {
    event::StepScript();
    if (!TScriptManager::GetInstance()->GetWait()) return false;
    if (++holdCount_ <= kTextTicks) return false;
    holdCount_ = 0;
    return true;
}

int TEvent10Loop::Text() {
    if (CountText()) {
        TScriptManager::GetInstance()->SetWait(false);
        SetStep(&TEvent10Loop::TextPass);
    }
    return kContinue;
}

// Going back to Text without clearing the wait makes Text count the same wait again: the first
// wait shows for 31 waiting calls, waits two to seven for 62 each, and the eighth for 31 before
// the picture appears.
int TEvent10Loop::TextPass() {
    if (!CountText()) return kContinue;
    // Each pass holds the wait through step 1 once more; the seventh shows the picture.
    if (++passCount_ != kTextPasses) {
        SetStep(&TEvent10Loop::Text);
        return kContinue;
    }
    passCount_ = 0;
    TScriptManager::GetInstance()->SetWait(false);
    stage_.AimCamera();
    stage_.scene->AddChild(beforeScene_);
    SetStep(&TEvent10Loop::Reveal);
    return kContinue;
}

int TEvent10Loop::Reveal() {
    shake_.Step();
    stage_.targetFrame->SetPositionXYZ(5.0f, shake_.Value(), 2.0f);
    stage_.AimCamera();
    event::StepScript();
    const bool fading = stage_.FadeInStep();
    const bool shaken = shake_.GetDone() >= 8;
    TScriptManager* scripts = TScriptManager::GetInstance();
    // Nothing is held until the script waits, the fade has reached clear and shake_ reports 8
    // done.
    if (!scripts->GetWait() || fading || !shaken) return kContinue;
    // A zero count marks the first such call: the sound plays once and the count jumps to 2, so
    // the hold ends on the 50th qualifying call, when the count reaches 51.
    if (holdCount_ == 0) {
        if (TSoundCache* effects = event::Cache(0)) effects->Restart(kSeReveal);
        holdCount_ = 1;
    }
    if (++holdCount_ > kRevealTicks) {
        scripts->SetWait(false);
        SetStep(&TEvent10Loop::SwapPictures);
    }
    return kContinue;
}

int TEvent10Loop::SwapPictures() {
    stage_.AimCamera();
    event::StepScript();
    const bool fading = stage_.FadeOutStep();
    // The wait is left set here; Release clears it after the fade-in.
    if (fading || !TScriptManager::GetInstance()->GetWait()) return kContinue;
    holdCount_ = 0;
    // Position 0 holds the fade at its start of 1, so the after picture begins black with 100
    // steps toward clear.
    stage_.fade.Set(1.0f, 0.0f, 100, 0);
    beforeScene_->Detach();
    stage_.scene->AddChild(afterScene_);
    stage_.cameraFrame->SetPositionXYZ(-1.13f, 1.27f, 2.19f);
    stage_.targetFrame->SetPositionXYZ(0.7f, 0.5f, -0.4f);
    SetStep(&TEvent10Loop::BlackPause);
    return kContinue;
}

int TEvent10Loop::BlackPause() {
    // The count came to zero in SwapPictures, so the black pause lasts 101 calls.
    if (++holdCount_ > kBlackTicks) SetStep(&TEvent10Loop::FadeIn);
    return kContinue;
}

// The after picture is in; the wait the swap held is released before the motions.
void TEvent10Loop::FadedIn() { SetStep(&TEvent10Loop::Release); }

int TEvent10Loop::Release() {
    stage_.AimCamera();
    event::StepScript();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->GetWait()) {
        scripts->SetWait(false);
        SetStep(&TEvent10Loop::RunStep);
    }
    return kContinue;
}

void TEvent10Loop::End() {
    // Watched or skipped, the chapter is over.
    if (TGameData* data = GetGameData()) {
        data->SetSavePoint(kSavePoint);
        data->SetFlag(kEndFlag, 1);
    }
    event::EndIntoSave(window_, kMusic);
}
