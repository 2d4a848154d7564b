/*
 * Keeps one record of fixed facts for each of the twelve weapon kinds and turns a party member's
 * input, skills and hits into action states through the record of its own kind, held in kindInfo_.
 * GetPartyKindInfo hands out a record by kind and throws on a kind outside 0-11. SetUpKind fills
 * the skill-to-state tables and the hands' weapons from a record. The attack-button handlers and
 * OnHitLanded read the record's states and hit rule. Create saves the playing member into the game
 * data, reads the chosen member's record, finds its kind through the weapon table and builds the
 * member through the builder for that kind.
 */
#include "MainCode/Character/TPartyMemberKind.h"

#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind11.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

// Sizes kBuilders and bounds every check of a kind: GetPartyKindInfo throws outside 0..11, while
// Create returns an empty pointer.
constexpr int kKinds = 12;
// A skill of this kind is shared by every weapon kind: GetSkillAction answers 1 or 3 for it
// without reading the kind's tables.
constexpr int kCommonSkill = 1;

using Hits = TPartyHitMove;

// What each weapon kind decides, by kind (the fields are told in TPartyKindInfo).
const std::vector<TPartyKindInfo>& KindInfos() {
    // Built on the first call and only read after that. The position in the list is the kind, so
    // the entries must stay in kind order 0..11. Designated initializers need C++20 and must
    // follow the field order of TPartyKindInfo.
    static const std::vector<TPartyKindInfo> infos = {
        {.defaultAction = 33, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {"hero01", "heroine01"},
         .dashCharge = 45, .airCharge = 41,
         .dashAttack = 43, .airAttack = 35, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = false,
         .weaponSkills = {{2000, 47, 49}, {2001, 51, 53}, {2002, 55, 57}, {2003, 59, 62},
                          {2004, 65, 67}, {2005, 69, 71}, {2006, 73, 75}, {2007, 77, 79},
                          {2008, 81, 83}, {2009, 85, 87}, {2010, 89, 91}, {2011, 93, 95},
                          {2012, 97, 99}, {2013, 101, 104}, {2014, 107, 109}, {2015, 111, 114}},
         .airStates = {65, 67, 69, 71, 77, 79, 85, 87}},
        // No state of kind 1 is an air move: a skill queued in the air combo is dropped.
        {.defaultAction = 33, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {"hero01", "heroine01"},
         .dashCharge = 45, .airCharge = 41,
         .dashAttack = 43, .airAttack = 35, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = true,
         .weaponSkills = {{2100, 47, 49}, {2101, 51, 53}, {2102, 55, 57}, {2103, 59, 61},
                          {2104, 63, 65}, {2105, 67, 69}, {2106, 71, 73}, {2107, 75, 77},
                          {2108, 79, 81}, {2109, 83, 85}},
         .airStates = {}},
        {.defaultAction = 35, .commandCapacity = 10, .leftHand = true, .rightHand = true,
         .models = {"hero02", "heroine02"},
         .dashCharge = 47, .airCharge = 43,
         .dashAttack = 45, .airAttack = 37, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLift, .airSkillByIcon = false,
         .weaponSkills = {{2200, 49, 51}, {2201, 53, 55}, {2202, 57, 59}, {2203, 61, 64},
                          {2204, 67, 69}, {2205, 71, 73}, {2206, 75, 77}, {2207, 79, 81},
                          {2208, 83, 85}, {2209, 87, 90}, {2210, 93, 95}, {2211, 97, 99},
                          {2212, 101, 103}, {2213, 105, 107}},
         .airStates = {67, 69, 71, 73, 93, 95, 97, 99}},
        {.defaultAction = 35, .commandCapacity = 10, .leftHand = true, .rightHand = false,
         .models = {nullptr, "heroine03"},
         .dashCharge = 48, .airCharge = 44,
         .dashAttack = 46, .airAttack = 38, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = false,
         .weaponSkills = {{2300, 50, 52}, {2301, 54, 56}, {2302, 58, 60}, {2303, 62, 64},
                          {2304, 66, 68}, {2305, 70, 73}, {2306, 76, 78}, {2307, 80, 83},
                          {2308, 86, 88}, {2309, 90, 92}, {2310, 94, 96}, {2311, 98, 100}},
         .airStates = {62, 64, 66, 68, 76, 78, 86, 88, 94, 96, 98, 100}},
        {.defaultAction = 35, .commandCapacity = 10, .leftHand = true, .rightHand = false,
         .models = {nullptr, "heroine03"},
         .dashCharge = 47, .airCharge = 43,
         .dashAttack = 45, .airAttack = 37, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = false,
         .weaponSkills = {{2400, 49, 51}, {2401, 53, 55}, {2402, 57, 60}, {2403, 63, 65},
                          {2404, 67, 69}, {2405, 71, 73}, {2406, 75, 78}, {2407, 81, 83}},
         .airStates = {63, 65, 71, 73}},
        // Kinds 5, 6 and 7 wear "hero04" and share their basic moves; none of them gets a lift
        // from its hits.
        {.defaultAction = 31, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {"hero04", nullptr},
         .dashCharge = 39, .airCharge = 35,
         .dashAttack = 37, .airAttack = 33, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kRing, .airSkillByIcon = false,
         .weaponSkills = {{2500, 41, 43}, {2501, 45, 47}, {2502, 49, 51}, {2503, 53, 56},
                          {2504, 59, 61}, {2505, 63, 65}, {2506, 67, 69}, {2507, 71, 74},
                          {2508, 77, 79}, {2509, 81, 83}, {2510, 85, 87}, {2511, 89, 91}},
         .airStates = {59, 61, 81, 83}},
        {.defaultAction = 31, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {"hero04", nullptr},
         .dashCharge = 39, .airCharge = 35,
         .dashAttack = 37, .airAttack = 33, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kRing, .airSkillByIcon = false,
         .weaponSkills = {{2600, 41, 43}, {2601, 45, 47}, {2602, 49, 51}, {2603, 53, 55},
                          {2604, 57, 59}, {2605, 61, 63}, {2606, 65, 67}, {2607, 69, 71}},
         .airStates = {}},
        {.defaultAction = 31, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {"hero04", nullptr},
         .dashCharge = 39, .airCharge = 35,
         .dashAttack = 37, .airAttack = 33, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kNone, .airSkillByIcon = false,
         .weaponSkills = {{2700, 41, 43}, {2701, 45, 47}, {2702, 49, 51}, {2703, 53, 56},
                          {2704, 59, 61}, {2705, 63, 65}, {2706, 67, 69}, {2707, 71, 73}},
         .airStates = {63, 65}},
        {.defaultAction = 35, .commandCapacity = 10, .leftHand = true, .rightHand = true,
         .models = {"hero05", nullptr},
         .dashCharge = 47, .airCharge = 43,
         .dashAttack = 45, .airAttack = 37, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = false,
         .weaponSkills = {{2800, 49, 51}, {2801, 53, 55}, {2802, 57, 59}, {2803, 61, 63},
                          {2804, 65, 68}, {2805, 71, 73}, {2806, 75, 77}, {2807, 79, 81},
                          {2808, 83, 85}, {2809, 87, 89}},
         .airStates = {75, 77, 83, 85}},
        {.defaultAction = 31, .commandCapacity = 10, .leftHand = false, .rightHand = true,
         .models = {nullptr, "heroine06"},
         .dashCharge = 39, .airCharge = 35,
         .dashAttack = 37, .airAttack = 33, .groundAttack = 25,
         .airAttackKeepsChain = true, .hits = Hits::kRing, .airSkillByIcon = false,
         .weaponSkills = {{2900, 41, 43}, {2901, 45, 47}, {2902, 49, 51}, {2903, 53, 56},
                          {2904, 59, 61}, {2905, 63, 65}, {2906, 67, 69}, {2907, 71, 73},
                          {2908, 75, 77}, {2909, 79, 81}},
         .airStates = {59, 61, 63, 65, 71, 73, 79, 81}},
        {.defaultAction = 31, .commandCapacity = 10, .leftHand = true, .rightHand = false,
         .models = {"hero07", nullptr},
         .dashCharge = 44, .airCharge = 40,
         .dashAttack = 42, .airAttack = 34, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kLiftAndRing, .airSkillByIcon = false,
         .weaponSkills = {{3000, 46, 48}, {3001, 50, 52}, {3002, 54, 56}, {3003, 58, 60},
                          {3004, 62, 64}, {3005, 66, 68}, {3006, 70, 72}, {3007, 74, 76}},
         .airStates = {70, 72}},
        // The bow's air charge is its state 35, its air shot 31.
        {.defaultAction = 29, .commandCapacity = 3, .leftHand = true, .rightHand = false,
         .models = {nullptr, "heroine08"},
         .dashCharge = 39, .airCharge = 35,
         .dashAttack = 37, .airAttack = 31, .groundAttack = 25,
         .airAttackKeepsChain = false, .hits = Hits::kRing, .airSkillByIcon = false,
         .weaponSkills = {{3100, 41, 43}, {3101, 45, 47}, {3102, 49, 52}, {3103, 55, 57},
                          {3104, 59, 61}, {3105, 63, 65}, {3106, 67, 69}, {3107, 71, 73}},
         .airStates = {59, 61, 67, 69}},
    };
    // The reference is to a function-local static, so callers may keep it for the life of the
    // program.
    return infos;
}

