/*
 * Tests the sound that loads one entry of a pack, named "pack/entry", into a buffer on the rig's
 * sound device. The fixture writes a pack holding one stereo beep of eight samples (four frames).
 * Make builds each sound and keeps it in a counted pointer, and TearDown releases those pointers
 * before the rig is destroyed. The tests check the buffer's bytes and the mixed output, the length
 * in milliseconds, volume limits, looping and rewinding, and that a missing or damaged entry gives
 * a silent sound that still answers every call.
 */
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"

#include <gtest/gtest.h>

#include "SoundRig.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Builds one pack entry with the given name, rate and channel count, and moves the bytes in as its
// data. Header fields not set here keep the PseSound defaults, so a test can change them
// afterwards.
kvtools::PseSound Sound(const std::string& name, std::vector<std::uint8_t> bytes, std::uint32_t rate = 44100,
                        std::uint16_t channels = 2) {
    kvtools::PseSound s;
    s.name = name;
    s.rate = rate;
    s.channels = channels;
    s.samples = std::move(bytes);
    return s;
}

class PseSound : public ::testing::Test {
protected:
    void SetUp() override {
        // Each value is one 16-bit sample and the entry is stereo, so the beep lasts four frames.
        // rig.Play(n) returns n frames, which is 2n samples.
        beep = Sound("beep", kvtools::Pcm16Bytes({1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000}));
        rig.WritePack("se.pse", {beep});
    }
    TPseSound8* Make(const std::string& name) {
        // Make always builds a TPseSound8, so the cast back from the TSound8 pointer is sound.
        sounds.push_back(TCountedPtr<TSound8>(new TPseSound8(name, 0, &rig.sound)));
        return static_cast<TPseSound8*>(sounds.back().Get());
    }
    void TearDown() override { sounds.clear(); }

    soundtest::SoundRig rig;
    kvtools::PseSound beep;
    std::vector<TCountedPtr<TSound8>> sounds;
};

TEST_F(PseSound, LoadsTheEntryIntoItsBufferAndPlaysIt) {
    TPseSound8* s = Make("se.pse/beep");
    ASSERT_NE(s->GetBuffer(), nullptr);
    EXPECT_EQ(s->GetState(), TSound8::kStopped);
    void* p = nullptr;
    DWORD n = 0;
    // With DSBLOCK_ENTIREBUFFER the offset and size arguments are ignored, so the whole buffer is
    // locked. Its bytes must match the pack data exactly.
    ASSERT_EQ(s->GetBuffer()->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(p), static_cast<std::uint8_t*>(p) + n), beep.samples);
    s->GetBuffer()->Unlock(p, n, nullptr, 0);
    s->Play();
    // Five frames are asked for but the beep has only four. A sound that is not looping adds
    // silence after its end.
    EXPECT_EQ(rig.Play(5), (Samples{1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000, 0, 0}));
}

TEST_F(PseSound, LengthIsTheDataOverTheByteRate) {
    rig.WritePack("len.pse", {Sound("a", std::vector<std::uint8_t>(44100)), Sound("b", std::vector<std::uint8_t>(22050)),
                              Sound("c", std::vector<std::uint8_t>(100)), Sound("d", std::vector<std::uint8_t>(100), 11025, 1)});
    EXPECT_EQ(Make("len.pse/a")->GetLength(), 250);  // 44100 bytes at 176400 per second
    kvtools::PseSound oneSecond = Sound("s", std::vector<std::uint8_t>(44100));
    oneSecond.bytesPerSecond = 44100;
    kvtools::PseSound half = Sound("h", std::vector<std::uint8_t>(22050));
    half.bytesPerSecond = 44100;
    kvtools::PseSound tiny = Sound("t", std::vector<std::uint8_t>(100));
    tiny.bytesPerSecond = 44100;
    rig.WritePack("rate.pse", {oneSecond, half, tiny});
    EXPECT_EQ(Make("rate.pse/s")->GetLength(), 1000);
    EXPECT_EQ(Make("rate.pse/h")->GetLength(), 500);
    EXPECT_EQ(Make("rate.pse/t")->GetLength(), 2);
    EXPECT_EQ(Make("len.pse/d")->GetLength(), 4);
}

