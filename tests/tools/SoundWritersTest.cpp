/*
 * Tests the sound writers and dump tools. Ogg Vorbis encoding must repeat exactly for the same
 * input, change when the stream serial changes, and decode back close to its input. A PSE pack
 * must dump each sound's header with a validity flag, and a sound list table must dump its records
 * with their IDs and names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/TestSupport.h"
#include "tools/OggWriter.h"
#include "tools/PseWriter.h"
#include "tools/SoundDump.h"
#include "tools/TableWriter.h"

namespace {

TEST(OggWriter, IsRepeatableAndDecodesBackToItsInput) {
    kvtools::OggMusic music;
    music.channels = 2;
    music.rate = 22050;
    music.samples = kvtools::SineTone(2, 22050, 30000, 440.0, 10000.0);
    std::vector<std::uint8_t> a, b, other;
    ASSERT_TRUE(kvtools::EncodeOggVorbis(music, a));
    ASSERT_TRUE(kvtools::EncodeOggVorbis(music, b));
    EXPECT_EQ(a, b);
    // Only the serial differs, so the bytes must change; equal output would mean the serial is not
    // written.
    music.serial = 2;
    ASSERT_TRUE(kvtools::EncodeOggVorbis(music, other));
    EXPECT_NE(a, other);

    kvtest::TempDir dir;
    kvtest::WriteBytes(dir / "a.ogg", a);
    kvtools::OggMusic back;
    ASSERT_TRUE(kvtools::DecodeOggVorbis(dir / "a.ogg", back));
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.rate, 22050);
    const std::vector<std::int16_t>& decoded = back.samples;
    // The decoded sample count must equal the input's, so the encoder neither pads nor trims.
    ASSERT_EQ(decoded.size(), music.samples.size());
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        signal += double(music.samples[i]) * music.samples[i];
        noise += double(decoded[i] - music.samples[i]) * (decoded[i] - music.samples[i]);
    }
    // Signal-to-noise ratio in decibels, from the summed squared input over the summed squared
    // difference; above 20 dB the error power is under one hundredth of the signal's.
    EXPECT_GT(10 * std::log10(signal / noise), 20.0);  // lossy, yet the same tone
    kvtools::OggMusic none;
    // Zero channels must be refused.
    none.channels = 0;
    EXPECT_FALSE(kvtools::EncodeOggVorbis(none, a));
}

TEST(SoundDump, PrintsPackEntriesWithTheirHeaders) {
    kvtest::TempDir dir;
    kvtools::PseSound good;
    good.name = "ok";
    good.channels = 1;
    good.rate = 22050;
    // Three 16-bit mono samples make 6 data bytes; at 22050 Hz that gives 44100 bytes per second
    // and a block align of 2, as the dump below expects.
    good.samples = kvtools::Pcm16Bytes({1, 2, 3});
    kvtools::PseSound bad = good;
    bad.name = "bad";
    // A copy differing only in bits must still be listed, but marked not valid.
    bad.bits = 24;
    kvtest::WriteBytes(dir / "se.pse", kvtools::BuildPse({good, bad}));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpPse(dir / "se.pse", "", out, error)) << error;
    const std::string text = out.dump();
    EXPECT_NE(text.find("{\"name\":\"ok\",\"offset\":27,\"format\":1,\"channels\":1,\"rate\":22050,"
                        "\"bytesPerSecond\":44100,\"blockAlign\":2,\"bits\":16,\"dataBytes\":6,\"valid\":true}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"bits\":24,\"dataBytes\":6,\"valid\":false}"), std::string::npos) << text;
    kvtools::Json one;
    ASSERT_TRUE(kvtools::DumpPse(dir / "se.pse", "bad", one, error));
    // With a name given, only that entry is dumped, so its name key starts right after the opening
    // brace, at position 1.
    EXPECT_EQ(one.dump().find("\"name\":\"bad\""), 1u) << one.dump();
    // An unknown name and a missing file both fail.
    EXPECT_FALSE(kvtools::DumpPse(dir / "se.pse", "none", one, error));
    EXPECT_FALSE(kvtools::DumpPse(dir / "missing.pse", "", one, error));
}

TEST(SoundDump, PrintsSoundListsById) {
    kvtest::TempDir dir;
    kvtools::TableWriter t;
    t.Column("id", 0).Column("name", 1);
    t.U32(601).String("cursor").EndRecord();
    t.U32(603).String("決定").EndRecord();
    ASSERT_TRUE(t.Write(dir / "se.tbl"));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpSoundList(dir / "se.tbl", out, error)) << error;
    EXPECT_NE(out.dump().find("\"records\":[{\"id\":601,\"name\":\"cursor\"},{\"id\":603,\"name\":\"\xE6\xB1\xBA\xE5\xAE\x9A\"}]"),
              std::string::npos)
        << out.dump();
}

}  // namespace
