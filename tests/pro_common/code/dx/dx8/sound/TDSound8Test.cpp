/*
 * Tests for the sound device object. They cover the primary format Init obtains and its fallback,
 * the silent buffer filled to match that format, and the error records thrown when device creation
 * or the cooperative levels are refused. They also check how a sound's name picks its kind, how
 * caches are kept by id, replaced, purged and released, and that one shared instance exists. Each
 * test installs its own hand-driven device through platform::SoundByHand.
 */
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

#include <gtest/gtest.h>

#include <string>

#include "SoundRig.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// The bytes of the silent buffer.
std::vector<std::uint8_t> SilentBytes(TDSound8& sound) {
    // Locks the whole buffer and copies it; an empty vector means there is no buffer or the lock
    // failed.
    IDirectSoundBuffer8* b = sound.GetSilentBuffer();
    if (!b) return {};
    void* p = nullptr;
    DWORD n = 0;
    if (b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) < 0) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(p), static_cast<std::uint8_t*>(p) + n);
    b->Unlock(p, n, nullptr, 0);
    return bytes;
}

TEST(DSound, InitGetsTheWantedPrimaryFormatAndASecondOfSilence) {
    platform::SoundByHand hand;
    TDSound8 sound;
    sound.Init(nullptr);
    ASSERT_NE(sound.GetDevice(), nullptr);
    EXPECT_EQ(sound.GetPrimaryFormat().nSamplesPerSec, 44100u);
    EXPECT_EQ(sound.GetPrimaryFormat().wBitsPerSample, 16);
    EXPECT_EQ(sound.GetPrimaryFormat().nChannels, 2);
    // One second at 44100 Hz, 2 channels and 2 bytes per sample is 176400 bytes, and 16-bit
    // silence is 0.
    EXPECT_EQ(SilentBytes(sound), std::vector<std::uint8_t>(176400, 0));
    sound.Release();
    EXPECT_EQ(sound.GetDevice(), nullptr);
    EXPECT_EQ(sound.GetSilentBuffer(), nullptr);
}

TEST(DSound, ARefusedPrimaryFormatFallsBackToTheNormalLevelAndTheStartingFormat) {
    platform::SoundByHand hand({.refusePrimaryFormat = true});
    TDSound8 sound;
    sound.Init(nullptr);
    const WAVEFORMATEX& f = sound.GetPrimaryFormat();
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    EXPECT_EQ(f.wBitsPerSample, 8);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
    // 22050 Hz with 2 channels and 1 byte per sample gives 44100 bytes per second, and 8-bit
    // silence is the midpoint 128.
    EXPECT_EQ(SilentBytes(sound), std::vector<std::uint8_t>(44100, 128));
}

TEST(DSound, InitFailuresThrowWithTheirMessageAndLine) {
    struct Case {
        platform::SoundFaults faults;
        const char* message;
        const char* line;
    };
    // Each case pairs a set of refusals with the message and the line text its error record must
    // contain.
    const Case cases[] = {
        {{.failCreate = true}, "DirectSoundの初期化に失敗しました。", "line : 60"},
        {{.refuseNormal = true, .refusePrimaryFormat = true}, "協調レベル設定に失敗しました。", "line : 71"},
        {{.refusePriority = true, .refuseNormal = true}, "協調レベル設定に失敗しました。", "line : 75"},
    };
    for (const auto& c : cases) {
        platform::SoundByHand hand(c.faults);
        TDSound8 sound;
        try {
            sound.Init(nullptr);
            // Reached only if Init returned without throwing.
            ADD_FAILURE() << c.line;
        } catch (const my_error& e) {
            const std::string record = e.what();
            EXPECT_NE(record.find(c.message), std::string::npos) << record;
            EXPECT_NE(record.find(c.line), std::string::npos) << record;
            EXPECT_NE(record.find("file : TDSound8\r\n"), std::string::npos) << record;
        }
    }
    // Priority refused but normal granted: no error.
    platform::SoundByHand hand({.refusePriority = true});
    TDSound8 sound;
    EXPECT_NO_THROW(sound.Init(nullptr));
}

TEST(DSound, TheNameDecidesTheKindOfSound) {
    soundtest::SoundRig rig;
    struct Case {
        const char* name;
        const char* kind;
    };
    // Matching is case sensitive, a name ending in .ogg is a stream even inside a .pse path, and
    // an empty name gives no sound.
    const Case cases[] = {
        {"a.ogg", "ogg"}, {"se.pse/a", "pse"}, {"x.pse/a.ogg", "ogg"}, {"A.OGG", "none"},
        {"SE.PSE/a", "none"}, {"a.wav", "none"}, {"", "none"},
    };
    for (const auto& c : cases) {
        const TCountedPtr<TSound8> s = rig.sound.CreateSound(c.name, 0);
        const char* kind = dynamic_cast<TOggStream8*>(s.Get())   ? "ogg"
                           : dynamic_cast<TPseSound8*>(s.Get()) ? "pse"
                           : s                                  ? "other"
                                                                : "none";
        EXPECT_STREQ(kind, c.kind) << c.name;
    }
}

TEST(DSound, CachesByIdReplaceAndPurge) {
    soundtest::SoundRig rig;
    rig.sound.CreateCache("", "se.pse/", 0, -10000, 0);
    rig.sound.CreateCache("", "voice.pse/", 1, -10000, 0);
    TSoundCache* first = rig.sound.GetCache(0);
    ASSERT_NE(first, nullptr);
    first->Load(3);
    TCountedPtr<TSound8> held = first->GetSound(3);
    // Creating again with id 0 replaces the cache; the last argument becomes its maximum volume,
    // as the -100 below shows.
    rig.sound.CreateCache("", "se.pse/", 0, -5000, -100);
    EXPECT_NE(rig.sound.GetCache(0), first);
    EXPECT_EQ(rig.sound.GetCache(0)->GetMaxVolume(), -100);
    // The replaced cache destroyed its sounds, even one still held.
    EXPECT_FALSE(held.Owns());
    EXPECT_EQ(rig.sound.GetCache(7), nullptr);
    rig.sound.GetCache(1)->Load(4);
    rig.sound.GetCache(1)->Unload(4);
    // Ids that have no cache are passed over.
    rig.sound.PurgeCaches();  // skips the empty entry 7
    EXPECT_TRUE(rig.sound.GetCache(1)->GetLoaded().empty());
    rig.sound.Release();
    // Release drops every cache along with the device.
    EXPECT_EQ(rig.sound.GetCache(0), nullptr);
}

TEST(DSound, OneInstanceForTheProgram) {
    EXPECT_EQ(TDSound8::GetInstance(), TDSound8::GetInstance());
    // These tests give the shared instance no device; they Init their own objects.
    EXPECT_EQ(TDSound8::GetInstance()->GetDevice(), nullptr);
}

}  // namespace