TEST_F(PseSound, VolumeIsClampedToTheLimitsAndNewLimitsPullItIn) {
    TPseSound8* s = Make("se.pse/beep");
    // Volumes are kept in the range -10000..0 by default. SetVolume returns the value after
    // clamping, so 100 gives 0 and -12000 gives -10000.
    EXPECT_EQ(s->SetVolume(100), 0);
    EXPECT_EQ(s->GetVolume(), 0);
    EXPECT_EQ(s->SetVolume(-12000), -10000);
    EXPECT_EQ(s->GetVolume(), -10000);
    s->SetVolume(0);
    s->SetMaxVolume(-3000);
    EXPECT_EQ(s->GetVolume(), -3000);
    EXPECT_EQ(s->GetMaxVolume(), -3000);
    s->SetVolume(-5000);
    s->SetMinVolume(-3000);
    EXPECT_EQ(s->GetVolume(), -3000);
    EXPECT_EQ(s->GetMinVolume(), -3000);
    s->SetPan(-400);
    EXPECT_EQ(s->GetPan(), -400);
}

TEST_F(PseSound, LoopStopAndRewind) {
    TPseSound8* s = Make("se.pse/beep");
    s->Play();
    rig.Play(2);
    // After two frames, switching the loop on makes the sound wrap after frame 4. The output is
    // frames 3, 4, 1, 2.
    s->SetLoop(true);  // takes effect at once on a playing sound
    EXPECT_EQ(rig.Play(4), (Samples{3000, -3000, 4000, -4000, 1000, -1000, 2000, -2000}));
    s->Stop(false);
    s->SetLoop(false);
    s->Play();  // resumes where it stopped
    EXPECT_EQ(rig.Play(3), (Samples{3000, -3000, 4000, -4000, 0, 0}));
    s->Play();
    rig.Play(1);
    s->Stop(true);
    s->Play();  // from the start
    EXPECT_EQ(rig.Play(1), (Samples{1000, -1000}));
    s->Stop(true);
    s->SetLoop(true);  // stopped: only the next play loops
    EXPECT_EQ(rig.Play(1), (Samples{0, 0}));
    s->Play();
    EXPECT_EQ(rig.Play(5), (Samples{1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000, 1000, -1000}));
}

// Each sound in bad breaks one header field of an otherwise valid entry. The names list adds a
// missing entry, a missing pack, a name with no entry part, and a pack cut short inside the beep's
// data.
TEST_F(PseSound, MissingOrDamagedEntriesMakeASilentSound) {
    auto damaged = [](auto change) {
        kvtools::PseSound s = Sound("x", kvtools::Pcm16Bytes({1, 2, 3, 4}));
        change(s);
        return s;
    };
    std::vector<kvtools::PseSound> bad = {
        damaged([](kvtools::PseSound& s) { s.name = "notpcm", s.formatTag = 2; }),
        damaged([](kvtools::PseSound& s) { s.name = "bits24", s.bits = 24; }),
        damaged([](kvtools::PseSound& s) { s.name = "three", s.channels = 3; }),
        damaged([](kvtools::PseSound& s) { s.name = "rate0", s.rate = 0; }),
        damaged([](kvtools::PseSound& s) { s.name = "bps0", s.bytesPerSecond = 0; }),
        damaged([](kvtools::PseSound& s) { s.name = "long", s.dataBytes = 4096; }),
        damaged([](kvtools::PseSound& s) { s.name = "huge", s.dataBytes = 0xFFFFFFF0u; }),
        damaged([](kvtools::PseSound& s) { s.name = "empty", s.samples.clear(); }),
    };
    rig.WritePack("bad.pse", bad);
    std::vector<std::uint8_t> cut = kvtools::BuildPse({beep});
    cut.resize(cut.size() - 10);  // the samples end early
    kvtest::WriteBytes(rig.dir / "short.pse", cut);
    std::vector<std::string> names = {"se.pse/nothing", "none.pse/beep", "se.pse", "short.pse/beep"};
    for (const auto& s : bad) names.push_back("bad.pse/" + s.name);
    for (const auto& name : names) {
        TPseSound8* s = Make(name);
        EXPECT_EQ(s->GetBuffer(), nullptr) << name;
        EXPECT_EQ(s->GetLength(), -1) << name;
        // A sound that is not ready has no buffer and a length of -1. It still accepts Play and
        // volume calls within the default limits. Stop(true) moves it to kStopped.
        EXPECT_EQ(s->GetState(), TSound8::kNotReady) << name;
        s->Play();
        EXPECT_EQ(s->GetVolume(), 0);
        EXPECT_EQ(s->SetVolume(-20000), -10000);
        EXPECT_EQ(s->GetPan(), 0);
        s->Stop(true);
        EXPECT_EQ(s->GetState(), TSound8::kStopped);
    }
    // None of the failed sounds reached the mixer.
    EXPECT_EQ(rig.Play(2), (Samples{0, 0, 0, 0}));
}

}  // namespace
