// The common skills (ids 100-159): which move each plays by short and long press, the action
// states that run them, and the moves themselves, each a timetable of effects, attacks and
// action events fired while the skill motion holds still on its hold frame.
#include <algorithm>
#include <array>
#include <utility>

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/TFieldScene.h"

namespace {

using V = D3DXVECTOR3;

// The number of radians in one degree, for D3DX rotations.
constexpr float kDegree = 0.017453292f;
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kPale[4] = {0.8f, 0.8f, 0.5f, 1};
constexpr float kViolet[4] = {0.25f, 0, 0.5f, 1};
// Added to a voice id for a charged move, so 10044 plays as 11044.
constexpr int kChargedVoice = 1000;

V Uniform(float s) { return V(s, s, s); }

// Rotates a direction about the world Y axis, ignoring translation. For example, (0,0,1) turned 90
// degrees gives (1,0,0).
V TurnedY(const V& v, float degrees) {
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, degrees * kDegree);
    V d;
    D3DXVec3TransformNormal(&d, &v, &m);
    return d;
}

// Draws of the shared generator as the moves take them.
int R7() { return static_cast<int>(TRandom::Next31() & 127); }
// sign(r) + spread(r, D) of one draw.
float Jitter(float divisor) {
    // The divisor is inverted before it reaches Spread, so Jitter(30) passes 1/30. The sign and
    // the spread both come from one draw.
    const std::uint32_t r = TRandom::Next31();
    return TRandom::Sign(r) + TRandom::Spread(r, 1.0f / divisor);
}

// The moves a common skill may play, and the table that binds them.
enum Move {
    // Each value picks one Skill method in SkillEntry. kNoMove, and any value with no case, plays
    // SkillNoMove.
    kNoMove, kSingleEvent, kRepeatEvent, kForwardBursts, kForwardDarkBursts, kForwardThunder, kThunderRain, kBoltRain,
    kForwardFangs, kFangFan, kSideWaves, kHomingStrike, kHealCircle, kGreatHeal,
};

// The arguments map onto the chosen method in SkillEntry, with a nonzero int becoming true. For
// example, {kRepeatEvent, 10001, 20, 8, 3, 0} means code 10001, 20 MP, an interval of 8, 3
// repeats, not charged.
struct MoveCall {
    Move move = kNoMove;
    int a = 0, b = 0, c = 0, d = 0, e = 0;  // the move's arguments in its own order
};

struct SkillRow {
    int id;
    MoveCall shortPress;
    MoveCall longPress;
};