// Kind 8 holds a second record in the left hand: the weapon id + 10000.
constexpr int kSecondHandOffset = 10000;

}  // namespace

// A kind outside the twelve is a fault of the caller or of the weapon table: kind 0's facts in
// its stead would hold the weapon in the wrong hands.
const TPartyKindInfo& GetPartyKindInfo(int kind) {
    // For example, kind 12 throws with the message "no facts for weapon kind 12" instead of
    // reading past the end of the list.
    if (kind < 0 || kind >= kKinds) THROW_MY_ERROR("no facts for weapon kind " + std::to_string(kind));
    return KindInfos()[kind];
}

// ---- What the member's weapon kind decides ----

void TPartyMember::SetUpKind(const TPartyRecord& record) {
    // A new kind starts without an air combo chain left over from the previous one.
    chain_ = false;
    // Skill ids 1-5 get short-press state 1+4s and long-press state 3+4s: skill 1 gives 5/7 and
    // skill 5 gives 21/23.
    for (int skill = 1; skill <= 5; ++skill) {
        shortPress_[skill] = 1 + 4 * skill;
        longPress_[skill] = 3 + 4 * skill;
    }
    // Each weapon skill adds its own states, indexed by skill id. For kind 0, skill 2000 maps to
    // 47 on a short press and 49 on a long press.
    for (const std::array<int, 3>& skill : kindInfo_.weaponSkills) {
        shortPress_[skill[0]] = skill[1];
        longPress_[skill[0]] = skill[2];
    }
    // Mode 0 is applied from the one control table that every kind shares.
    SetControlMode(0);
    // One after-image for each hand frame. They are made before the weapon models go on.
    leftAfterImage_ = TAfterImage::Create(GetLeftWeaponFrame(), this);
    rightAfterImage_ = TAfterImage::Create(GetRightWeaponFrame(), this);
    // The record's weapon fills the hands, then accessory slots 0 and 1 fill the 'A' and 'B'
    // places.
    SetWeaponModels(record.weapon);
    SetAccessory(record.accessories[0], 'A');
    SetAccessory(record.accessories[1], 'B');
}

