/*
 * Tests the sound cache of one category. It reads a table of ids and names, builds each sound on
 * demand from its prefix plus the listed name, counts loads per id, and purges entries that nobody
 * uses. A TSoundSet reads a table of ids and loads each id for as long as it lives: a copy loads
 * them again and destruction unloads them. The fixture writes a pack with the entries jump, hit
 * and cry, and a list with a repeated id and a repeated name. It then creates cache 0 through the
 * rig with prefix "se.pse/" and limits -10000..0.
 */
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

#include <gtest/gtest.h>

#include "SoundRig.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"
#include "tools/TableWriter.h"

namespace {

struct Listed {
    unsigned id;
    std::string name;
};

// Writes a list with an id column and a name column. The flag is handed to the writer's header,
// and the tests read both the default 1 and 0.
void WriteList(const std::string& path, const std::vector<Listed>& rows, std::uint8_t flag = 1) {
    kvtools::TableWriter t(flag);
    t.Column("id", 0).Column("name", 1);
    for (const auto& r : rows) t.U32(r.id).String(r.name).EndRecord();
    ASSERT_TRUE(t.Write(path));
}

// Writes a set table: a single id column with one row per id, in the order given.
void WriteSet(const std::string& path, const std::vector<unsigned>& ids) {
    kvtools::TableWriter t;
    t.Column("id", 0);
    for (unsigned id : ids) t.Row(id);
    ASSERT_TRUE(t.Write(path));
}

class SoundCache : public ::testing::Test {
protected:
    void SetUp() override {
        kvtools::PseSound s;
        s.samples = kvtools::Pcm16Bytes({500, 500, 600, 600});
        for (const char* name : {"jump", "hit", "cry"}) {
            s.name = name;
            pack.push_back(s);
        }
        rig.WritePack("se.pse", pack);
        // Id 7 appears twice, first as "old" and then as "cry", and "hit" is listed under both 9
        // and 2. That leaves four distinct ids.
        WriteList(rig.dir / "se.tbl", {{5, "jump"}, {9, "hit"}, {2, "hit"}, {7, "old"}, {7, "cry"}});
        rig.sound.CreateCache(rig.dir / "se.tbl", "se.pse/", 0, -10000, 0);
        cache = rig.sound.GetCache(0);
    }
    // Returns -1 when there is no entry at all, which tells an absent id apart from one whose load
    // count has fallen to 0.
    int CountOf(unsigned id) {
        auto it = cache->GetLoaded().find(id);
        return it == cache->GetLoaded().end() ? -1 : it->second.loadCount;
    }