// The row order fixes the handler index: row r's short press is handler 2r and its long press
// 2r+1. For example, skill 134 is row 28, and its long press is handler 57, a fang fan costing 140
// MP.
constexpr SkillRow kSkillRows[] = {
    {100, {kSingleEvent, 10000, 12}, {kSingleEvent, 11000, 22}},
    {101, {kRepeatEvent, 10001, 20, 8, 3, 0}, {kRepeatEvent, 11001, 37, 10, 4, 1}},
    {102, {kForwardBursts, 35, 8, 3, 0}, {kForwardBursts, 65, 8, 5, 1}},
    {103, {kSingleEvent, 10002, 50}, {kSingleEvent, 11002, 90}},
    {104, {kSingleEvent, 10004, 75}, {kSingleEvent, 11004, 140}},
    {105, {kBoltRain, 95, 20, 5, 1, 10005}, {kBoltRain, 175, 20, 8, 1, 10005}},
    {106, {kSingleEvent, 10006, 65}, {kBoltRain, 125, 20, 8, 1, 10006}},
    {110, {kSingleEvent, 10010, 12}, {kSingleEvent, 11010, 22}},
    {111, {kSingleEvent, 10011, 20}, {kSingleEvent, 11011, 37}},
    {112, {kSingleEvent, 10012, 35}, {kSingleEvent, 11012, 65}},
    {113, {kSingleEvent, 10013, 50}, {kSingleEvent, 11013, 90}},
    {114, {kSideWaves, 75, 5, 10, 0}, {kSideWaves, 140, 4, 10, 1}},
    {115, {kHomingStrike, 95, 5, 10, 0, 10015}, {kHomingStrike, 175, 4, 10, 1, 10015}},
    {116, {kSingleEvent, 10016, 65}, {kHomingStrike, 125, 4, 10, 1, 10016}},
    {120, {kSingleEvent, 10020, 12}, {kSingleEvent, 11020, 22}},
    {121, {kRepeatEvent, 10021, 20, 2, 4, 0}, {kRepeatEvent, 11021, 37, 2, 6, 1}},
    {122, {kSingleEvent, 10022, 35}, {kSingleEvent, 11022, 65}},
    {123, {kSingleEvent, 10023, 50}, {kSingleEvent, 11023, 90}},
    {124, {kSingleEvent, 10024, 75}, {kSingleEvent, 11024, 140}},
    {125, {kSingleEvent, 10025, 95}, {kSingleEvent, 11025, 175}},
    {126, {kSingleEvent, 10026, 65}, {kSingleEvent, 11026, 125}},
    {130, {kSingleEvent, 10030, 12}, {kSingleEvent, 11030, 22}},
    {131, {kSingleEvent, 10031, 20}, {kSingleEvent, 11031, 37}},
    {132, {kSingleEvent, 10032, 35}, {kSingleEvent, 11032, 65}},
    {133, {kSingleEvent, 10033, 50}, {kSingleEvent, 11033, 90}},
    {134, {kSingleEvent, 10034, 75}, {kFangFan, 140, 30, 11034}},
    {135, {kForwardFangs, 95, 10, 3, 0, 10035}, {kForwardFangs, 175, 10, 5, 1, 10035}},
    {136, {kSingleEvent, 10036, 65}, {kForwardFangs, 125, 10, 5, 1, 10036}},
    {140, {kSingleEvent, 10040, 25}, {kSingleEvent, 11040, 45}},
    {141, {kSingleEvent, 10041, 40}, {kSingleEvent, 11041, 75}},
    {142, {kSingleEvent, 10042, 70}, {kSingleEvent, 11042, 130}},
    {143, {kSingleEvent, 10043, 100}, {kSingleEvent, 11043, 180}},
    {144, {kHealCircle, 150, 5, 5, 0}, {kHealCircle, 280, 5, 5, 1}},
    {145, {kGreatHeal, 190, 5, 5, 0, 10045}, {kGreatHeal, 350, 5, 5, 1, 10045}},
    {146, {kSingleEvent, 10046, 130}, {kGreatHeal, 250, 5, 5, 1, 10046}},
    {150, {kSingleEvent, 10050, 12}, {kSingleEvent, 11050, 22}},
    {151, {kSingleEvent, 10051, 20}, {kSingleEvent, 11051, 37}},
    {152, {kForwardDarkBursts, 35, 8, 3, 0}, {kForwardDarkBursts, 65, 8, 5, 1}},
    {153, {kSingleEvent, 10053, 50}, {kSingleEvent, 11053, 90}},
    {154, {kForwardThunder, 75, 10, 3, 0}, {kForwardThunder, 140, 8, 5, 1}},
    {155, {kThunderRain, 95, 20, 4, 0, 10055}, {kThunderRain, 175, 20, 6, 1, 10055}},
    {156, {kSingleEvent, 10056, 65}, {kThunderRain, 125, 20, 6, 1, 10056}},
};
// Sizes the handler array at twice the row count.
constexpr std::size_t kSkillRowCount = std::size(kSkillRows);

}  // namespace

// One entry of the callback table: the row's move for a short or a long press.
template <int Row, bool Held>
bool TPartyMember::SkillEntry() {
    const MoveCall& m = Held ? kSkillRows[Row].longPress : kSkillRows[Row].shortPress;
    switch (m.move) {
        case kSingleEvent: return SkillSingleEvent(m.a, m.b);
        case kRepeatEvent: return SkillRepeatEvent(m.a, m.b, m.c, m.d, m.e != 0);
        case kForwardBursts: return SkillForwardBursts(m.a, m.b, m.c, m.d != 0);
        case kForwardDarkBursts: return SkillForwardDarkBursts(m.a, m.b, m.c, m.d != 0);
        case kForwardThunder: return SkillForwardThunder(m.a, m.b, m.c, m.d != 0);
        case kThunderRain: return SkillThunderRain(m.a, m.b, m.c, m.d != 0, m.e);
        case kBoltRain: return SkillBoltRain(m.a, m.b, m.c, m.d != 0, m.e);
        case kForwardFangs: return SkillForwardFangs(m.a, m.b, m.c, m.d != 0, m.e);
        case kFangFan: return SkillFangFan(m.a, m.b, m.c);
        case kSideWaves: return SkillSideWaves(m.a, m.b, m.c, m.d != 0);
        case kHomingStrike: return SkillHomingStrike(m.a, m.b, m.c, m.d != 0, m.e);
        case kHealCircle: return SkillHealCircle(m.a, m.b, m.c, m.d != 0);
        case kGreatHeal: return SkillGreatHeal(m.a, m.b, m.c, m.d != 0, m.e);
        default: return SkillNoMove();
    }
}