void TPartyMember::SetControlMode(int mode) { ApplyControlMode(mode, TPartyControlTable::Table()); }

void TPartyMember::StartAction(int state) {
    // The action table is chosen by weaponKind_, so the same state number means a different move
    // in each kind.
    const std::vector<ActionState>& table = TPartyControlTable::Actions(weaponKind_);
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

int TPartyMember::GetDefaultAction() const { return kindInfo_.defaultAction; }

// Returns 0 for no skill, and 1 or 3 for a common skill. A skill of kind 0, or of kind
// weaponKind_+4 (weapon kind 2 takes skill kind 6), returns its state from the press tables. Any
// other skill returns -1.
int TPartyMember::GetSkillAction(int skillId, bool held) {
    if (skillId == 0) return 0;
    const int skillKind = FindSkill(skillId).kind;
    if (skillKind == kCommonSkill) return held ? 3 : 1;
    if (skillKind == 0 || skillKind == weaponKind_ + 4) return (held ? longPress_ : shortPress_)[skillId];
    return -1;
}

// A linear search over a short list of at most twelve states.
bool TPartyMember::IsAirAction(int state) const {
    const std::vector<int>& air = kindInfo_.airStates;
    return std::find(air.begin(), air.end(), state) != air.end();
}

// Kind 1 has no air states, so only its skill icons (32-36) can mark one of its skills as a skill
// of the air.
bool TPartyMember::IsAirSkill(int skillId, int state) const {
    if (kindInfo_.airSkillByIcon) {
        const int icon = FindSkill(skillId).icon;
        return icon >= 32 && icon <= 36;
    }
    return IsAirAction(state);
}

// attackHold_ counts the ticks the button is held, and -1 marks a charge already started, so the
// charge fires once per press. During an action the charge is queued as a pending attack.
// Otherwise the ground modes idle..run start defaultAction, dashing starts dashCharge, and the air
// starts airCharge only when the member is high above the ground. For kind 0 these are 33, 45 and
// 41.
void TPartyMember::OnAttackHeld() {
    if (attackHold_ <= kHoldTicks || attackHold_ == -1) return;
    attackHold_ = -1;
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingAttack, 0);
        return;
    }
    if (!CanControl()) return;
    if (controlMode_ >= kModeIdle && controlMode_ <= kModeRun)
        StartAction(kindInfo_.defaultAction);
    else if (controlMode_ == kModeDash)
        StartAction(kindInfo_.dashCharge);
    else if (IsHighAboveGround())
        StartAction(kindInfo_.airCharge);
}

