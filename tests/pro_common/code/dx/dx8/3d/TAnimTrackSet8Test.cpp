/*
 * Exercises TAnimTrackSet8: a block of tracks is written with kvtools::PutAnimation into a
 * temporary file, read back through TFile, and sampled with GetMatrix. In these tests kind 0 holds
 * rotation quaternions, 1 scale and 2 translation, while other kinds carry no keys. GetMatrix
 * composes scale, then rotation, then translation, keeping only the base matrix's translation when
 * no translation track exists. Damaged blocks make Read throw my_error.
 */
#include "pro_common/code/dx/dx8/3d/TAnimTrackSet8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"
#include "support/TestSupport.h"
#include "tools/FrameWriter.h"

namespace {

using Track = kvtools::TrackData;

// Reads one animation block holding the given tracks.
class AnimationFile {
public:
    // countOverride, when not negative, overwrites the first word, the track count, to fake a
    // block that claims more tracks than it holds; the marker written after the block lets Next
    // check that Read stopped at the block's end.
    explicit AnimationFile(const std::vector<Track>& tracks, int countOverride = -1) {
        kvtools::BinaryWriter w;
        kvtools::PutAnimation(w, {tracks});
        if (countOverride >= 0) w.PatchU32(0, static_cast<std::uint32_t>(countOverride));
        w.U32(0xCAFEF00D);  // what follows the block in a frame file
        kvtest::WriteBytes(dir / "anim.bin", w.Data());
    }
    // The file stays open in the member so that Next continues from where Read stopped.
    TCountedPtr<TAnimTrackSet8> Read() {
        file.Open(true, GENERIC_READ, dir / "anim.bin");
        return TAnimTrackSet8::Read(file);
    }
    std::uint32_t Next() {
        std::uint32_t v = 0;
        file.Read(&v, 4);
        return v;
    }
    kvtest::TempDir dir;
    TFile file;
};

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

// With an identity base, _41 is the sampled x translation alone.
float TranslationX(TAnimTrackSet8& set, float time) {
    D3DXMATRIX m;
    const D3DXMATRIX base = Identity();
    set.GetMatrix(&m, time, &base);
    return m._41;
}

TEST(TAnimTrack8, KeySearchClampsAndBlends) {
    // Keys at 10, 20 and 40 hold x 1, 3 and 7; time 39 lies 19/20 of the way from 20 to 40, giving
    // 3 + 0.95 * 4 = 6.8, while times at the last key or later take the first key.
    AnimationFile f({{2, {10, 20, 40}, {1, 0, 0, 3, 0, 0, 7, 0, 0}}});
    auto set = f.Read();
    struct Case {
        float time, x;
    } cases[] = {
        {0, 1},     // before the first key: the first key
        {10, 1},    //
        {15, 2},    // half way
        {30, 5},    //
        {39, 6.8f}, //
        {40, 1},    // the very end uses the first key
        {99, 1},    // clamped to the end
    };
    for (const Case& c : cases) EXPECT_NEAR(TranslationX(*set, c.time), c.x, 1e-5f) << c.time;
}

TEST(TAnimTrack8, TwoKeysAtOneTimeUseTheEarlier) {
    // Two keys share time 10, and both at 10 and after it the earlier key's value 1 is used.
    AnimationFile f({{2, {10, 10}, {1, 0, 0, 9, 0, 0}}});
    auto set = f.Read();
    EXPECT_FLOAT_EQ(TranslationX(*set, 10), 1);
    EXPECT_FLOAT_EQ(TranslationX(*set, 11), 1);
}

TEST(TAnimTrack8, StoredRotationsAreConjugates) {
    const float half = 0.3f;  // a turn of 0.6 about z, as the quaternion itself describes it
    AnimationFile f({{0, {0}, {0, 0, std::sin(half), std::cos(half)}}});
    auto set = f.Read();
    D3DXMATRIX m, expected;
    const D3DXMATRIX base = Identity();
    set->GetMatrix(&m, 0, &base);
    // The stored quaternion describes +0.6 about z, yet the matrix turns by -0.6, because stored
    // rotations are read as conjugates.
    D3DXMatrixRotationZ(&expected, -2 * half);
    ExpectNear(m, expected);
}

TEST(TAnimTrack8, RotationsBlendAlongTheArc) {
    const float s = std::sin(-0.25f * D3DX_PI);  // stored conjugate of a quarter turn about y
    AnimationFile f({{0, {0, 10}, {0, 0, 0, 1, 0, s, 0, std::cos(0.25f * D3DX_PI)}}});
    auto set = f.Read();
    D3DXMATRIX m, expected;
    const D3DXMATRIX base = Identity();
    // Halfway between identity and the quarter turn about y comes out as exactly an eighth turn,
    // 0.25 pi.
    set->GetMatrix(&m, 5, &base);
    D3DXMatrixRotationY(&expected, 0.25f * D3DX_PI);
    ExpectNear(m, expected);
}

TEST(TAnimTrackSet8, ComposesScaleThenRotationThenTranslation) {
    const float h = std::sin(0.25f * D3DX_PI);
    // The rotation key is the conjugate of a quarter turn about z; the base's translation of 100
    // is ignored because a translation track exists.
    AnimationFile f({
        {2, {0}, {5, 6, 7}},
        {0, {0}, {0, 0, -h, h}},  // a quarter turn about z
        {1, {0}, {2, 3, 4}},
    });
    auto set = f.Read();
    D3DXMATRIX s, r, t, expected, m;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixRotationZ(&r, 0.5f * D3DX_PI);
    D3DXMatrixTranslation(&t, 5, 6, 7);
    expected = s * r * t;
    D3DXMATRIX base;
    D3DXMatrixTranslation(&base, 100, 100, 100);
    set->GetMatrix(&m, 0, &base);
    ExpectNear(m, expected);
}

TEST(TAnimTrackSet8, WithoutTranslationTrackOnlyTheBaseTranslationSurvives) {
    AnimationFile f({{0, {0}, {0, 0, 0, 1}}});
    auto set = f.Read();
    D3DXMATRIX base, turn, m;
    D3DXMatrixScaling(&base, 3, 3, 3);
    D3DXMatrixRotationX(&turn, 1.0f);
    base *= turn;
    base._41 = 1;
    base._42 = 2;
    base._43 = 3;
    // The base's scale of 3 and its turn about x are dropped, and only its translation 1, 2, 3
    // survives next to the identity rotation track.
    set->GetMatrix(&m, 0, &base);
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 1, 2, 3);
    ExpectNear(m, expected);
}