namespace {

template <std::size_t... I>
constexpr std::array<TPartyMember::SkillHandler, sizeof...(I)> MakeSkillHandlers(std::index_sequence<I...>) {
    return {&TPartyMember::SkillEntry<static_cast<int>(I / 2), (I % 2) == 1>...};
}

}  // namespace

// The handler table is built once. Ids outside 100-159 give nullptr, and the row is found by a
// linear search on the id.
TPartyMember::SkillHandler TPartyMember::GetSkillCallback(int skillId, bool held) const {
    static const auto handlers = MakeSkillHandlers(std::make_index_sequence<kSkillRowCount * 2>());
    if (skillId < 100 || skillId >= 160) return nullptr;
    for (std::size_t row = 0; row < kSkillRowCount; ++row)
        if (kSkillRows[row].id == skillId) return handlers[row * 2 + (held ? 1 : 0)];
    // The ids ending in 7, 8 and 9 of every ten: the motion plays out, nothing else happens.
    return &TPartyMember::SkillNoMove;
}

// ---- The states that play the common skills ----

void TPartyMember::ActionCommonSkill(const ActionState&) { RunCommonSkill(false); }

void TPartyMember::ActionCommonSkillCharged(const ActionState&) { RunCommonSkill(true); }

// While the handler returns true, the state keeps running. When it returns false, the motion has
// ended and the pending command decides what follows. A pending attack goes to the default action,
// an allowed state starts directly, and anything else falls to state 2, or 4 when charged. Without
// a handler, the motion just plays out.
void TPartyMember::RunCommonSkill(bool charged) {
    const bool running = firstSkillHandler_ ? (this->*firstSkillHandler_)() : SkillNoMove();
    if (running) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    if (id == kPendingAttack) {
        StartAction(GetDefaultAction());
        return;
    }
    const int s = PendingState(id, argument);
    // No common skill follows a long-press one.
    if (s != 0 && s != 1 && !(charged && s == 3) && !IsAirAction(s)) {
        StartAction(s);
        // Chaining into state 3 swaps in the chained handler and clears the flag and both
        // counters, so the next move starts from its first tick.
        if (s == 3) {
            firstSkillHandler_ = chainedSkillHandler_;
            skillFlag_ = false;
            skillCounters_[0] = skillCounters_[1] = 0;
        }
        return;
    }
    StartAction(charged ? 4 : 2);
}

// ---- The moves' shared frame ----

bool TPartyMember::SkillNoMove() { return model_->AdvanceAnimation(false, 1.0f); }

// The event fires once, after animation time 4.5. The flag is set even when the MP is refused, so
// a refused payment is never retried.
bool TPartyMember::SkillSingleEvent(int code, int mp) {
    if (!skillFlag_ && model_->GetAnimationTime() > 4.5f) {
        if (TrySpendMp(mp)) {
            FireActionEvent(code);
            PlayActionVoice(code);
        }
        skillFlag_ = true;
    }
    return model_->AdvanceAnimation(false, 1.0f);
}

// Returns true only on ticks when the move's steps should run. On those ticks, result is true so
// the state holds. The hold frame is 5, or 6 when charged. Once the flag is set, the motion
// resumes and its advance result ends the state.
bool TPartyMember::SkillHoldStep(bool charged, bool* result) {
    if (skillFlag_) {
        *result = model_->AdvanceAnimation(false, 1.0f);
        return false;
    }
    // From the hold frame on the motion stays still while the steps play. A motion that ends
    // before its hold frame ends the move with it: nothing fires.
    if (model_->GetAnimationTime() < (charged ? 6.0f : 5.0f)) {
        *result = model_->AdvanceAnimation(false, 1.0f);
        return false;
    }
    *result = true;
    return true;
}

// Both counters are zero only before the first due tick, because SkillTickDue counts every tick
// from then on.
bool TPartyMember::SkillFirstTick() const { return skillCounters_[0] == 0 && skillCounters_[1] == 0; }

