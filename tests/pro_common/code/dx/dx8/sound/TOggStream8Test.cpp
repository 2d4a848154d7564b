/*
 * Tests for the Ogg Vorbis music stream. Each test writes music into the rig's folder, opens it
 * through CreateSound and compares the mixed stereo output with samples decoded from the same
 * files. A file whose name is the body's name with a leading underscore is played once as an
 * intro, and the body follows it and loops when loop is on. Further tests cover rewinds, stops,
 * format mismatches, files that fail to open, damaged data, and the end of the decoder thread when
 * a playing stream is released.
 */
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SoundRig.h"
#include "platform/win32_thread.h"
#include "pro_common/code/TCommon/TDebugLog.h"

namespace {

using soundtest::AsStereo;
using soundtest::SoundRig;
using soundtest::Tone;
using Samples = std::vector<std::int16_t>;

// Dividing by 4 bytes per frame, for 2 channels of 16 bits each, gives the frames in one segment.
constexpr std::uint32_t kSegmentFrames = TOggStream8::kSegmentBytes / 4;  // stereo, 16-bit

Samples Concat(std::initializer_list<Samples> parts) {
    Samples all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Frames are counted as stereo pairs, so Head(s, 1000) keeps 2000 samples.
Samples Head(const Samples& s, std::size_t frames) { return Samples(s.begin(), s.begin() + frames * 2); }
Samples Silence(std::size_t frames) { return Samples(frames * 2, 0); }
TOggStream8* AsStream(const TCountedPtr<TSound8>& s) { return dynamic_cast<TOggStream8*>(s.Get()); }

class OggStream : public ::testing::Test {
protected:
    // Releases the stream in TearDown, while the rig's device and hand still exist.
    void TearDown() override { music = TCountedPtr<TSound8>(); }
    TCountedPtr<TSound8> Open(const std::string& name) {
        music = rig.sound.CreateSound(name, 2);
        return music;
    }
    SoundRig rig;
    TCountedPtr<TSound8> music;
};

TEST_F(OggStream, IntroPlaysOnceThenTheBodyLoopsWithoutAGap) {
    // The intro ends inside the second segment; the body follows in the same segment.
    const Samples intro = rig.WriteMusic("_town.ogg", Tone(2, 20000, 440));
    const Samples body = rig.WriteMusic("town.ogg", Tone(2, 30000, 660));
    // 20000 stereo frames make 40000 samples.
    ASSERT_EQ(intro.size(), 40000u);
    ASSERT_EQ(body.size(), 60000u);
    auto m = Open("town.ogg");
    ASSERT_TRUE(AsStream(m));
    EXPECT_TRUE(AsStream(m)->HasIntro());
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
    // The length in milliseconds covers intro and body together: 50000 * 1000 / 44100 is 1133.
    EXPECT_EQ(m->GetLength(), 50000 * 1000 / 44100);
    m->SetLoop(true);
    m->Play();
    // 20000 + 60000 + 1000 frames: the intro, two whole bodies and the first 1000 frames of a
    // third.
    EXPECT_EQ(rig.Play(20000 + 2 * 30000 + 1000), Concat({intro, body, body, Head(body, 1000)}));
    EXPECT_EQ(m->GetState(), TSound8::kPlaying);
    // Stopped with rewind, the piece starts again with its intro.
    m->Stop(true);
    EXPECT_EQ(rig.Play(100), Silence(100));
    m->Play();
    EXPECT_EQ(rig.Play(3000), Head(intro, 3000));
}

TEST_F(OggStream, ABodyShorterThanASegmentRepeatsWholeCopies) {
    const Samples body = rig.WriteMusic("short.ogg", Tone(2, 6000, 500));
    auto m = Open("short.ogg");
    m->SetLoop(true);
    m->Stop(true);  // the first segment is made again now that the piece loops
    m->Play();
    // 42010 frames: seven whole copies of the 6000-frame body, then 10 frames more.
    EXPECT_EQ(rig.Play(6000 * 7 + 10), Concat({body, body, body, body, body, body, body, Head(body, 10)}));
}

TEST_F(OggStream, WithoutLoopTheWholePieceIsHeardThenItStopsRewound) {
    const Samples body = rig.WriteMusic("end.ogg", Tone(2, 20000, 300));
    auto m = Open("end.ogg");
    m->Play();
    // The end lies in the second segment: it is heard whole, then silence until the stream
    // stops as the third segment begins.
    EXPECT_EQ(rig.Play(4 * kSegmentFrames), Concat({body, Silence(4 * kSegmentFrames - 20000)}));
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
    DWORD status = 1;
    // A status of 0 means the buffer is not playing.
    AsStream(m)->GetBuffer()->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    m->Play();
    EXPECT_EQ(rig.Play(2000), Head(body, 2000));
}

TEST_F(OggStream, LoopSwitchedOffWhilePlayingEndsAtTheNextEndOfTheBody) {
    const Samples intro = rig.WriteMusic("_field.ogg", Tone(2, 20000, 440));
    const Samples body = rig.WriteMusic("field.ogg", Tone(2, 30000, 550));
    auto m = Open("field.ogg");
    m->SetLoop(true);
    m->Play();
    Samples out = rig.Play(40000);
    m->SetLoop(false);
    const Samples rest = rig.Play(50000);
    out.insert(out.end(), rest.begin(), rest.end());
    // The 90000 frames hold the intro, two whole bodies and 10000 frames of silence.
    EXPECT_EQ(out, Concat({intro, body, body, Silence(10000)}));
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
}

TEST_F(OggStream, MonoMusicKeepsItsOwnChannelCount) {
    const Samples body = rig.WriteMusic("mono.ogg", Tone(1, 44100, 440));
    ASSERT_EQ(body.size(), 44100u);
    auto m = Open("mono.ogg");
    EXPECT_EQ(m->GetLength(), 1000);
    WAVEFORMATEX format;
    AsStream(m)->GetBuffer()->GetFormat(&format, kWaveFormatBytes, nullptr);
    EXPECT_EQ(format.nChannels, 1);
    // Mono 16-bit audio at 44100 Hz takes 88200 bytes a second.
    EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
    m->SetLoop(true);
    m->Play();
    // Head(body, 2500) takes 5000 mono samples, which AsStereo doubles to 5000 stereo frames, so
    // 44100 + 5000 frames in all.
    EXPECT_EQ(rig.Play(44100 + 5000), Concat({AsStereo(body, 1), AsStereo(Head(body, 2500), 1)}));
}

TEST_F(OggStream, ALoopingBodyThatDecodesToNothingPlaysSilenceAndStops) {
    rig.WriteMusic("empty.ogg", Tone(2, 0, 440));
    auto m = Open("empty.ogg");
    ASSERT_EQ(m->GetState(), TSound8::kStopped);
    EXPECT_EQ(m->GetLength(), 0);
    m->SetLoop(true);
    m->Stop(true);
    m->Play();
    EXPECT_EQ(rig.Play(3 * kSegmentFrames), Silence(3 * kSegmentFrames));
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
}

TEST_F(OggStream, RewindRestartsAPlayingStreamAndOnlyRewindsAStoppedOne) {
    const Samples intro = rig.WriteMusic("_r.ogg", Tone(2, 20000, 440));
    rig.WriteMusic("r.ogg", Tone(2, 30000, 660));
    auto m = Open("r.ogg");
    m->SetLoop(true);
    m->Play();
    rig.Play(25000);
    m->Rewind();
    EXPECT_EQ(m->GetState(), TSound8::kPlaying);
    // A rewind while playing starts again at the intro and keeps playing.
    EXPECT_EQ(rig.Play(3000), Head(intro, 3000));
    m->Stop(false);
    m->Rewind();
    // A rewind while stopped moves the position back but does not start playing.
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
    EXPECT_EQ(rig.Play(100), Silence(100));
    m->Play();
    EXPECT_EQ(rig.Play(3000), Head(intro, 3000));
}

TEST_F(OggStream, AFolderInTheNameGetsTheUnderscoreInFrontOfTheWholeName) {
    std::filesystem::create_directories(rig.dir / "sub");
    std::filesystem::create_directories(rig.dir / "_sub");
    rig.WriteMusic("sub/a.ogg", Tone(2, 1000, 440));
    rig.WriteMusic("_sub/a.ogg", Tone(2, 1000, 440));
    rig.WriteMusic("sub/_a.ogg", Tone(2, 1000, 440));
    // The intro for sub/a.ogg is _sub/a.ogg, not sub/_a.ogg.
    EXPECT_TRUE(AsStream(Open("sub/a.ogg"))->HasIntro());
    std::filesystem::remove(rig.dir / "_sub/a.ogg");
    EXPECT_FALSE(AsStream(Open("sub/a.ogg"))->HasIntro());
}

TEST_F(OggStream, AnIntroOfAnotherFormatIsDroppedAndTheBodyPlays) {
    std::vector<std::string> log;
    SetDebugLogSink([&](const std::string& line) { log.push_back(line); });
    kvtools::OggMusic slow = Tone(2, 1000, 440);
    // The rate of this intro differs from the body's 44100 Hz, and _mono.ogg below differs from
    // its body in channel count.
    slow.rate = 22050;
    slow.samples = kvtools::SineTone(2, slow.rate, 1000, 440, 8000.0);
    rig.WriteMusic("_rate.ogg", slow);
    rig.WriteMusic("_mono.ogg", Tone(1, 1000, 440));
    for (const char* name : {"rate.ogg", "mono.ogg"}) {
        SCOPED_TRACE(name);
        log.clear();
        const Samples body = rig.WriteMusic(name, Tone(2, 5000, 660));
        auto m = Open(name);
        ASSERT_EQ(m->GetState(), TSound8::kStopped);
        EXPECT_FALSE(AsStream(m)->HasIntro());
        EXPECT_EQ(m->GetLength(), 5000 * 1000 / 44100);
        // Exactly one log line is written, and it names the piece.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(name), std::string::npos) << log[0];
        m->SetLoop(true);
        m->Stop(true);
        m->Play();
        EXPECT_EQ(rig.Play(5000 + 100), Concat({body, Head(body, 100)}));
        m->Stop(true);  // a rewind does not bring the intro back, nor a second note
        m->Play();
        EXPECT_EQ(rig.Play(100), Head(body, 100));
        EXPECT_EQ(log.size(), 1u);
    }
    SetDebugLogSink(nullptr);
}

TEST_F(OggStream, StreamsThatCannotOpenAreNotReadyAndHarmless) {
    rig.WriteMusic("bad.ogg", Tone(2, 1000, 440));
    // The body decodes, but its intro does not, so the stream is not ready.
    kvtest::WriteText(rig.dir / "_bad.ogg", "not music");  // an intro that does not decode
    kvtest::WriteText(rig.dir / "text.ogg", "not music");
    for (const char* name : {"missing.ogg", "bad.ogg", "text.ogg", "x.ogg.txt"}) {
        auto m = Open(name);
        ASSERT_TRUE(AsStream(m)) << name;
        EXPECT_EQ(m->GetState(), TSound8::kNotReady) << name;
        EXPECT_EQ(AsStream(m)->GetBuffer(), nullptr);
        m->Play();
        m->Stop(true);
        m->Rewind();
        EXPECT_EQ(m->GetState(), TSound8::kNotReady);
        // A stream that is not ready reports 0 for volume and pan.
        EXPECT_EQ(m->GetVolume(), 0);
        EXPECT_EQ(m->GetPan(), 0);
    }
    // A missing file reports a length of -1.
    EXPECT_EQ(Open("missing.ogg")->GetLength(), -1);
    EXPECT_TRUE(platform::WaitThreadsIdle(0));  // no thread was started
}

TEST_F(OggStream, ClosingAPlayingStreamEndsItsThread) {
    rig.WriteMusic("c.ogg", Tone(2, 40000, 440));
    auto m = Open("c.ogg");
    m->SetLoop(true);
    m->Play();
    // Advancing past one segment asks for a refill.
    rig.hand.Advance(kSegmentFrames + 10);  // a refill is asked for and may be under way
    m = TCountedPtr<TSound8>();
    // Both references are dropped, which destroys the stream.
    music = TCountedPtr<TSound8>();
    EXPECT_TRUE(platform::WaitThreadsIdle(0));
}

TEST_F(OggStream, DamagedMusicDecodesToSilenceWithoutStalling) {
    rig.WriteMusic("d.ogg", Tone(2, 60000, 440));
    auto bytes = kvtest::ReadBytes(rig.dir / "d.ogg");
    // XORs 500 bytes starting two thirds of the way into the file.
    for (std::size_t i = bytes.size() * 2 / 3; i < bytes.size() * 2 / 3 + 500; ++i) bytes[i] ^= 0x5A;
    kvtest::WriteBytes(rig.dir / "d.ogg", bytes);
    // The decoder gives up part-way (a result of 0 or less) before its stated length.
    ASSERT_LT(soundtest::DecodeAll(rig.dir / "d.ogg").size(), 120000u);
    auto m = Open("d.ogg");
    ASSERT_EQ(m->GetState(), TSound8::kStopped);
    m->Play();
    rig.Play(8 * kSegmentFrames);
    // Without loop the stream stops within eight segments instead of waiting on the decoder.
    EXPECT_EQ(m->GetState(), TSound8::kStopped);
}

}  // namespace
