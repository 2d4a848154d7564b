/*
 * Writes the sample sound set twice into separate temporary folders and requires the effect pack,
 * the title music and the effect table to match byte for byte. It then loads them through the
 * engine's sound object and three caches built from the effect, voice and music tables. Each
 * effect ID, one voice and the title music must load with a nonzero length, and the music must
 * come back as a stopped Ogg stream.
 */
#include "tools/SampleSounds.h"

#include <gtest/gtest.h>

#include "platform/sound_testing.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestSupport.h"

namespace {

TEST(SampleSounds, LoadThroughTheGameCachesAndRepeatByteForByte) {
    // Two independent writes are compared, so any difference means the writer depends on something
    // besides its input.
    kvtest::TempDir dir, again;
    std::string error;
    ASSERT_TRUE(kvtools::WriteSampleSounds(dir.Path(), error)) << error;
    ASSERT_TRUE(kvtools::WriteSampleSounds(again.Path(), error)) << error;
    for (const char* f : {"data/se06/se.pse", "data/bgm06/title.ogg", "data/tbl06/se.tbl"})
        EXPECT_EQ(kvtest::ReadBytes(dir / f), kvtest::ReadBytes(again / f)) << f;

    platform::SoundByHand hand;
    TDSound8 sound;
    sound.SetPseFolder(dir / "data/se06/");
    sound.SetOggFolder(dir / "data/bgm06/");
    sound.Init(nullptr);
    const std::string tables = dir / "data/tbl06/";
    // Cache slots 0, 1 and 2 come from the effect, voice and music tables, and the loads below
    // address them by these slot numbers; the music cache gets no pack subfolder.
    sound.CreateCache(tables + "se.tbl", "se.pse/", 0, -10000, 0);
    sound.CreateCache(tables + "voice.tbl", "voice.pse/", 1, -10000, 0);
    sound.CreateCache(tables + "bgm.tbl", "", 2, -10000, 0);
    for (unsigned id : {601u, 603u, 606u, 608u}) {
        sound.GetCache(0)->Load(id);
        EXPECT_GT(sound.GetCache(0)->GetLength(id), 0) << id;
    }
    sound.GetCache(1)->Load(1);
    EXPECT_GT(sound.GetCache(1)->GetLength(1), 0);
    TSoundCache* music = sound.GetCache(2);
    // Music is looked up by file name to get its ID rather than by a fixed number.
    const unsigned title = music->FindId("title.ogg");
    music->Load(title);
    // dynamic_cast yields null for any sound that is not an Ogg stream, and the ASSERT stops the
    // test before that null is dereferenced.
    auto* stream = dynamic_cast<TOggStream8*>(music->GetSound(title).Get());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->HasIntro());
    EXPECT_EQ(stream->GetState(), TSound8::kStopped);
    // Loading alone must leave the stream stopped; the length 6000 is pinned, so changing the
    // sample music's duration or how length is counted breaks this line.
    EXPECT_EQ(stream->GetLength(), 6000);
}

}  // namespace
