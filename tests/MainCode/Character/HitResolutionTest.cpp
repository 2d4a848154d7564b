// A fighter's side of a hit: reaction by hit type, damage against its defences and element
// rates, juggling while airborne, and no hit while it blinks.
#include <gtest/gtest.h>

#include <vector>

#include "support/FighterFixture.h"

namespace {

// The victim's body as passed to the TFighter constructor. It holds whether the victim can be
// knocked down, launched or staggered, its VIT and MEN, and its fire and wind rates; every other
// rate stays at 1.0.
struct Body {
    bool knockDown = true, launch = true, stagger = true;
    int vit = 30, men = 40;
    float fire = 1.0f, wind = 1.0f;
};

// Each of the five reactions is overridden to record its type (1, 2, 4, 8 or 16) together with the
// knock bits, strength, damage and divisor it was given. It then applies the damage through
// TakeDamage, so HP changes only through a reaction. HP starts at 1000, which is the value the
// tests compare against.
class Victim : public TFighter {
public:
    explicit Victim(const Body& b)
        : TFighter(0, 1.0f, 1.0f, true, true, -0.01f, b.knockDown, b.launch, b.stagger, 1000, 1000, 50, 50, 10, b.vit,
                   20, b.men, b.fire, 1.0f, b.wind, 1.0f, 1.0f, 1.0f, "foe") {}
    void Update() override {}
    bool IsAirborne() override { return false; }
    void OnHitLanded(TFighter*, int, int, bool) override {}
    bool IsAttacking() override { return false; }
    bool IgnoresShots() override { return false; }
    bool IsHeld() const override { return false; }
    void GetAttackParams(const THitDef&, TFrame8**, D3DXVECTOR3*, float*, int*, int*, int*) override {}
    void PlaySe(int id) override { sounds.push_back(id); }

    struct Reaction {
        int type = 0, knockBits = 0, strength = 0, damage = 0;
        // Only React4 fills launchSpeed, and only React8 fills flag0x200; the other reactions
        // leave both at their defaults.
        float launchSpeed = 0, knockDivisor = 0;
        bool flag0x200 = false;
    };
    void React1(int, int, int k, int s, bool, float, float kd, int d) override { Note({1, k, s, d, 0, kd}, d); }
    void React2(int, int, int k, int s, bool, float, float kd, int d) override { Note({2, k, s, d, 0, kd}, d); }
    void React4(int, int, int k, int s, bool, float, float kd, float ls, int d) override {
        Note({4, k, s, d, ls, kd}, d);
    }
    void React8(int, int, int k, int s, bool f, bool, float, float kd, int d) override {
        Note({8, k, s, d, 0, kd, f}, d);
    }
    void React16(int, int, int k, int s, bool, float, float kd, int d) override { Note({16, k, s, d, 0, kd}, d); }

    std::vector<Reaction> reactions;
    std::vector<int> sounds;

private:
    void Note(const Reaction& r, int damage) {
        reactions.push_back(r);
        TakeDamage(damage);
    }
};

class HitResolutionTest : public kvtest::FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        WriteFighter("foe", {4}, {1.0f}, {Frames(4)});
    }
    // A volume of the owner -1 (nobody) over a fighter standing at the origin.
    THitVolumeCounted Volume(int flags, int power, int element = 0, int weaponKind = -1, float factor = 1.0f,
                             float knockDivisor = 120.0f, float launchSpeed = 0.05f) {
        const D3DXVECTOR3 at(0, 1, -0.5f);
        return THitVolumeCounted(-1, root.Get(), &at, 9, 10, flags, element, 0, weaponKind, 0, power, factor, 0.5f,
                                 1.0f, knockDivisor, launchSpeed, -1);
    }
};