// A refused payment ends the move by setting the flag, so on the next tick SkillHoldStep lets the
// motion run to its end.
bool TPartyMember::SkillPay(int mp) {
    if (TrySpendMp(mp)) return true;
    skillFlag_ = true;
    return false;
}

// Counts ticks and returns true on every interval-th one. For example, an interval of 8 is due on
// ticks 8, 16 and 24.
bool TPartyMember::SkillTickDue(int interval) {
    if (++skillCounters_[0] != interval) return false;
    skillCounters_[0] = 0;
    return true;
}

// After the given number of steps, the flag is set and the hold ends. For example, 3 repeats end
// on the third call.
void TPartyMember::SkillStepDone(int steps) {
    if (++skillCounters_[1] < steps) return;
    skillCounters_[1] = 0;
    skillFlag_ = true;
}

void TPartyMember::PlaySkillVoice(int voice, bool charged) { PlayActionVoice(voice + (charged ? kChargedVoice : 0)); }

// Pays and plays the voice on the first tick; false when the payment was refused or the step
// is not due this tick.
bool TPartyMember::SkillVoicedStep(int mp, int interval, int voice, bool charged) {
    // The MP is paid and the voice played only once, on the first tick.
    if (SkillFirstTick()) {
        if (!SkillPay(mp)) return false;
        PlaySkillVoice(voice, charged);
    }
    return SkillTickDue(interval);
}

// ---- The moves ----

bool TPartyMember::SkillRepeatEvent(int code, int mp, int interval, int repeats, bool charged) {
    // Plays the code's voice on the first tick, then fires the code every interval ticks, repeats
    // times. For example, skill 101's short press pays 20 MP and fires 10001 on ticks 8, 16 and
    // 24.
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (SkillFirstTick()) {
        if (!SkillPay(mp)) return true;
        PlayActionVoice(code);
    }
    if (!SkillTickDue(interval)) return true;
    FireActionEvent(code);
    SkillStepDone(repeats);
    return true;
}

namespace {

// The five points ahead of the member and the bursts' shapes along them.
constexpr float kBurstShapes[5][3] = {{0.8f, 1.2f, 0.8f}, {0.7f, 1.1f, 0.7f}, {0.6f, 1.0f, 0.6f},
                                      {0.5f, 0.9f, 0.5f}, {0.4f, 0.8f, 0.4f}};

}  // namespace

// Burst k lands k+1 units ahead with the k-th shape. From the fifth step on, the step index is
// capped at 4, so later bursts reuse the last shape and distance. Short presses scale the shapes
// by 0.8.
bool TPartyMember::SkillForwardBursts(int mp, int interval, int count, bool charged) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, 10002, charged)) return true;
    const int i = std::min(skillCounters_[1], 4);
    const V front = GetFrontVector();
    const V q = GetPosition() + static_cast<float>(i + 1) * front;
    const float f = charged ? 1.0f : 0.8f;
    const float orange[4] = {1, 0.4f, 0.2f, 1}, flame[4] = {1, 0.7f, 0.1f, 1};
    SpawnAt(600, q, front, orange, f * V(kBurstShapes[i][0], kBurstShapes[i][1], kBurstShapes[i][2]));
    SpawnAt(904, q - V(0, 0.5f, 0), front, flame, Uniform(1));
    LaunchCheckedAttack(charged ? 3001 : 2001, GetReferenceFrame(), &q);
    PlaySe(500);
    SkillStepDone(count);
    return true;
}

// Places each burst like the fire version, lifted 0.2, and spins the second effect by a random
// draw in its direction.
bool TPartyMember::SkillForwardDarkBursts(int mp, int interval, int count, bool charged) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, 10052, charged)) return true;
    const int i = std::min(skillCounters_[1], 4);
    const V r = GetPosition() + static_cast<float>(i + 1) * GetFrontVector() + V(0, 0.2f, 0);
    const float dusk[4] = {0.3f, 0, 0.3f, 1};
    SpawnAt(51, r, V(0, 0, 1), kViolet, Uniform(1));
    SpawnAt(103, r, V(0, 0, static_cast<float>(TRandom::Next())), dusk, Uniform(charged ? 1.5f : 2.0f));
    LaunchCheckedAttack(charged ? 3502 : 2502, GetReferenceFrame(), &r);
    PlaySe(501);
    SkillStepDone(count);
    return true;
}