TEST(TAnimTrackSet8, UnknownKindsHaveNoBodyAndLaterTracksReplaceEarlier) {
    // Kinds 3 and 7 have no body; the second translation track replaces the first, so x is 4 and
    // only the translation slot is filled.
    AnimationFile f({{3, {}, {}}, {2, {0}, {1, 0, 0}}, {7, {}, {}}, {2, {0}, {4, 0, 0}}});
    auto set = f.Read();
    EXPECT_EQ(f.Next(), 0xCAFEF00Du) << "the block was read to its end and no further";
    EXPECT_FLOAT_EQ(TranslationX(*set, 0), 4);
    EXPECT_EQ(set->GetTrack(TAnimTrackSet8::kRotation), nullptr);
    EXPECT_EQ(set->GetTrack(TAnimTrackSet8::kScale), nullptr);
    ASSERT_NE(set->GetTrack(TAnimTrackSet8::kTranslation), nullptr);
    EXPECT_EQ(set->GetTrack(TAnimTrackSet8::kTranslation)->GetKeyCount(), 1u);
}

TEST(TAnimTrackSet8, DamagedBlocksAreRefused) {
    {
        SCOPED_TRACE("a track without keys");
        AnimationFile f(std::vector<Track>{{1, {}, {}}});
        // A track whose key count is 0 is refused.
        EXPECT_THROW(f.Read(), my_error);
    }
    // Raw blocks: a count of tracks, then kind words, key counts and whatever follows.
    auto readRaw = [](std::initializer_list<std::uint32_t> words) {
        kvtools::BinaryWriter w;
        for (auto v : words) w.U32(v);
        kvtest::TempDir dir;
        kvtest::WriteBytes(dir / "a", w.Data());
        TFile file;
        file.Open(true, GENERIC_READ, dir / "a");
        TAnimTrackSet8::Read(file);
    };
    // One track of kind 0 that claims 0x10000000 keys, far more than the file holds.
    EXPECT_THROW(readRaw({1, 0, 0x10000000}), my_error) << "more keys than the file holds";
    EXPECT_THROW(readRaw({1, 2, 2, 0, 1, 0}), my_error) << "cut inside the keys";
    {
        SCOPED_TRACE("more tracks than the file holds");
        // The count word is patched to 0x40000000 while only one track follows.
        AnimationFile f({{2, {0}, {1, 0, 0}}}, 0x40000000);
        EXPECT_THROW(f.Read(), my_error);
    }
}

}  // namespace