// Each row sets the body and the volume's flags, power, element, factor, divisor and launch speed,
// then gives the expected reaction. Worked from the rows: a factor of 2 turns 80 into 160, and a
// fire rate of 1.5 turns 80 into 120. Element 7 averages fire 1.5 and wind 0.5 to 1.0, so 80
// stays; element 19 applies no rate. Power 10 against VIT 50 gives 0 rather than a negative
// number.
TEST_F(HitResolutionTest, ReactionAndDamageByHitFlagsAndTheVictimsBody) {
    Body resistant;
    // With every body flag off, a launch falls back to a plain hit when 0x01 rides with it and to
    // no reaction at all when it does not. In the last row, 0x60 keeps only 0x40, and a divisor of
    // 0 is replaced by 120.
    resistant.knockDown = resistant.launch = resistant.stagger = false;
    Body elemental;
    elemental.fire = 1.5f;
    elemental.wind = 0.5f;
    Body weak;
    weak.vit = 50;
    // The expected strength depends on the reaction type: 10 for a flinch, 100000 for a launch,
    // 100 for a stagger and 1000000 for a blow-away.
    const struct {
        const char* what;
        Body body;
        int flags, power, element;
        float factor, knockDivisor, launchSpeed;
        int type, knockBits, strength, damage;
        float givenLaunch, givenKnock;
    } cases[] = {
        {"plain", {}, 0x01, 100, 0, 1.0f, 120, 0.05f, 1, 0, 10, 80, 0, 120},
        {"plain 2, doubled", {}, 0x02, 100, 0, 2.0f, 120, 0.05f, 2, 0, 10, 160, 0, 120},
        {"defence above power", weak, 0x01, 10, 0, 1.0f, 120, 0.05f, 1, 0, 10, 0, 0, 120},
        {"magic against MEN", {}, 0x101, 100, 0, 1.0f, 120, 0.05f, 1, 0, 10, 70, 0, 120},
        {"knock-down bits ride a plain hit", {}, 0x61, 100, 0, 1.0f, 120, 0.05f, 1, 0x60, 10, 80, 0, 120},
        {"launch wins over plain bits", {}, 0x05, 100, 0, 1.0f, 120, 0.25f, 4, 0, 100000, 80, 0.25f, 120},
        {"stagger", {}, 0x208, 100, 0, 1.0f, 120, 0.05f, 8, 0, 100, 80, 0, 120},
        {"blow-away", {}, 0x10, 100, 0, 1.0f, 60, 0.05f, 16, 0, 1000000, 80, 0, 60},
        {"fire rate", elemental, 0x01, 100, 1, 1.0f, 120, 0.05f, 1, 0, 10, 120, 0, 120},
        {"fire and wind averaged", elemental, 0x01, 100, 7, 1.0f, 120, 0.05f, 1, 0, 10, 80, 0, 120},
        {"no element outside 1 to 18", elemental, 0x01, 100, 19, 1.0f, 120, 0.05f, 1, 0, 10, 80, 0, 120},
        {"unlaunchable: plain", resistant, 0x05, 100, 0, 1.0f, 120, 0.05f, 1, 0, 10, 80, 0, 120},
        {"unlaunchable: nothing", resistant, 0x04, 100, 0, 1.0f, 120, 0.05f, 0, 0, 0, 0, 0, 0},
        {"unstaggerable", resistant, 0x0A, 100, 0, 1.0f, 120, 0.05f, 2, 0, 10, 80, 0, 120},
        {"no knock-down keeps 0x40 and mends the divisor", resistant, 0x61, 100, 0, 1.0f, 0, 0.05f, 1, 0x40, 10, 80,
         0, 120},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh victim, so HP and recorded reactions never carry over from one row
        // to the next.
        Victim v(c.body);
        THitVolumeCounted volume = Volume(c.flags, c.power, c.element, -1, c.factor, c.knockDivisor, c.launchSpeed);
        v.ReceiveHit(&volume);
        SCOPED_TRACE(c.what);
        // Type 0 marks a row that expects no reaction and no damage.
        if (c.type == 0) {
            EXPECT_TRUE(v.reactions.empty());
            EXPECT_EQ(v.GetHp(), 1000);
            continue;
        }
        ASSERT_EQ(v.reactions.size(), 1u);
        const Victim::Reaction& r = v.reactions[0];
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.knockBits, c.knockBits);
        EXPECT_EQ(r.strength, c.strength);
        EXPECT_EQ(r.damage, c.damage);
        EXPECT_EQ(v.GetHp(), 1000 - c.damage);
        // Launch speed and the 0x200 flag are checked only for the reactions that carry them.
        if (c.type == 4) { EXPECT_FLOAT_EQ(r.launchSpeed, c.givenLaunch); }
        EXPECT_FLOAT_EQ(r.knockDivisor, c.givenKnock);
        if (c.type == 8) { EXPECT_TRUE(r.flag0x200); }
    }
}

// A stunned victim hit with stagger bit 0x08 alongside 0x01 gets a plain reaction carrying knock
// bits 0x40, not a second stagger.
TEST_F(HitResolutionTest, ASecondStaggerKnocksTheStunnedVictimDown) {
    Victim v({});
    v.SetStunned(true);
    THitVolumeCounted volume = Volume(0x09, 100);
    v.ReceiveHit(&volume);
    ASSERT_EQ(v.reactions.size(), 1u);
    EXPECT_EQ(v.reactions[0].type, 1);
    EXPECT_EQ(v.reactions[0].knockBits, 0x40);
}