void TPartyMember::OnAttackReleased() {
    // A charge already fired on this press, so the release only resets the counter and starts no
    // attack.
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    // For kind 0: a dash gives 43, a jump or fall gives 35 (the air combo), any other free mode
    // gives 25 (the ground combo). During an action the press is pushed as command 1 for the combo
    // to read.
    switch (controlMode_) {
        case kModeDash:
            StartAction(kindInfo_.dashAttack);
            break;
        case kModeJump:
        case kModeFall:
            // Kind 9 is the only kind that keeps the chain flag when its air attack starts.
            if (!kindInfo_.airAttackKeepsChain) chain_ = false;
            StartAction(kindInfo_.airAttack);
            break;
        case kModeAction:
            PushCommand(1);
            break;
        default:
            StartAction(kindInfo_.groundAttack);
            break;
    }
}

// Hit effects spawn on every hit, repeat hits included. The kind's hit rule applies only to a
// first hit and never under kNone.
void TPartyMember::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    const TPartyHitMove hits = kindInfo_.hits;
    if (hits == TPartyHitMove::kNone || alreadyHit) return;
    // kRing gives a ring for every attacker code and never a lift.
    if (hits == TPartyHitMove::kRing) {
        SpawnHoldingRing(victim, attackerCode);
        return;
    }
    // Only kLift and kLiftAndRing get here. Codes 1 and 2 lift at 0.05 or 0.06 and move the frame
    // by -0.2 on z. Code 3 lifts at 0.07 with a -0.1 move and does not look at the queue. Codes 4
    // and 5 give a ring only under kLiftAndRing.
    switch (attackerCode) {
        case 1:
        case 2:
            // A strike of the air combo lifts and carries the member; a press queued meanwhile
            // lets the combo go on.
            SetVerticalSpeed(attackerCode == 1 ? 0.05f : 0.06f);
            frame_->Translate(0, 0, -0.2f, true);
            // Command 1 is the press pushed by OnAttackReleased during an action. Popping it here
            // takes it off the queue and sets the chain.
            if (PopCommand() == 1) chain_ = true;
            break;
        case 3:
            SetVerticalSpeed(0.07f);
            frame_->Translate(0, 0, -0.1f, true);
            break;
        case 4:
        case 5:
            if (hits == TPartyHitMove::kLiftAndRing) SpawnHoldingRing(victim, attackerCode);
            break;
        default:
            break;
    }
}

