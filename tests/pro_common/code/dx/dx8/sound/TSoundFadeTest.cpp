/*
 * Tests the volume curve and TSoundFade, which moves a sound's volume along that curve one Step at
 * a time until it reaches a target. VolumeOnly stands in for a real sound and records every
 * SetVolume and Stop, so the fade's sequence can be checked without a mixer. The last test plays a
 * looping tone through the rig's mixer and compares each frame with the curve.
 */
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SoundRig.h"
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"

namespace {

// A sound that only keeps its volume, clamped as every sound clamps it.
class VolumeOnly : public TSound8 {
public:
    // Fills in the limits that ClampVolume reads, so SetVolume clamps exactly as TSound8 does.
    VolumeOnly(LONG volume, LONG minVolume, LONG maxVolume) : TSound8(0, nullptr), volume_(volume) {
        minVolume_ = minVolume;
        maxVolume_ = maxVolume;
    }
    HRESULT Play() override { return DS_OK; }
    void Stop(bool rewind) override { stops.push_back(rewind); }
    void SetLoop(bool) override {}
    void Rewind() override {}
    LONG GetVolume() override { return volume_; }
    LONG SetVolume(LONG v) override {
        volume_ = ClampVolume(v);
        set.push_back(volume_);
        return volume_;
    }
    LONG GetPan() override { return 0; }
    void SetPan(LONG) override {}

    std::vector<LONG> set;
    std::vector<bool> stops;

private:
    LONG volume_;
};

TEST(VolumeCurve, OptionLevelsGiveTheirVolumes) {
    const int levels[] = {64, 63, 56, 48, 40, 32, 24, 16, 8, 1, 0};
    const LONG volumes[] = {0, -16, -169, -484, -1025, -1875, -3115, -4828, -7095, -9599, -10000};
    // Level 32 gives t = 0.5 and -1875, the same value the fade-out reaches halfway. The level
    // table follows the fade-out curve from 0 to -10000.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(VolumeFromLevel(1.0f - levels[i] / 64.0f), volumes[i]) << levels[i];
    // Not a Bezier curve: at the middle every weight is an eighth.
    EXPECT_EQ(VolumeCurve(0.5f, -8000, -8000, -8000, -8000), -4000);
}

TEST(SoundFade, FadeOutSetsTheVolumeBeforeMovingOn) {
    auto* raw = new VolumeOnly(0, -10000, 0);
    TCountedPtr<TSound8> sound(raw);
    TSoundFade fade(sound, false, 1.0f, 50);
    EXPECT_EQ(fade.GetTarget(), -10000);
    // The first Step writes t = 0, so call k writes t = (k - 1) / 50. Call 26 is t = 0.5, where (0
    // - 1000 - 4000 - 10000) / 8 = -1875.
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(fade.Step());
    EXPECT_TRUE(fade.Step());
    EXPECT_EQ(raw->set.back(), -1875);  // t = 0.5 with p1 = -1000 and p2 = -4000
    EXPECT_EQ(raw->set.front(), 0);
    for (int i = 26; i < 50; ++i) EXPECT_TRUE(fade.Step());
    EXPECT_FALSE(fade.IsDone());
    EXPECT_FALSE(fade.Step());  // call 51: the end
    EXPECT_EQ(raw->set.back(), -10000);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_FALSE(fade.Step());
    EXPECT_EQ(raw->set.size(), 52u);
    fade.Stop(true);
    EXPECT_EQ(raw->stops, std::vector<bool>{true});
}

TEST(SoundFade, FadeInFollowsTheCurveAboveTheLine) {
    auto* raw = new VolumeOnly(-1000, -10000, 0);
    TCountedPtr<TSound8> sound(raw);
    TSoundFade fade(sound, true, 1.0f, 50);
    for (int i = 0; i <= 30; ++i) fade.Step();
    // set[k] comes from call k + 1, so index 10 is t = 10 / 50 = 0.2.
    EXPECT_EQ(raw->set[10], -646);  // t = 0.2
    EXPECT_EQ(raw->set[30], -236);  // t = 0.6
}

TEST(SoundFade, EdgeCases) {
    {
        auto* raw = new VolumeOnly(-500, -10000, 0);
        // With a duration of 0 the fade is done at once, and the only volume written is the
        // sound's current -500.
        TSoundFade fade(TCountedPtr<TSound8>(raw), false, 1.0f, 0);
        EXPECT_TRUE(fade.IsDone());
        EXPECT_FALSE(fade.Step());
        EXPECT_EQ(raw->set, std::vector<LONG>{-500});
    }
    {
        auto* raw = new VolumeOnly(0, -10000, 0);
        // The third argument ends the fade at t = 0.3 of the curve. The last volume stays above
        // the target.
        TSoundFade fade(TCountedPtr<TSound8>(raw), false, 0.3f, 3);
        while (fade.Step()) {
        }
        EXPECT_EQ(raw->set.back(), VolumeCurve(0.3f, 0, -1000, -4000, -10000));
        EXPECT_GT(raw->set.back(), -10000);
    }
    {
        // A fade with no sound does nothing. Stop is harmless and marks the fade done.
        TSoundFade fade(TCountedPtr<TSound8>(), true, 1.0f, 10);
        EXPECT_FALSE(fade.Step());
        fade.Stop(true);
        EXPECT_TRUE(fade.IsDone());
    }
}

TEST(SoundFade, IsHeardOnTheMixer) {
    soundtest::SoundRig rig;
    kvtools::PseSound tone;
    tone.name = "tone";
    tone.samples = kvtools::Pcm16Bytes({10000, 10000});
    rig.WritePack("se.pse", {tone});
    TCountedPtr<TSound8> sound(new TPseSound8("se.pse/tone", 0, &rig.sound));
    sound->SetLoop(true);
    sound->Play();
    TCountedPtr<TSoundFade> fade = rig.sound.CreateFade(sound, false, 1.0f, 4);
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        fade->Step();
        const LONG volume = VolumeCurve(t, 0, -1000, -4000, -10000);
        const auto out = rig.Play(1);
        // The volume is in hundredths of a decibel, so the gain is 10^(volume / 2000). At t = 0.5,
        // -1875 gives about 1155 out of 10000.
        EXPECT_NEAR(out[0], 10000 * std::pow(10.0, volume / 2000.0), 1.0) << t;
    }
    EXPECT_EQ(rig.Play(1)[0], 0);
    fade->Stop(true);
    EXPECT_EQ(sound->GetState(), TSound8::kStopped);
}

}  // namespace
