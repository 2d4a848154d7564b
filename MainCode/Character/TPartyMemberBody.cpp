// The party member's sounds: footsteps by ground, voices with their cool-down, the death voice
// and the voices of skill moves; and the preparation every party model gets.
#include <algorithm>
#include <cstring>
#include <vector>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Effect/TEffectManager.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

constexpr int kFootstep = 1000;
constexpr int kFootstepRun = 1500;
// Footsteps on this ground raise dust.
constexpr std::uint32_t kDustyGround = 7;
constexpr int kDustEffect = 35;
// The heroine's voices are numbered a thousand above the hero's.
constexpr int kHeroineVoices = 1000;
// The costume of the hero; the heroine's is the next flag.
constexpr std::int32_t kCostumeFlagOfHero = 560;

// Ticks of cool-down for a voice of the length in milliseconds: one per 16 ms.
int CoolDownOf(TSoundCache* cache, int id) {
    return static_cast<int>(static_cast<double>(cache->GetLength(static_cast<unsigned>(id))) * 0.0625);
}

}  // namespace

void TPartyMember::PlaySe(int soundId) {
    if (soundId == kFootstep || soundId == kFootstepRun) {
        soundId += static_cast<int>(surfaceCode_);
        if (surfaceCode_ == kDustyGround && effectManager_) {
            D3DXVECTOR3 at = GetPosition();
            at.y += 0.02f;
            const D3DXVECTOR3 direction(0, 0, 1), scale(1, 1, 1);
            static const float kDust[4] = {0.4f, 0.35f, 0.15f, 1.0f};
            effectManager_->Spawn(kDustEffect, &at, &direction, GetReferenceFrame(), scene_, kDust, &scale);
        }
    }
    if (TSoundCache* cache = seSet_.GetCache()) cache->Restart(static_cast<unsigned>(soundId));
}

void TPartyMember::PlayVoice(int voiceId) {
    if (voiceCoolDown_ > 0) return;
    if (memberIndex_ != 0) voiceId += kHeroineVoices;
    TSoundCache* cache = voiceSet_.GetCache();
    if (!cache) return;
    voiceCoolDown_ = CoolDownOf(cache, voiceId);
    cache->Restart(static_cast<unsigned>(voiceId));
}

void TPartyMember::PlayDeathVoice() {
    const int voiceId = memberIndex_ == 0 ? 106 : 1100;
    TSoundCache* cache = voiceSet_.GetCache();
    if (!cache) return;
    voiceCoolDown_ = CoolDownOf(cache, voiceId);
    cache->Restart(static_cast<unsigned>(voiceId));
}

int TPartyMember::ChooseActionVoice(int memberIndex, int actionCode) {
    const int base = memberIndex != 0 ? kHeroineVoices : 0;
    // The codes of the two skill ranges share their voices.
    const int c = actionCode >= 11000 && actionCode <= 11059 ? actionCode - 1000 : actionCode;
    if (c < 10000 || c > 10059) return base + actionCode;
    const int group = (c - 10000) / 10;  // 150, 200, ... 400
    const int plain = 150 + 50 * group;
    if (c % 10 != 6) return base + plain;
    const unsigned variants = group == 0 ? 4 : group == 4 ? 2 : 3;
    return base + plain + 1 + static_cast<int>(TRandom::Next() % variants);
}

void TPartyMember::PlayActionVoice(int actionCode) {
    if (TSoundCache* cache = voiceSet_.GetCache())
        cache->Restart(static_cast<unsigned>(ChooseActionVoice(memberIndex_, actionCode)));
}

