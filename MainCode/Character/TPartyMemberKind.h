// The twelve weapon-kind classes of the party member, TPartyMemberKind0 to
// TPartyMemberKind11: built the same way, told apart by their tables (action states, the two
// skill maps), their model, the hands that hold the weapon and a few operations. One class
// template carries the shared frame; each kind is an instance of it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyMember.h"

// The fixed facts of a weapon kind.
struct TPartyKindInfo {
    int defaultAction;   // the ground charge attack, TPartyMember::GetDefaultAction
    int commandCapacity; // 10, or 3 for kind 11
    bool leftHand;       // which hands hold a weapon record
    bool rightHand;
    const char* models[2];  // by member index 0 (hero) and 1 (heroine); null: not this member's kind
};
const TPartyKindInfo& GetPartyKindInfo(int kind);

template <int Kind>
class TPartyMemberKind : public TPartyMember {
public:
    TPartyMemberKind(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName);
    ~TPartyMemberKind() override;

    void SetControlMode(int mode) override;
    void StartAction(int state) override;
    int GetDefaultAction() override { return GetPartyKindInfo(Kind).defaultAction; }
    // Skill 0 is state 0; a common skill starts state 1 (3 when held); a basic skill or one of
    // this kind's the state of the short- or long-press map (0 for a skill the map lacks);
    // any other skill -1.
    int GetSkillAction(int skillId, bool held) override;
    bool IsAirAction(int state) override;
    // Kind 1 tells a long-pressed skill of the air by its icon (32-36) rather than its state.
    bool IsAirSkill(int skillId, int state) override;
    void OnAttackHeld() override;
    void OnAttackReleased() override;
    void OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) override;

    // The hands' weapon records for the weapon id's kind.
    void SetWeaponModels(int weaponId) override;

    static constexpr int GetKind() { return Kind; }
    const std::map<std::int32_t, std::int32_t>& GetShortPressMap() const { return shortPress_; }
    const std::map<std::int32_t, std::int32_t>& GetLongPressMap() const { return longPress_; }

private:
    void InitCommandMaps();
    // The maps of the common skills 1-5 (states 5-23) and of the weapon skills given as
    // {skill id, short-press state, long-press state}.
    void FillCommandMaps(std::initializer_list<std::array<int, 3>> weaponSkills);
    // The start of an action state from the kind's table. A state the table lacks, or whose
    // motion the model lacks, starts nothing, and an action it was to follow ends into idle.
    void StartCheckedAction(int state, const std::vector<ActionState>& table);
    // The attack button's hold past twenty ticks and its release, by the states they start:
    // the ground, dash and air charges; the dash attack, the first air attack and the first
    // step of the ground combo.
    void StartHeldAttack(int groundCharge, int dashCharge, int airCharge);
    void StartReleasedAttack(int dashAttack, int airAttack, int groundAttack);

    std::map<std::int32_t, std::int32_t> shortPress_;
    std::map<std::int32_t, std::int32_t> longPress_;
};

using TPartyMemberKind0 = TPartyMemberKind<0>;
using TPartyMemberKind1 = TPartyMemberKind<1>;
using TPartyMemberKind2 = TPartyMemberKind<2>;
using TPartyMemberKind3 = TPartyMemberKind<3>;
using TPartyMemberKind4 = TPartyMemberKind<4>;
using TPartyMemberKind5 = TPartyMemberKind<5>;
using TPartyMemberKind6 = TPartyMemberKind<6>;
using TPartyMemberKind7 = TPartyMemberKind<7>;
using TPartyMemberKind8 = TPartyMemberKind<8>;
using TPartyMemberKind9 = TPartyMemberKind<9>;
using TPartyMemberKind10 = TPartyMemberKind<10>;
// Kind 11 is a class of its own (TPartyMemberKind11.h): it adds the arrows.

