/*
 * Drives the sound emulation through its DirectSound-style interface and checks the mixed output
 * frame by frame. The SoundByHand member runs the mixer only when Advance(n) is called, and that
 * call returns n output frames as interleaved left and right 16-bit samples, so each test can play
 * buffers, advance and compare exact numbers. The fixture creates the device at priority level
 * before each test. Make records every buffer it creates so that TearDown can release them before
 * the device. The tests cover playback and looping, format conversion, volume and pan, summing and
 * clipping, position notifications, wrapped locks, format checks, cooperative levels and injected
 * faults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/sound_testing.h"
#include "platform/win32_file.h"
#include "platform/win32_thread.h"

namespace {

// Every test format is built through platform::PcmFormat from a channel count, a rate and a sample
// size.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) { return platform::PcmFormat(channels, rate, bits); }

// These flags are requested by default so buffers accept volume, pan and position notifications; a
// buffer made with flags 0 answers DSERR_CONTROLUNAVAIL to volume and pan calls.
constexpr DWORD kControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLPOSITIONNOTIFY;

class Mixer : public ::testing::Test {
protected:
    // A failing ASSERT here ends the test before its body runs, so every test body can rely on
    // device.
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    // Buffers are released before the device that created them; device stays null only if creation
    // failed in SetUp.
    void TearDown() override {
        for (auto* b : buffers) b->Release();
        if (device) device->Release();
    }
    // A buffer holding these bytes.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<std::uint8_t>& bytes, DWORD flags = kControls) {
        // The format is copied to a local because lpwfxFormat takes a non-const pointer while the
        // caller's format is const.
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc;
        desc.dwSize = sizeof desc;
        desc.dwFlags = flags;
        // The buffer is exactly as long as the given bytes, so its frame count follows from the
        // byte count and the format's frame size.
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        if (!b) return nullptr;
        buffers.push_back(b);
        void* p = nullptr;
        DWORD n = 0;
        // This locks the whole buffer in one piece from offset 0, so no second region is asked for
        // and n is the full length.
        EXPECT_EQ(b->Lock(0, desc.dwBufferBytes, &p, &n, nullptr, nullptr, 0), DS_OK);
        std::memcpy(p, bytes.data(), n);
        b->Unlock(p, n, nullptr, 0);
        return b;
    }
    // Lays out 16-bit samples as raw bytes in host order, two bytes per sample; it fixes only the
    // sample size, so mono buffers use it too.
    static std::vector<std::uint8_t> Stereo16(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return bytes;
    }

    platform::SoundByHand hand;
    IDirectSound8* device = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

// The buffer holds three stereo frames of four bytes each. Advancing four frames plays all three
// and then one silent frame, after which the buffer reports no status bits and its cursor is back
// at 0. Looping from 0 then plays frames 0, 1, 2 and 0, so Stop leaves the cursor at frame 1,
// which is byte 4.
TEST_F(Mixer, PlaysOutputRateSamplesExactlyAndStopsAtTheEndUnlessLooping) {
    auto* b = Make(Pcm(2, 44100, 16), Stereo16({100, -100, 200, -200, 300, -300}));
    EXPECT_EQ(hand.Advance(2), (std::vector<std::int16_t>{0, 0, 0, 0}));  // not playing yet
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(hand.Advance(4), (std::vector<std::int16_t>{100, -100, 200, -200, 300, -300, 0, 0}));
    DWORD status = 1, play = 1;
    b->GetStatus(&status);
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play, 0u);  // a finished buffer plays again from its start

    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(hand.Advance(4), (std::vector<std::int16_t>{100, -100, 200, -200, 300, -300, 100, -100}));
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4u);  // stopping keeps the cursor
    EXPECT_EQ(hand.Advance(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(Mixer, EightBitMonoAndOtherRatesAreConvertedToTheOutput) {
    // 8-bit: 128 is silence, each step one 256th of the 16-bit range; mono goes to both sides.
    auto* b8 = Make(Pcm(1, 44100, 8), {128, 129, 127, 255});
    b8->Play(0, 0, 0);
    // Each 8-bit value v becomes (v - 128) * 256: 129 gives 256, 127 gives -256 and 255 gives 127
    // * 256 = 32512.
    EXPECT_EQ(hand.Advance(4), (std::vector<std::int16_t>{0, 0, 256, 256, -256, -256, 32512, 32512}));
    // Half the output rate: every other output frame lies halfway between two source frames.
    auto* half = Make(Pcm(1, 22050, 16), Stereo16({1000, 3000}));
    half->Play(0, 0, 0);
    // The output frames are 1000, then 2000 halfway, then 3000, then 1500 halfway between 3000 and
    // the silence after the buffer's end, then silence.
    EXPECT_EQ(hand.Advance(5), (std::vector<std::int16_t>{1000, 1000, 2000, 2000, 3000, 3000, 1500, 1500, 0, 0}));
}

// A volume of -600 scales by 10^(-6/20), about 0.501. Positive pan lowers the left side and
// negative pan lowers the right, so pan -2000 cuts the right by 20 dB, from 10000 to 1000. In the
// last case both sides drop 20 dB to 1000, and the left loses another 6 dB.
TEST_F(Mixer, VolumeAndPanAreHundredthsOfADecibel) {
    auto* b = Make(Pcm(2, 44100, 16), Stereo16({10000, 10000}));
    struct Case {
        LONG volume, pan;
        double left, right;
    };
    const Case cases[] = {
        {0, 0, 10000, 10000},
        {-600, 0, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.3)},
        {-10000, 0, 0, 0},
        {0, 10000, 0, 10000},
        {0, -2000, 10000, 1000},
        {-2000, 600, 1000 * std::pow(10.0, -0.3), 1000},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        LONG v = 1, p = 1;
        b->GetVolume(&v);
        b->GetPan(&p);
        EXPECT_EQ(v, c.volume);
        EXPECT_EQ(p, c.pan);
        // Looping a one-frame buffer makes each advanced frame that single frame, scaled by the
        // current settings.
        b->Play(0, 0, DSBPLAY_LOOPING);
        const auto out = hand.Advance(1);
        EXPECT_NEAR(out[0], c.left, 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1.0) << c.volume << " " << c.pan;
    }
    // Values just outside the ranges are refused: 1 and -10001 for volume, and 10001 for pan.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    // Without the controls asked for, volume and pan are unavailable.
    auto* plain = Make(Pcm(2, 44100, 16), Stereo16({1, 1}), 0);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    LONG v;
    EXPECT_EQ(plain->GetPan(&v), DSERR_CONTROLUNAVAIL);
}

// Each output sample is the sum of the buffers' samples, limited to the 16-bit range. 30000 +
// 30000 = 60000 becomes 32767 and -60000 becomes -32768, while 5 + 7 = 12 and 5 - 2 = 3 pass
// unchanged.
TEST_F(Mixer, BuffersAreSummedAndClipped) {
    auto* a = Make(Pcm(2, 44100, 16), Stereo16({30000, -30000, 5, 5}));
    auto* b = Make(Pcm(2, 44100, 16), Stereo16({30000, -30000, 7, -2}));
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    EXPECT_EQ(hand.Advance(2), (std::vector<std::int16_t>{32767, -32768, 12, 3}));
}

// Offsets 0, 6 and 14 fall in frames 0, 3 and 7, and an offset fires when the frame holding it is
// played. DSBPN_OFFSETSTOP fires when the buffer stops, whether by Stop or by reaching its end.
TEST_F(Mixer, NotificationsFireWhenTheCursorReachesThemAndOnStop) {
    // 16-bit mono, 8 frames: offsets are bytes, two per frame.
    auto* b = Make(Pcm(1, 44100, 16), std::vector<std::uint8_t>(16, 0));
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    HANDLE e[4];
    for (auto& h : e) h = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DSBPOSITIONNOTIFY at[4] = {{0, e[0]}, {6, e[1]}, {14, e[2]}, {DSBPN_OFFSETSTOP, e[3]}};
    ASSERT_EQ(notify->SetNotificationPositions(4, at), DS_OK);
    // An offset of 16 equals the buffer's length and so lies outside it, which makes the list
    // invalid.
    EXPECT_EQ(notify->SetNotificationPositions(1, std::vector<DSBPOSITIONNOTIFY>{{16, e[0]}}.data()), DSERR_INVALIDPARAM);
    // The events are auto-reset, so a zero-timeout wait both reports and clears each signal. Each
    // check therefore sees only what fired since the previous one, and an offset passed several
    // times still shows once.
    auto fired = [&] {
        std::vector<int> which;
        for (int i = 0; i < 4; ++i)
            if (WaitForSingleObject(e[i], 0) == WAIT_OBJECT_0) which.push_back(i);
        return which;
    };
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DSERR_INVALIDCALL);  // not while playing
    hand.Advance(1);  // frame 0: the offset the cursor starts on
    EXPECT_EQ(fired(), (std::vector<int>{0}));
    hand.Advance(2);  // frames 1, 2
    EXPECT_EQ(fired(), (std::vector<int>{}));
    hand.Advance(1);  // frame 3 holds byte 6
    EXPECT_EQ(fired(), (std::vector<int>{1}));
    // Frames 4 to 7 cover bytes 8 to 15, which include offset 14, and the fifth frame wraps to
    // frame 0.
    hand.Advance(5);  // frames 4-7 and round to 0
    EXPECT_EQ(fired(), (std::vector<int>{0, 2}));
    hand.Advance(20);  // more than a whole pass: every offset
    EXPECT_EQ(fired(), (std::vector<int>{0, 1, 2}));
    b->Stop();
    EXPECT_EQ(fired(), (std::vector<int>{3}));
    b->Stop();  // already stopped: nothing more
    EXPECT_EQ(fired(), (std::vector<int>{}));
    // A buffer that ends by itself signals its stop notification too.
    b->SetCurrentPosition(12);
    b->Play(0, 0, 0);
    hand.Advance(3);
    EXPECT_EQ(fired(), (std::vector<int>{2, 3}));
    notify->Release();
    for (auto& h : e) CloseHandle(h);
}

// A 64-byte buffer locked from offset 48 for 32 bytes splits into 16 bytes at the end and 16 bytes
// from the start, so the first region begins 48 bytes after the second.
TEST_F(Mixer, LockWrapsAroundTheEndOfTheBuffer) {
    auto* b = Make(Pcm(2, 44100, 16), std::vector<std::uint8_t>(64, 0));
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(48, 32, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 16u);
    EXPECT_EQ(n2, 16u);
    EXPECT_EQ(static_cast<std::uint8_t*>(p1) - static_cast<std::uint8_t*>(p2), 48);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    // A start equal to the buffer length is refused, and so is a size beyond that length.
    EXPECT_EQ(b->Lock(64, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 65, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    // With DSBLOCK_ENTIREBUFFER the given size of 0 is ignored, and the whole 64 bytes come back
    // as one region.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 64u);
    EXPECT_EQ(n2, 0u);
}

// Creation refuses three channels, 24 bits, a rate of 0, a block alignment of 2 for two 16-bit
// channels, and a format tag other than PCM. A 2-byte buffer is smaller than one 4-byte frame and
// is refused as a bad parameter, while a 4-byte buffer of 8-bit mono is accepted.
TEST_F(Mixer, RefusesFormatsItCannotPlay) {
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    };
    WAVEFORMATEX badAlign = Pcm(2, 44100, 16);
    badAlign.nBlockAlign = 2;
    WAVEFORMATEX notPcm = Pcm(2, 44100, 16);
    notPcm.wFormatTag = 2;
    const Case cases[] = {
        {Pcm(3, 44100, 16), 64, DSERR_BADFORMAT},  {Pcm(2, 44100, 24), 64, DSERR_BADFORMAT},
        {Pcm(2, 0, 16), 64, DSERR_BADFORMAT},      {Pcm(2, 44100, 16), 2, DSERR_INVALIDPARAM},
        {badAlign, 64, DSERR_BADFORMAT},           {notPcm, 64, DSERR_BADFORMAT},
        {Pcm(1, 8000, 8), 4, DS_OK},
    };
    for (const auto& c : cases) {
        WAVEFORMATEX f = c.format;
        DSBUFFERDESC desc;
        desc.dwSize = sizeof desc;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), c.result);
        if (b) b->Release();
    }
}

// Creating the primary buffer fails until a cooperative level is set. Normal level allows creating
// it but not SetFormat, which needs priority level. The primary buffer starts at 22050 Hz with 8
// bits. SetFaults injects failures into the emulation, and SetFaults({}) clears them.
TEST(SoundDevice, PrimaryFormatNeedsThePriorityLevelAndFaultsAreReported) {
    platform::SoundByHand hand;
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_NE(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);  // no level yet
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    const WAVEFORMATEX wanted = Pcm(2, 44100, 16);
    EXPECT_EQ(primary->SetFormat(&wanted), DSERR_PRIOLEVELNEEDED);
    WAVEFORMATEX got;
    ASSERT_EQ(primary->GetFormat(&got, kWaveFormatBytes, nullptr), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 22050u);
    EXPECT_EQ(got.wBitsPerSample, 8);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    hand.SetFaults({.refusePrimaryFormat = true});
    EXPECT_NE(primary->SetFormat(&wanted), DS_OK);
    hand.SetFaults({});
    EXPECT_EQ(primary->SetFormat(&wanted), DS_OK);
    ASSERT_EQ(primary->GetFormat(&got, kWaveFormatBytes, nullptr), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 44100u);
    // 44100 frames per second times 2 channels times 2 bytes gives 176400.
    EXPECT_EQ(got.nAvgBytesPerSec, 176400u);
    primary->Release();
    // With refusePriority set only the priority level fails; normal level is still granted.
    hand.SetFaults({.refusePriority = true});
    EXPECT_NE(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    device->Release();
    // A failed creation returns DSERR_NODRIVER and leaves the out pointer null.
    hand.SetFaults({.failCreate = true});
    EXPECT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

TEST(SoundDevice, OpensTheDummyOutputWithoutASoundCard) {
    // The test main selects SDL's dummy driver, as a machine without a card ends up with.
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    device->Release();
}

}  // namespace