// Spawns the bolt and its attack, plus two violet flashes at the same point.
void TPartyMember::SkillThunderStrike(const D3DXVECTOR3& at, int attackId) {
    const V front = GetFrontVector();
    SpawnThunder(at, attackId);
    SpawnAt(600, at, front, kViolet, Uniform(0.6f));
    SpawnAt(904, at, front, kViolet, Uniform(1));
}

// Strike k lands k+1 units ahead, capped at 5 units, with attack 3506 when charged and 2506
// otherwise.
bool TPartyMember::SkillForwardThunder(int mp, int interval, int count, bool charged) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, 10054, charged)) return true;
    const int i = std::min(skillCounters_[1], 4);
    SkillThunderStrike(GetPosition() + static_cast<float>(i + 1) * GetFrontVector(), charged ? 3506 : 2506);
    PlaySe(507);
    SkillStepDone(count);
    return true;
}

// Each volley strikes 2 times, or 3 when charged, at random offsets around the member's current
// position. Each strike uses attack 3506.
bool TPartyMember::SkillThunderRain(int mp, int interval, int volleys, bool charged, int voice) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, voice, charged)) return true;
    for (int strike = 0; strike < (charged ? 3 : 2); ++strike) {
        const float x = Jitter(30);
        const float z = Jitter(30);
        SkillThunderStrike(GetPosition() + V(x, 0, z), 3506);
    }
    PlaySe(507);
    SkillStepDone(volleys);
    return true;
}

// Each volley drops three bolts aimed 1.5 units ahead, with jitter on x and z. The height is 5 +
// R7/24, from 5 to about 10.29. The speed is 0.15 + R7/1000, or R7/800 when charged. For example,
// R7 = 127 gives a speed of about 0.277, or 0.309 when charged. No sound is played.
bool TPartyMember::SkillBoltRain(int mp, int interval, int volleys, bool charged, int voice) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, voice, charged)) return true;
    const V front = GetFrontVector();
    for (int bolt = 0; bolt < 3; ++bolt) {
        const float x = Jitter(24);
        const float z = Jitter(48);
        const float height = 5.0f + static_cast<float>(R7()) * (1.0f / 24.0f);
        const float speed = 0.15f + static_cast<float>(R7()) * (charged ? 1.0f / 800.0f : 1.0f / 1000.0f);
        ShootFireBolt(V(1.5f * front.x + x, 1.5f * front.y, 1.5f * front.z + z), height, speed);
    }
    SkillStepDone(volleys);
    return true;
}

// Volley k raises a fang 1.5*(k+1) ahead, facing the front turned by a random draw taken as
// degrees. Each fang uses attack 3304.
bool TPartyMember::SkillForwardFangs(int mp, int interval, int volleys, bool charged, int voice) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, voice, charged)) return true;
    const V front = GetFrontVector();
    const V at = GetPosition() + 1.5f * static_cast<float>(skillCounters_[1] + 1) * front;
    SpawnEarthFang(214, at, TurnedY(front, static_cast<float>(TRandom::Next31())), 3304);
    SkillStepDone(volleys);
    return true;
}

// Always uses the short hold frame and the voice with no charged offset. It takes two steps: one
// fang straight ahead at 1.8, then fangs at +45 degrees (2.5 out) and -45 degrees (1.8 out).
bool TPartyMember::SkillFangFan(int mp, int interval, int voice) {
    bool result = true;
    if (!SkillHoldStep(false, &result)) return result;
    if (SkillFirstTick()) {
        if (!SkillPay(mp)) return true;
        PlayActionVoice(voice);
    }
    if (!SkillTickDue(interval)) return true;
    const V p = GetPosition(), front = GetFrontVector();
    const auto fang = [&](float degrees, float distance) {
        const V d = TurnedY(front, degrees);
        SpawnEarthFang(214, p + distance * d, d, 3304);
    };
    if (skillCounters_[1] == 0) {
        fang(0, 1.8f);
    } else {
        fang(45, 2.5f);
        fang(-45, 1.8f);
    }
    SkillStepDone(2);
    return true;
}