// Every kind but 0 gives itself, in its own file (TPartyMemberKind1.cpp, ...), its command
// maps, its action-state table (kind 11's is the bow class's own StartAction), its air
// states and the states its attack button starts; kinds 5, 6, 7, 9 and 11 their hit hook.
template <> void TPartyMemberKind<1>::InitCommandMaps();
template <> void TPartyMemberKind<1>::StartAction(int state);
template <> bool TPartyMemberKind<1>::IsAirAction(int state);
template <> void TPartyMemberKind<1>::OnAttackHeld();
template <> void TPartyMemberKind<1>::OnAttackReleased();

template <> void TPartyMemberKind<2>::InitCommandMaps();
template <> void TPartyMemberKind<2>::StartAction(int state);
template <> bool TPartyMemberKind<2>::IsAirAction(int state);
template <> void TPartyMemberKind<2>::OnAttackHeld();
template <> void TPartyMemberKind<2>::OnAttackReleased();

template <> void TPartyMemberKind<3>::InitCommandMaps();
template <> void TPartyMemberKind<3>::StartAction(int state);
template <> bool TPartyMemberKind<3>::IsAirAction(int state);
template <> void TPartyMemberKind<3>::OnAttackHeld();
template <> void TPartyMemberKind<3>::OnAttackReleased();

template <> void TPartyMemberKind<4>::InitCommandMaps();
template <> void TPartyMemberKind<4>::StartAction(int state);
template <> bool TPartyMemberKind<4>::IsAirAction(int state);
template <> void TPartyMemberKind<4>::OnAttackHeld();
template <> void TPartyMemberKind<4>::OnAttackReleased();

// Kinds 5, 6 and 7 wear "hero04" and share their basic moves; none of them gets a lift from
// its hits.
template <> void TPartyMemberKind<5>::InitCommandMaps();
template <> void TPartyMemberKind<5>::StartAction(int state);
template <> bool TPartyMemberKind<5>::IsAirAction(int state);
template <> void TPartyMemberKind<5>::OnAttackHeld();
template <> void TPartyMemberKind<5>::OnAttackReleased();
template <> void TPartyMemberKind<5>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit);

template <> void TPartyMemberKind<6>::InitCommandMaps();
template <> void TPartyMemberKind<6>::StartAction(int state);
template <> bool TPartyMemberKind<6>::IsAirAction(int state);
template <> void TPartyMemberKind<6>::OnAttackHeld();
template <> void TPartyMemberKind<6>::OnAttackReleased();
template <> void TPartyMemberKind<6>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit);

template <> void TPartyMemberKind<7>::InitCommandMaps();
template <> void TPartyMemberKind<7>::StartAction(int state);
template <> bool TPartyMemberKind<7>::IsAirAction(int state);
template <> void TPartyMemberKind<7>::OnAttackHeld();
template <> void TPartyMemberKind<7>::OnAttackReleased();
template <> void TPartyMemberKind<7>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit);

template <> void TPartyMemberKind<8>::InitCommandMaps();
template <> void TPartyMemberKind<8>::StartAction(int state);
template <> bool TPartyMemberKind<8>::IsAirAction(int state);
template <> void TPartyMemberKind<8>::OnAttackHeld();
template <> void TPartyMemberKind<8>::OnAttackReleased();

// Kinds 9 and 11 give no lift on hits either.
template <> void TPartyMemberKind<9>::InitCommandMaps();
template <> void TPartyMemberKind<9>::StartAction(int state);
template <> bool TPartyMemberKind<9>::IsAirAction(int state);
template <> void TPartyMemberKind<9>::OnAttackHeld();
template <> void TPartyMemberKind<9>::OnAttackReleased();
template <> void TPartyMemberKind<9>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit);

template <> void TPartyMemberKind<10>::InitCommandMaps();
template <> void TPartyMemberKind<10>::StartAction(int state);
template <> bool TPartyMemberKind<10>::IsAirAction(int state);
template <> void TPartyMemberKind<10>::OnAttackHeld();
template <> void TPartyMemberKind<10>::OnAttackReleased();

template <> void TPartyMemberKind<11>::InitCommandMaps();
template <> bool TPartyMemberKind<11>::IsAirAction(int state);
template <> void TPartyMemberKind<11>::OnAttackHeld();
template <> void TPartyMemberKind<11>::OnAttackReleased();
template <> void TPartyMemberKind<11>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit);