// The kind comes from the weapon table, not from weaponKind_, so the hands follow the weapon
// passed in, and GetPartyKindInfo throws for a bad kind. Kind 8 puts weapon id + 10000 in the left
// hand: weapon 805 gives 10805 on the left and 805 on the right. A hand that holds nothing gets an
// empty pointer.
void TPartyMember::SetWeaponModels(int weaponId) {
    const int kind = FindWepon(weaponId).kind;
    const TPartyKindInfo& hands = GetPartyKindInfo(kind);
    const int leftId = kind == 8 ? weaponId + kSecondHandOffset : weaponId;
    SetLeftWeapon(hands.leftHand ? CopyWepon(leftId) : TCountedPtr<TWeponInstance>());
    SetRightWeapon(hands.rightHand ? CopyWepon(weaponId) : TCountedPtr<TWeponInstance>());
}

namespace {

// Builds TPartyMemberKind<Kind>, whose static_assert allows only kinds 0-10; kind 11 uses the
// specialization below.
template <int Kind>
TPartyMember* Build(TFieldLoop* host, const TPartyRecord& record, const std::string& model) {
    return new TPartyMemberKind<Kind>(host, record, model);
}
// Kind 11 adds its arrows to the frame.
template <>
TPartyMember* Build<11>(TFieldLoop* host, const TPartyRecord& record, const std::string& model) {
    return new TPartyMemberKind11(host, record, model);
}

using Builder = TPartyMember* (*)(TFieldLoop*, const TPartyRecord&, const std::string&);
// Indexed by kind, so the order must match the kind numbers, and the count must equal kKinds.
const Builder kBuilders[kKinds] = {Build<0>, Build<1>, Build<2>, Build<3>, Build<4>,  Build<5>,
                                   Build<6>, Build<7>, Build<8>, Build<9>, Build<10>, Build<11>};

}  // namespace

// Returns an empty pointer when there is no game data, when the index is neither 0 nor 1, when
// there is no record, when the kind is out of range, or when the kind has no model for this member
// (kind 5 for the heroine, for example).
TCountedPtr<TPartyMember> TPartyMember::Create(TFieldLoop* host, int memberIndex) {
    TGameData* data = GetGameData();
    if (!data) return TCountedPtr<TPartyMember>();
    // With a host, the current player and its selected skill slot are saved first, so the record
    // read next includes the player's latest state. A null host skips the save.
    if (TPartyMember* played = host ? host->GetPlayer() : nullptr) {
        data->SetSelectedSkillSlot(host->GetSkillGauge()->GetSelected());
        data->StoreMember(*played);
    }
    // Only the hero and the heroine play, each with the kinds of their own list.
    const TPartyRecord* record = memberIndex == 0 || memberIndex == 1 ? data->GetMember(memberIndex) : nullptr;
    if (!record) return TCountedPtr<TPartyMember>();
    const int kind = FindWepon(record->weapon).kind;
    // Checked here, rather than through GetPartyKindInfo, so that a bad kind yields an empty
    // pointer instead of a throw.
    if (kind < 0 || kind >= kKinds || !KindInfos()[kind].models[memberIndex]) return TCountedPtr<TPartyMember>();
    // The raw pointer from new is adopted by the counted pointer straight away.
    TCountedPtr<TPartyMember> member(kBuilders[kind](host, *record, KindInfos()[kind].models[memberIndex]));
    // Skill bonuses are applied only after the member exists.
    data->ApplySkillBonuses(memberIndex);
    // Re-sorts the model's faces so the ones in the costume region come last, then applies the
    // costume texture of the game data's current member.
    if (TMesh8* model = member->GetModel()) ScanMeshColourRegion(*model);
    return member;
}