// On volley k, waves leave on both sides at 0.5k, capped at 5 at k = 10, each turned by 10k
// degrees. The first volley starts at the member. For example, k = 3 gives 1.5 units at 30
// degrees.
bool TPartyMember::SkillSideWaves(int mp, int interval, int volleys, bool charged) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (!SkillVoicedStep(mp, interval, 10014, charged)) return true;
    const int k = skillCounters_[1];
    const float d = std::min(0.5f * static_cast<float>(k), 5.0f);
    const V p = GetPosition(), side = GetSideVector();
    const V turns[2] = {TurnedY(side, -10.0f * static_cast<float>(k)), TurnedY(-side, 10.0f * static_cast<float>(k))};
    const float s = charged ? 1.0f : 0.7f;
    for (const V& turn : turns) {
        const V at = p + d * turn + V(0, 0.2f, 0);
        SetEffectOwner(SpawnAt(charged ? 218 : 216, at, turn, kWhite, Uniform(s)));
        SpawnAt(55, at, turn, kWhite, Uniform(1));
        LaunchCheckedAttack(charged ? 3108 : 2108, GetReferenceFrame(), &at);
    }
    PlaySe(504);
    SkillStepDone(volleys);
    return true;
}

bool TPartyMember::SkillHomingStrike(int mp, int interval, int volleys, bool charged, int voice) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    TEnemyPool* pool = scene_ ? scene_->GetEnemyPool() : nullptr;
    // The first tick fixes the origin and picks up to 3 enemies within 15, or 10 within 20 when
    // charged. The voice plays even when none are found, and then the move ends at once.
    if (SkillFirstTick()) {
        homingTargets_.clear();
        if (!SkillPay(mp)) return true;
        homingOrigin_ = GetPosition();
        const int most = charged ? 10 : 3;
        std::vector<int> found(static_cast<std::size_t>(most), -1);
        if (pool) pool->FindEnemiesInRange(&homingOrigin_, charged ? 20.0f : 15.0f, found.data(), most);
        for (int id : found) {
            // The found list comes back padded with -1, and reading stops at the first one.
            if (id == -1) break;
            homingTargets_.push_back(id);
        }
        PlaySkillVoice(voice, charged);
        if (homingTargets_.empty()) {
            skillFlag_ = true;
            return true;
        }
    }
    if (!SkillTickDue(interval)) return true;
    const int k = skillCounters_[1];
    // Each volley draws at fraction (k+1)/10 of the way from the fixed origin to each target's
    // current position. Only the tenth volley, k = 9, strikes. Enemies no longer in the pool are
    // skipped.
    const float u = static_cast<float>(k + 1) * 0.1f;
    bool drawn = false;
    for (int id : homingTargets_) {
        const TCountedPtr<TEnemy> enemy = pool ? pool->GetEnemy(id) : TCountedPtr<TEnemy>();
        if (!enemy) continue;
        const V target = enemy->GetPosition();
        const V at = homingOrigin_ + u * (target - homingOrigin_);
        V direction = homingOrigin_ - target;
        D3DXVec3Normalize(&direction, &direction);
        SetEffectOwner(SpawnAt(charged ? 222 : 220, at, direction, kWhite, Uniform(charged ? 1.0f : 0.7f)));
        if (k == 9) {
            SpawnAt(55, at, direction, kWhite, Uniform(1));
            LaunchCheckedAttack(charged ? 3110 : 2110, GetReferenceFrame(), &at);
        }
        drawn = true;
    }
    if (drawn) PlaySe(504);
    SkillStepDone(volleys);
    return true;
}

// Does nothing without game data or an item effect for this member.
void TPartyMember::ApplyItemMean(int itemId) {
    TGameData* data = GetGameData();
    if (TItemEffect* effect = data ? data->GetItemEffect(memberIndex_) : nullptr) effect->Apply(MakeItemMeanState(itemId));
}

// Spawns volley+5 sparkles. Their spread widens and their height rises with the clamped volley.
// With the (R7 - 64) draw, the spread is about ±0.19 at volley 0 and ±0.71 at volley 4. Each
// sparkle turns about a random axis by w % 360 degrees.
void TPartyMember::SpawnHealSparkles(int volley, const float colour[4], float scale) {
    static constexpr float kSpread[5] = {330, 270, 210, 150, 90};
    static constexpr float kHeight[5] = {0.1f, 0.4f, 0.7f, 1.0f, 1.3f};
    const int k = std::clamp(volley, 0, 4);
    const V p = GetPosition();
    const auto signedDraw = [] {
        const std::uint32_t r = TRandom::Next31();
        // Odd draws are negated, so each axis component takes both signs.
        return (r & 1) ? -static_cast<float>(r) : static_cast<float>(r);
    };
    for (int i = 0; i < volley + 5; ++i) {
        const float x = static_cast<float>(R7() - 64) / kSpread[k];
        const float z = static_cast<float>(R7() - 64) / kSpread[k];
        TEffect* sparkle = SpawnAt(119, p + V(x, kHeight[k], z), V(0, 0, 1), colour, Uniform(scale));
        const float c1 = signedDraw(), c2 = signedDraw(), c3 = signedDraw();
        const std::uint32_t w = TRandom::Next31();
        V axis(c1, c2, c3);
        D3DXVec3Normalize(&axis, &axis);
        if (sparkle && sparkle->GetRoot())
            sparkle->GetRoot()->Rotate(axis, static_cast<float>(w % 360) * kDegree, true);
    }
}

