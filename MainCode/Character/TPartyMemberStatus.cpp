// The party member's equipment, its fighting values (raw stats plus what the accessories,
// the slotted skills and the timed item effect add) and its eight status timers.
#include "MainCode/Character/TPartyMember.h"

#include "MainCode/Data/TDerivedStats.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemMeanTable.h"


// ---- Equipment ----

void TPartyMember::SetLeftWeapon(const TCountedPtr<TWeponInstance>& weapon) {
    // The frame is cleared before the null check, so passing an empty pointer unequips the left
    // hand and leaves its frame bare. The after-image is restyled only when there is both a weapon
    // and an after-image.
    leftWeapon_ = weapon;
    leftWeaponFrame_->ClearMeshes();
    if (!weapon) return;
    if (leftAfterImage_)
        leftAfterImage_->SetStyle(weapon->reach, weapon->colour[0], weapon->colour[1], weapon->colour[2],
                                  weapon->element);
    leftWeaponFrame_->AddMesh(weapon->mesh);
}

// Mirrors SetLeftWeapon for the right hand's record, frame and after-image.
void TPartyMember::SetRightWeapon(const TCountedPtr<TWeponInstance>& weapon) {
    rightWeapon_ = weapon;
    rightWeaponFrame_->ClearMeshes();
    if (!weapon) return;
    if (rightAfterImage_)
        rightAfterImage_->SetStyle(weapon->reach, weapon->colour[0], weapon->colour[1], weapon->colour[2],
                                   weapon->element);
    rightWeaponFrame_->AddMesh(weapon->mesh);
}

// Any slot character other than 'B' selects slot A, and the id array and the copied accessory
// follow the same rule.
void TPartyMember::SetAccessory(int accessoryId, char slot) {
    // The record keeps the id it was given, whether or not the table knows it.
    accessoryIds_[slot == 'B' ? 1 : 0] = accessoryId;
    (slot == 'B' ? accessoryB_ : accessoryA_) = CopyAccessory(accessoryId);
}

// False when there is no game data, when there is no effect for this member's index, or when the
// effect is not running.
bool TPartyMember::IsItemEffectActive() const {
    TGameData* data = GetGameData();
    TItemEffect* effect = data ? data->GetItemEffect(memberIndex_) : nullptr;
    return effect && effect->IsActive();
}

// ---- Stats ----

int TPartyMember::GetStr() { return derived::Stat(memberIndex_, 0, str_, 0); }

// Only stats 1 and 3 receive a worn contribution from both accessory slots; stats 0 and 2 pass 0
// instead.
int TPartyMember::GetVit() {
    return derived::Stat(memberIndex_, 1, vit_, derived::WornStat(1, accessoryA_.Get(), accessoryB_.Get()));
}

int TPartyMember::GetInt() { return derived::Stat(memberIndex_, 2, int_, 0); }

int TPartyMember::GetMen() {
    return derived::Stat(memberIndex_, 3, men_, derived::WornStat(3, accessoryA_.Get(), accessoryB_.Get()));
}

// An index outside 0 to 5 yields 0 rather than reading past rates_. In range, the raw rate is
// combined with both accessories.
float TPartyMember::GetElementRate(int k) {
    if (k < 0 || k > 5) return 0.0f;
    return derived::Rate(k, rates_[k], accessoryA_.Get(), accessoryB_.Get());
}

int TPartyMember::GetStrBonus() { return derived::StatBonus(memberIndex_, 0, str_); }
int TPartyMember::GetVitBonus() { return derived::StatBonus(memberIndex_, 1, vit_); }
int TPartyMember::GetIntBonus() { return derived::StatBonus(memberIndex_, 2, int_); }
int TPartyMember::GetMenBonus() { return derived::StatBonus(memberIndex_, 3, men_); }

// ---- Attack parameters ----

void TPartyMember::GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius,
                                   int* power, int* element, int* weaponKind) {
    *position = def.position;
    *radius = def.radius;
    *element = def.element;
    *weaponKind = -1;
    // Physical power starts from strength, and the two boosts do not stack. With strength 50,
    // boost 1 gives 55 and boost 2 alone gives 60; if both run, only boost 1 applies.
    int p = GetStr();
    if (IsStatusRunning(kBoost1))
        p = static_cast<int>(p * 1.1f);
    else if (IsStatusRunning(kBoost2))
        p = static_cast<int>(p * 1.2f);
    // w is the value used when no hand is selected. Two weapons give their truncated average, e.g.
    // 30 and 45 give 37, with the left weapon's element and kind. One weapon gives its own attack.
    int w = 0;
    if (leftWeapon_ && rightWeapon_) {
        w = static_cast<int>((rightWeapon_->attack + leftWeapon_->attack) * 0.5f);
        *element = leftWeapon_->element;
        *weaponKind = leftWeapon_->kind;
    } else if (const TWeponInstance* only = rightWeapon_ ? rightWeapon_.Get() : leftWeapon_.Get()) {
        w = only->attack;
        *element = only->element;
        *weaponKind = only->kind;
    }
    // Selector 1 picks the left weapon frame, 2 the right, and any other value the body frame. A
    // selected hand that holds no weapon falls to the body branch.
    const bool magic = (def.hitFlags & kHitMagic) != 0;
    const int selector = def.parentSelector;
    const TWeponInstance* hand = selector == 1 ? leftWeapon_.Get() : selector == 2 ? rightWeapon_.Get() : nullptr;
    *parent = selector == 1 ? GetLeftWeaponFrame() : selector == 2 ? GetRightWeaponFrame() : GetFramePtr();
    // Magic hits ignore weapons and boosts and use twice intelligence. Physical hits add the
    // selected hand's attack to the boosted strength, and that hand's element and kind replace the
    // earlier ones.
    if (hand) {
        *power = magic ? GetInt() * 2 : hand->attack + p;
        *element = hand->element;
        *weaponKind = hand->kind;
    } else {
        // The body, an empty hand and a frame kind the table should not hold alike strike
        // with both weapons' value, so every attack has a defined power.
        *power = magic ? GetInt() * 2 : w + p;
    }
}

// ---- Status timers ----

void TPartyMember::UpdateStatusTimers() {
    // Each call counts a boost down. While ticks stay non-negative its counter cycles from 0 to
    // 119; the tick that drops below zero resets the timer.
    for (Status boost : {kBoost1, kBoost2}) {
        TStatusTimer& t = statusTimers_[boost];
        if (--t.ticks >= 0)
            t.counter = (t.counter + 1) % 120;
        else
            t.Reset();
    }
    // Shared by poison and sickness: every 60th running call, poison takes 4 HP and sickness takes
    // 1 MP, the latter only while MP is at least 1.
    const auto drain = [this](TStatusTimer& t, bool poison) {
        if (--t.ticks < 0) {
            t.Reset();
            return;
        }
        if (++t.counter < 60) return;
        t.counter = 0;
        // Poison never kills: it stops at 4 HP or less.
        if (poison && hp_ >= 5) SubtractHp(4);
        if (!poison && mp_ >= 1) SubtractMp(1);
    };
    drain(statusTimers_[kPoison], true);
    drain(statusTimers_[kSickness], false);
    // These four only count down, clamped at zero rather than reset.
    for (Status s : {kConfusion, kFear, kSlow, kSilence}) {
        TStatusTimer& t = statusTimers_[s];
        if (--t.ticks < 0) t.ticks = 0;
    }
}