// Kinds 3 and 4 play two ids, in the order listed. Kind -1 plays a different id when 0x100 is
// among the flags. Kind 12 plays nothing.
TEST_F(HitResolutionTest, HitSoundsByWeaponKind) {
    const struct {
        int weaponKind, flags;
        std::vector<int> sounds;
    } cases[] = {
        {0, 0x01, {102}},   {10, 0x04, {107}},  {1, 0x02, {100}},      {9, 0x08, {109}},  {3, 0x01, {103, 101}},
        {4, 0x10, {108, 106}}, {6, 0x01, {101}}, {11, 0x04, {108}},   {-1, 0x01, {111}}, {-1, 0x110, {112}},
        {12, 0x01, {}},
    };
    for (const auto& c : cases) {
        Victim v({});
        THitVolumeCounted volume = Volume(c.flags, 100, 0, c.weaponKind);
        v.ReceiveHit(&volume);
        EXPECT_EQ(v.sounds, c.sounds) << "weapon kind " << c.weaponKind << " flags " << c.flags;
    }
}

TEST_F(HitResolutionTest, AVictimHitFromBehindIsLeftFacingAway) {
    // The victim's frame is placed under the root so the volume and the victim share one space,
    // and it is detached at the end of each pass. OrientFrame returns true for a source at minus z
    // and false for one at plus z.
    for (float z : {-0.5f, 0.5f}) {
        Victim v({});
        root->AddChild(v.GetFrame());
        const D3DXVECTOR3 at(0, 1, z);
        THitVolumeTimed volume(-1, root.Get(), &at, 5, 1, 0, 0, -1, 0, 100, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
        EXPECT_EQ(volume.OrientFrame(nullptr, v.GetFramePtr(), root.Get(), true), z < 0) << z;
        // The source now lies in front (minus z) or straight behind.
        D3DXVECTOR3 where;
        // An x near zero means that, after orienting, the source lies on the victim's
        // front-to-back axis.
        ASSERT_TRUE(volume.GetHitFrame()->GetPositionIn(v.GetFramePtr(), &where));
        EXPECT_NEAR(where.x, 0.0f, 1e-5f);
        if (z < 0) EXPECT_LT(where.z, 0.0f);
        else EXPECT_GT(where.z, 0.0f);
        v.GetFramePtr()->Detach();
    }
}

// Each case pairs a number of air hits with the lift one juggle gives: 0.02 for up to two hits,
// 0.01 at five, and 0.02 / 17 x 0.2 (about 0.000235) at fifty.
TEST_F(HitResolutionTest, AirHitsLiftOncePerTickLessAfterTheFiftieth) {
    const struct {
        int airHits;
        float lift;
    } cases[] = {{0, 0.02f}, {1, 0.02f}, {2, 0.02f}, {5, 0.01f}, {50, 0.02f / 17 * 0.2f}};
    for (const auto& c : cases) {
        Victim v({});
        // At the airborne level, each TakeDamage call counts as one air hit, which the ASSERT
        // below confirms.
        v.SetReactionLevel(TFighter::kLevelAirborne);
        for (int i = 0; i < c.airHits; ++i) v.TakeDamage(1);
        ASSERT_EQ(v.GetAirHits(), c.airHits);
        v.SetVerticalSpeed(0);
        v.Juggle();
        EXPECT_FLOAT_EQ(v.GetVelocity().y, c.lift) << c.airHits;
        v.SetVerticalSpeed(-1);
        v.Juggle();
        EXPECT_EQ(v.GetVelocity().y, -1) << "a second juggle in the same tick lifts no more";
        // PostUpdate ends the tick, so Launch may lift again. It lifts by the same amount and sets
        // the knock divisor to 12.
        v.PostUpdate();
        v.Launch(100);
        EXPECT_FLOAT_EQ(v.GetVelocity().y, c.lift);
        EXPECT_FLOAT_EQ(v.GetKnockDivisor(), 12.0f);
    }
}

TEST_F(HitResolutionTest, ABlinkingFighterCannotBeHit) {
    Victim v({});
    // Three blink updates end a blink of 3. The second TestTarget then lands, counting one combo
    // hit of 80 damage, the same as the table's plain row.
    v.BeginBlink(false, 3);
    THitVolumeCounted volume = Volume(0x01, 100);
    volume.TestTarget(&v);
    EXPECT_TRUE(v.reactions.empty());
    for (int i = 0; i < 3; ++i) v.UpdateBlink();
    volume.TestTarget(&v);
    EXPECT_EQ(v.reactions.size(), 1u);
    EXPECT_EQ(v.GetComboHits(), 1);
    EXPECT_EQ(v.GetComboDamage(), 80);
}

}  // namespace