// The first tick applies item mean 1000, or 1001 when charged, heals 500 or 600, and spawns the
// cast effects in the calm or warm colour. Each due tick then adds sparkles, for at most 5
// volleys.
bool TPartyMember::SkillHealCircle(int mp, int interval, int volleys, bool charged) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    const float calm[4] = {0.2f, 0.4f, 0.8f, 1}, warm[4] = {0.8f, 0.4f, 0.2f, 1};
    const float* c = charged ? warm : calm;
    if (SkillFirstTick()) {
        if (!SkillPay(mp)) return true;
        ApplyItemMean(charged ? 1001 : 1000);
        AddHp(charged ? 600 : 500);
        const V p = GetPosition(), front = GetFrontVector(), head = p + V(0, size_, 0);
        SpawnAt(charged ? 909 : 908, head, V(0, 0, 1), c, Uniform(1));
        SpawnAt(charged ? 114 : 115, head, front, c, Uniform(2));
        SpawnAt(107, p + V(0, 0.01f, 0), V(0, 1, 0), kPale, Uniform(2));
        SpawnAt(5, p + 0.8f * front + V(0, 1.2f * size_, 0), V(0, 0, 1), kWhite, Uniform(1));
        PlaySkillVoice(10044, charged);
        PlaySe(503);
    }
    if (!SkillTickDue(interval)) return true;
    SpawnHealSparkles(skillCounters_[1], c, charged ? 1.0f : 0.8f);
    SkillStepDone(std::min(volleys, 5));
    return true;
}

// The first tick applies item mean 1002 or 1003, heals 800 or 1000, and spawns a pair of effects
// in each of three tints. Each later volley adds a rising ring at that step's height, plus pale
// sparkles, for at most 5 volleys.
bool TPartyMember::SkillGreatHeal(int mp, int interval, int volleys, bool charged, int voice) {
    bool result = true;
    if (!SkillHoldStep(charged, &result)) return result;
    if (SkillFirstTick()) {
        if (!SkillPay(mp)) return true;
        ApplyItemMean(charged ? 1003 : 1002);
        AddHp(charged ? 1000 : 800);
        const V p = GetPosition(), front = GetFrontVector(), head = p + V(0, size_, 0);
        static constexpr float kTints[3][4] = {{0.5f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.2f, 1}, {0.2f, 0.2f, 0.5f, 1}};
        for (const auto& tint : kTints) {
            SpawnAt(908, head, V(0, 0, 1), tint, Uniform(1));
            SpawnAt(910, p, V(0, 0, 1), tint, Uniform(1));
        }
        const float sea[4] = {0.3f, 0.5f, 0.5f, 1};
        SpawnAt(115, head, front, sea, Uniform(2));
        SpawnAt(107, p + V(0, 0.01f, 0), V(0, 1, 0), kPale, Uniform(charged ? 2.0f : 1.5f));
        SpawnAt(5, p + 0.8f * front + V(0, 1.2f * size_, 0), V(0, 0, 1), kWhite, Uniform(1));
        PlaySkillVoice(voice, charged);
        PlaySe(503);
    }
    if (!SkillTickDue(interval)) return true;
    static constexpr float kHeight[5] = {0.1f, 0.4f, 0.7f, 1.0f, 1.3f};
    const int k = std::clamp(skillCounters_[1], 0, 4);
    SpawnAt(103, GetPosition() + V(0, kHeight[k], 0), V(0, 0, 1), kWhite, Uniform(charged ? 2.0f : 1.0f));
    SpawnHealSparkles(k, kPale, charged ? 1.0f : 0.8f);
    SkillStepDone(std::min(volleys, 5));
    return true;
}