void TPartyMember::ScanMeshColourRegion(TMesh8& mesh) {
    const int faces = mesh.GetFaceCount();
    WORD* indices = faces > 0 ? mesh.LockIndices() : nullptr;
    if (indices) {
        const int vertices = mesh.GetVertexCount();
        const BYTE* v = mesh.LockVerticesReadOnly(0);
        const auto inCell = [&](WORD index) {
            // A damaged index names no vertex and no costume.
            if (!v || index >= vertices) return false;
            float uv[2];
            std::memcpy(uv, v + static_cast<std::size_t>(index) * TMeshFile::kVertexSize + TMeshFile::kUVOffset,
                        sizeof uv);
            return uv[0] > 0.25f && uv[0] < 0.3125f && uv[1] > 0.75f && uv[1] < 0.875f;
        };
        std::vector<WORD> sorted(static_cast<std::size_t>(faces) * 3);
        std::size_t front = 0, back = static_cast<std::size_t>(faces);
        for (int f = 0; f < faces; ++f) {
            const WORD* t = indices + f * 3;
            const bool marked = inCell(t[0]) || inCell(t[1]) || inCell(t[2]);
            const std::size_t at = marked ? --back : front++;
            std::copy(t, t + 3, sorted.begin() + static_cast<std::ptrdiff_t>(at * 3));
        }
        std::copy(sorted.begin(), sorted.end(), indices);
        if (v) mesh.UnlockVertices(0, false);
        mesh.UnlockIndices();
    }
    const TGameData* data = GetGameData();
    SetCostumeTexture(data ? data->GetMemberIndex() : 0, mesh);
}

void TPartyMember::SetSkinVariant(int variant) {
    if (variant < 0 || variant > 2) variant = 0;
    if (TGameData* data = GetGameData())
        data->SetFlag(kCostumeFlagOfHero + (memberIndex_ != 0 ? 1 : 0), static_cast<std::uint8_t>(variant));
    if (model_) SetCostumeTexture(memberIndex_, *model_);
}

TMesh8 TPartyMember::LoadHeroStatusModel() {
    const TGameData* data = GetGameData();
    TMesh8 mesh = TMesh8::Load(GetFolder() + FindHrdef(data ? data->GetMemberIndex() : 0).model + ".tob");
    ScanMeshColourRegion(mesh);
    mesh.SetMaterialPreset(kModelPreset, -1);
    return mesh;
}

void TPartyMember::SwapModel(const std::string& name) {
    const std::string oldName = model_ ? model_->GetName() : frame_->GetName();
    if (model_) frame_->RemoveMesh(model_);
    model_ = nullptr;
    patternInfo_ = TPatternInfo(name + ".pat");
    TMesh8 mesh = TMesh8::Load(GetFolder() + name + ".tob");
    ScanMeshColourRegion(mesh);
    mesh.SetName(oldName);
    mesh.SetMaterialPreset(kModelPreset, -1);
    frame_->AddMesh(mesh);
    model_ = frame_->FindMesh(oldName, false);
}

void TPartyMember::UseTownBody() {
    if (!battleBodyOn_) return;
    battleBodyOn_ = false;
    SwapModel(FindHrdef(memberIndex_).model);
    for (TFrame8* hand : {leftWeaponFrame_.Get(), rightWeaponFrame_.Get()})
        if (hand->GetParent()) hand->Detach();
}

void TPartyMember::UseBattleBody() {
    if (battleBodyOn_) return;
    battleBodyOn_ = true;
    const int weaponId = GetWeaponId();
    const int kind = FindWepon(weaponId).kind;
    // Only the kinds that share the member's own models come back to a battle body here; the
    // other kinds' members are built anew with each map.
    const char* name = memberIndex_ == 0 ? (kind == 2 ? "hero02" : "hero01") : (kind == 2 ? "heroine02" : "heroine01");
    SwapModel(name);
    // The hands the town body took off go back on.
    for (const TCountedPtr<TFrame8>& hand : {leftWeaponFrame_, rightWeaponFrame_})
        if (!hand->GetParent()) frame_->AddChild(hand);
    SetWeaponModels(weaponId);
    SetAccessory(GetAccessoryId('A'), 'A');
    SetAccessory(GetAccessoryId('B'), 'B');
}