    soundtest::SoundRig rig;
    std::vector<kvtools::PseSound> pack;
    TSoundCache* cache = nullptr;
};

TEST_F(SoundCache, ListsNamesByIdTheLaterRecordWinning) {
    ASSERT_EQ(cache->GetNames().size(), 4u);
    EXPECT_EQ(cache->GetNames().at(7).name, "cry");
    EXPECT_EQ(cache->FindId("hit"), 2u);  // the smaller of two ids
    // Name lookup is case-sensitive.
    EXPECT_EQ(cache->FindId("Hit"), TSoundCache::kNoId);
    EXPECT_EQ(cache->FindId("cry"), 7u);
    // A plain header reads the same.
    WriteList(rig.dir / "plain.tbl", {{1, "a"}}, 0);
    TSoundCache plain(rig.dir / "plain.tbl", "", 2, &rig.sound, -10000, 0);
    EXPECT_EQ(plain.FindId("a"), 1u);
}

TEST_F(SoundCache, SetsCountLoadsAndThePurgeDropsWhatNobodyUses) {
    WriteSet(rig.dir / "a.tbl", {5, 9});
    WriteSet(rig.dir / "b.tbl", {5});
    auto* first = new TSoundSet(cache, rig.dir / "a.tbl");
    TSoundSet second(cache, rig.dir / "b.tbl");
    EXPECT_EQ(first->GetIds(), (std::vector<unsigned>{5, 9}));
    EXPECT_EQ(CountOf(5), 2);
    TSoundSet copy(second);
    EXPECT_EQ(CountOf(5), 3);
    // Deleting the first set unloads 5 and 9. Id 9 drops to 0 but keeps its entry until a purge,
    // and PurgeCaches on the rig purges this cache as well.
    delete first;
    EXPECT_EQ(CountOf(5), 2);
    EXPECT_EQ(CountOf(9), 0);
    rig.sound.PurgeCaches();
    EXPECT_EQ(CountOf(9), -1);
    EXPECT_EQ(CountOf(5), 2);
    cache->Unload(5);
    cache->Unload(5);
    cache->Unload(5);  // not below 0
    cache->Unload(42);  // not loaded: ignored
    EXPECT_EQ(CountOf(5), 0);
    EXPECT_EQ(CountOf(42), -1);
    // At 0 the sound is still playable until the purge.
    EXPECT_EQ(cache->Restart(5), DS_OK);
    EXPECT_EQ(rig.Play(1), (std::vector<std::int16_t>{500, 500}));
    // The two sets left still hold id 5. Their destructors later unload an id that is no longer
    // loaded, which is ignored like id 42.
    cache->PurgeUnused();
    EXPECT_TRUE(cache->GetLoaded().empty());
    // The sets still hold id 5 and unload it when they go: nothing breaks.
}

TEST_F(SoundCache, ASoundHeldByAFadeOutlivesThePurge) {
    cache->Load(9);
    TCountedPtr<TSoundFade> fade = rig.sound.CreateFade(cache->GetSound(9), false, 1.0f, 10);
    // The fade keeps its own counted pointer to the sound. The purge keeps a zero-count entry
    // while its sound is referenced elsewhere, and removes it only after the fade is released.
    cache->Unload(9);
    cache->PurgeUnused();
    EXPECT_EQ(CountOf(9), 0);
    fade = TCountedPtr<TSoundFade>();
    cache->PurgeUnused();
    EXPECT_EQ(CountOf(9), -1);
}

TEST_F(SoundCache, OperationsOnIdsNotLoadedLeaveAnEmptyEntry) {
    cache->Restart(3);
    cache->PlayLoop(4);
    cache->Stop(6);
    EXPECT_FALSE(cache->GetSound(8));
    EXPECT_EQ(cache->GetLength(10), -1);
    // Each of these calls left an entry with count 0 and no sound. GetLength reports -1 for such
    // an entry.
    for (unsigned id : {3u, 4u, 6u, 8u, 10u}) EXPECT_EQ(CountOf(id), 0) << id;
    cache->Load(8);  // an empty entry is made afresh
    EXPECT_EQ(CountOf(8), 1);
    EXPECT_TRUE(cache->GetSound(8));
    cache->PurgeUnused();
    // The purge removes the four empty entries and keeps id 8, whose count is 1.
    EXPECT_EQ(cache->GetLoaded().size(), 1u);
}

TEST_F(SoundCache, VolumeLimitsOfTheCategory) {
    cache->Load(5);
    // The category's limit is clamped into -10000..0, so 500 becomes 0 and -20000 becomes -10000.
    cache->SetMaxVolumeAll(500);
    EXPECT_EQ(cache->GetMaxVolume(), 0);
    cache->SetMaxVolumeAll(-20000);
    EXPECT_EQ(cache->GetMaxVolume(), -10000);
    cache->SetMaxVolumeAll(-2500);  // a higher limit does not raise the volume
    EXPECT_EQ(cache->GetSound(5)->GetVolume(), -10000);
    cache->SetVolumeAll(-100);  // clamped by each sound's limit
    EXPECT_EQ(cache->GetSound(5)->GetVolume(), -2500);
    cache->Load(7);  // sounds loaded later start at the category's volume
    EXPECT_EQ(cache->GetSound(7)->GetVolume(), -2500);
    EXPECT_EQ(cache->GetSound(7)->GetMaxVolume(), -2500);
    // "cry" holds only a few bytes of data, which is less than a millisecond. That gives 0, not
    // the -1 used for a missing sound.
    EXPECT_EQ(cache->GetLength(7), 0);
}

TEST_F(SoundCache, UnlistedIdsAndMissingListsMakeEmptySounds) {
    cache->Load(77);
    // An id not in the list gets a names entry with kNoId. Its sound is named by the prefix alone.
    EXPECT_EQ(cache->GetNames().at(77).id, TSoundCache::kNoId);
    ASSERT_TRUE(cache->GetSound(77));
    EXPECT_EQ(cache->GetSound(77)->GetLength(), -1);  // "se.pse/" names no entry
    // Music: an empty name makes no sound at all, the entry still counts.
    rig.sound.CreateCache(rig.dir / "missing.tbl", "", 2, -10000, 0);
    TSoundCache* music = rig.sound.GetCache(2);
    EXPECT_TRUE(music->GetNames().empty());
    music->Load(1);
    EXPECT_EQ(music->GetLoaded().at(1).loadCount, 1);
    EXPECT_FALSE(music->GetSound(1));
    music->Load(1);
    EXPECT_EQ(music->GetLoaded().at(1).loadCount, 2);
    // Missing set files, and those damaged before their first id, make empty sets.
    kvtest::WriteText(rig.dir / "cut.tbl", "\x01");
    // An empty path, a missing file and a table holding a single byte all give empty sets.
    for (const std::string& path : {std::string(), rig.dir / "nothing.tbl", rig.dir / "cut.tbl"}) {
        TSoundSet set(cache, path);
        EXPECT_TRUE(set.GetIds().empty()) << path;
    }
}

TEST_F(SoundCache, ListsAndSetsDamagedPartWayKeepWhatCameBeforeTheDamage) {
    std::vector<std::string> log;
    SetDebugLogSink([&](const std::string& line) { log.push_back(line); });
    WriteList(rig.dir / "cut.tbl", {{5, "jump"}, {9, "hit"}, {7, "cry"}});
    auto bytes = kvtest::ReadBytes(rig.dir / "cut.tbl");
    // Cutting two bytes lands inside the last name. The list keeps the two records before the
    // damage and logs one line that names the file and "2 of 3".
    bytes.resize(bytes.size() - 2);  // inside the last name
    kvtest::WriteBytes(rig.dir / "cut.tbl", bytes);
    TSoundCache listed(rig.dir / "cut.tbl", "se.pse/", 0, &rig.sound, -10000, 0);
    EXPECT_EQ(listed.FindId("jump"), 5u);
    EXPECT_EQ(listed.FindId("hit"), 9u);
    EXPECT_EQ(listed.GetNames().count(7), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(rig.dir / "cut.tbl"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("2 of 3"), std::string::npos) << log[0];

    WriteSet(rig.dir / "set.tbl", {5, 9, 7});
    bytes = kvtest::ReadBytes(rig.dir / "set.tbl");
    // Cutting the last byte damages id 7. The set keeps 5 and 9, loads only those, and adds a
    // second log line.
    bytes.resize(bytes.size() - 1);
    kvtest::WriteBytes(rig.dir / "set.tbl", bytes);
    {
        TSoundSet set(cache, rig.dir / "set.tbl");
        EXPECT_EQ(set.GetIds(), (std::vector<unsigned>{5, 9}));
        EXPECT_EQ(CountOf(5), 1);
        EXPECT_EQ(CountOf(9), 1);
        EXPECT_EQ(CountOf(7), -1);
    }
    EXPECT_EQ(log.size(), 2u);
    // Missing files are empty tables and no news.
    TSoundSet none(cache, rig.dir / "nothing.tbl");
    TSoundCache unlisted(rig.dir / "nothing.tbl", "", 2, &rig.sound, -10000, 0);
    EXPECT_EQ(log.size(), 2u);
    SetDebugLogSink(nullptr);
}

TEST_F(SoundCache, MusicIsLoadedAsStreamsFromTheMusicList) {
    rig.WriteMusic("town.ogg", soundtest::Tone(2, 1000, 440));
    WriteList(rig.dir / "bgm.tbl", {{3, "town.ogg"}});
    rig.sound.CreateCache(rig.dir / "bgm.tbl", "", 2, -10000, 0);
    TSoundCache* music = rig.sound.GetCache(2);
    const unsigned id = music->FindId("town.ogg");
    music->Load(id);
    // The music cache builds a TOggStream8 for the entry. It starts stopped, and PlayLoop both
    // sets the loop and starts it.
    auto* stream = dynamic_cast<TOggStream8*>(music->GetSound(id).Get());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetState(), TSound8::kStopped);
    music->PlayLoop(id);
    EXPECT_TRUE(stream->GetLoop());
    EXPECT_EQ(stream->GetState(), TSound8::kPlaying);
}

}  // namespace
