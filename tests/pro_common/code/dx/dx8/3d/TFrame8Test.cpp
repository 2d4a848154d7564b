/*
 * Tests for TFrame8: how frames join and leave trees, how world and relative matrices are built,
 * how animations replace the local matrix, how frame files load or fail, how frames clone, and the
 * placement and look-at helpers. Frames are held by TCountedPtr, so the tree tests can count
 * owners with UseCount: a parent's child list holds one reference to each child. The file tests
 * use FrameFileTest, which points the frame folder and the module file name at a scratch folder
 * before each test and clears both afterwards. Those tests build frame files with
 * kvtools::BuildFrameFile, write them into that folder and read them back with TFrame8::Load by
 * bare file name.
 */
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"
#include "support/TestSupport.h"
#include "tools/FrameWriter.h"

namespace {

// Returns the identity by value, so it can serve as a default argument and be compared with
// EXPECT_EQ.
D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Returns a pure translation, so in D3DX's row-vector convention it sits rightmost in a product to
// move after turning.
D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// Builds a frame with the given name and local matrix, owned by a counted pointer so the tests can
// check use counts.
TCountedPtr<TFrame8> Make(const std::string& name, const D3DXMATRIX& m = Identity()) {
    return TCountedPtr<TFrame8>(new TFrame8(name, m, nullptr));
}

// Compares every element within eps and streams the row and column of any that differ, since
// products of rotations are not exact.
void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << r << "," << c;
}

// Compares each component within eps, for positions and axes taken from rotated matrices.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Frame files in a scratch folder, read through the frame folder; errors go to a log there.
class FrameFileTest : public ::testing::Test {
protected:
    // The trailing slash lets Load join bare names such as "arm.frm" straight onto the folder, and
    // the module file name inside the folder puts ErrorLog.txt there too.
    void SetUp() override {
        TFrame8::SetFramePath(dir.Path() + "/");
        platform::SetModuleFileName(dir / "kestrovan");
    }
    // Both are cleared so that no later test reads from, or logs into, a scratch folder that has
    // been deleted.
    void TearDown() override {
        TFrame8::SetFramePath("");
        platform::SetModuleFileName("");
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) { kvtest::WriteBytes(dir / name, bytes); }
    // Gives "" when no log file exists, so a test can assert that nothing was logged whether or
    // not the file was ever made.
    std::string Log() const { return kvtest::FileExists(dir / "ErrorLog.txt") ? kvtest::ReadText(dir / "ErrorLog.txt") : ""; }
    // The shape Load returns on any failure: no name, an identity matrix, no children, animations
    // or meshes, and no parent. ASSERT_TRUE only leaves this helper, so the caller carries on.
    void ExpectEmptyRoot(const TCountedPtr<TFrame8>& f) {
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetName(), "");
        EXPECT_EQ(f->GetMatrix(), Identity());
        EXPECT_TRUE(f->GetChildren().empty());
        EXPECT_TRUE(f->GetAnimations().empty());
        EXPECT_TRUE(f->GetMeshes().empty());
        EXPECT_EQ(f->GetParent(), nullptr);
    }

    // Removed with the fixture, so every test starts with an empty folder.
    kvtest::TempDir dir;
    // Records message boxes instead of showing them, so tests can assert that none was raised.
    platform::MessageBoxRecorder boxes;
};

// A track of type 2 with the given key times and three floats per key. The animation tests use it
// to move a frame along x.
kvtools::TrackData Move(std::vector<std::uint32_t> times, std::vector<float> keys) { return {2, std::move(times), std::move(keys)}; }

// AddChild reparents rather than duplicating: c goes from a to b and back, and adding d a second
// time only moves it to the end of the list.
TEST(TFrame8Tree, AddChildMovesAFrameAndKeepsItOnce) {
    auto a = Make("a"), b = Make("b"), c = Make("c"), d = Make("d");
    a->AddChild(c);
    a->AddChild(d);
    b->AddChild(c);
    EXPECT_EQ(c->GetParent(), b.Get());
    ASSERT_EQ(a->GetChildren().size(), 1u);
    EXPECT_EQ(a->GetChildren()[0].Get(), d.Get());
    a->AddChild(c);
    a->AddChild(d);  // already there: moves to the end, once
    ASSERT_EQ(a->GetChildren().size(), 2u);
    EXPECT_EQ(a->GetChildren()[0].Get(), c.Get());
    EXPECT_EQ(a->GetChildren()[1].Get(), d.Get());
    EXPECT_TRUE(b->GetChildren().empty());
    // Two owners: the test's own pointer and a's child list; b gave its reference up when c left
    // it.
    EXPECT_EQ(c.UseCount(), 2);

    // RemoveChild fails because c now belongs to a, not b. Detach then removes c from a, which
    // drops a's reference.
    EXPECT_FALSE(b->RemoveChild(c.Get()));
    EXPECT_TRUE(c->Detach());
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_FALSE(c->Detach()) << "a root has nothing to leave";
    EXPECT_EQ(c.UseCount(), 1);
}

// b->AddChild(a) would put a below its own child, and a->AddChild(a) would make a its own parent.
// Both are refused and change nothing, so a stays a root that holds b.
TEST(TFrame8Tree, AFrameCannotHangBelowItself) {
    auto a = Make("a"), b = Make("b");
    a->AddChild(b);
    b->AddChild(a);
    a->AddChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_EQ(a->GetChildren().size(), 1u);
}

// RemoveAllChildren clears each child's parent pointer. When parent is destroyed with child still
// attached, child is left as a root, and only the test holds it afterwards.
TEST(TFrame8Tree, ChildrenHeldElsewhereOutliveTheirParentAsRoots) {
    auto child = Make("child");
    auto other = Make("other");
    {
        auto parent = Make("parent");
        parent->AddChild(child);
        parent->AddChild(other);
        parent->RemoveAllChildren();
        EXPECT_EQ(other->GetParent(), nullptr);
        parent->AddChild(child);
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child.UseCount(), 1);
}

// Row-vector order: the child's local matrix is applied first, then the root's turn and move. A
// quarter turn about y takes (0, 0, 2) to (2, 0, 0), and the move gives (12, 0, 0).
TEST(TFrame8Matrices, WorldIsLocalTimesTheParents) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.5f * D3DX_PI);
    auto root = Make("root", turn * Translation(10, 0, 0));
    auto child = Make("child", Translation(0, 0, 2));
    root->AddChild(child);
    D3DXMATRIX world;
    child->GetWorldMatrix(&world);
    ExpectNear(world, Translation(0, 0, 2) * turn * Translation(10, 0, 0));
    D3DXVECTOR3 p, axis;
    child->GetWorldPosition(&p);
    ExpectNear(p, D3DXVECTOR3(12, 0, 0));
    // Axis 3 is the z row. The quarter turn takes z onto world +x.
    child->GetWorldAxis(&axis, 3);
    ExpectNear(axis, D3DXVECTOR3(1, 0, 0));
    // Axis numbers outside 1..4 are not shown to be valid. Here 4 gives the zero vector, not the
    // translation row.
    child->GetLocalAxis(&axis, 4);
    EXPECT_EQ(axis, D3DXVECTOR3(0, 0, 0));

    // The child in the root's frame space, and a world point in the child's.
    ASSERT_TRUE(child->GetPositionIn(root.Get(), &p));
    ExpectNear(p, D3DXVECTOR3(0, 0, 2));
    // With true the point is treated as a position. (12, 0, -1) minus the child's origin (12, 0,
    // 0) is (0, 0, -1), and undoing the quarter turn gives (1, 0, 0).
    ASSERT_TRUE(child->WorldToLocal(&p, D3DXVECTOR3(12, 0, -1), true));
    ExpectNear(p, D3DXVECTOR3(1, 0, 0));
    // With false only the turn is undone and the origin is not subtracted: (12, 0, -1) turns back
    // to (1, 0, 12).
    ASSERT_TRUE(child->WorldToLocal(&p, D3DXVECTOR3(12, 0, -1), false));
    ExpectNear(p, D3DXVECTOR3(1, 0, 12));
    D3DXVECTOR3 untouched(7, 7, 7);
    // An axis number of 9 still returns true but writes nothing, so the caller's vector keeps its
    // old value.
    EXPECT_TRUE(child->GetAxisIn(root.Get(), &untouched, 9));
    EXPECT_EQ(untouched, D3DXVECTOR3(7, 7, 7));
}

// Scaling y by zero makes the matrix singular. Every call that needs an inverse of that space
// returns false.
TEST(TFrame8Matrices, SingularSpacesAreReported) {
    auto flat = Make("flat");
    flat->Scale(1, 0, 1, false);
    auto child = Make("child", Translation(1, 2, 3));
    D3DXMATRIX m;
    // On failure the output is set to identity rather than left as it was.
    EXPECT_FALSE(flat->GetInverseWorldMatrix(&m, true));
    EXPECT_EQ(m, Identity());
    D3DXVECTOR3 p;
    EXPECT_FALSE(flat->WorldToLocal(&p, D3DXVECTOR3(1, 1, 1), true));
    EXPECT_FALSE(child->GetMatrixIn(flat.Get(), &m));
    EXPECT_FALSE(child->GetPositionIn(flat.Get(), &p));
    // A null space means the frame's own parent space. child has no parent, so this is its local
    // translation.
    EXPECT_TRUE(child->GetPositionIn(nullptr, &p));
    EXPECT_EQ(p, D3DXVECTOR3(1, 2, 3));
}

// A pre-applied (true) change works in the frame's own axes, about its own origin. A post-applied
// (false) change works in the parent's axes, so a turn swings the origin around the parent's
// origin: (5, 0, 0) goes to (0, 0, -5).
TEST(TFrame8Matrices, PreAppliesInOwnAxesPostInTheParents) {
    auto f = Make("f", Translation(5, 0, 0));
    f->Rotate(D3DXVECTOR3(0, 1, 0), 0.5f * D3DX_PI, true);
    D3DXVECTOR3 p;
    f->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(5, 0, 0));
    f->Rotate(D3DXVECTOR3(0, 1, 0), 0.5f * D3DX_PI, false);
    f->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(0, 0, -5));
    f->Translate(0, 0, 1, true);  // along its own z, which now points to -z
    f->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(0, 0, -6));
    // A post scale also scales the translation: (0, 0, -6) doubles to (0, 0, -12).
    f->Scale(2, 2, 2, false);
    f->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(0, 0, -12));
    // AddPosition adds straight to the translation, in parent space.
    f->AddPosition(1, 1, 1);
    f->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(1, 1, -11));
}

TEST_F(FrameFileTest, AnimationReplacesTheLocalMatrixWhileSelected) {
    kvtools::FrameData data;
    data.name = "root";
    data.children.resize(1);
    kvtools::FrameData& child = data.children[0];
    child.name = "arm";
    // Sixteen floats in row order; elements 12 to 14 are the translation row.
    child.matrix = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 2, 3, 1};  // turned, at (1, 2, 3)
    // One animation turning about y without moving; a second one moving along x.
    const float h = std::sin(0.25f * D3DX_PI);
    // A single track of type 0 holding one key at time 0.
    child.animations.push_back({{{0, {0}, {0, -h, 0, h}}}});
    // Moves from (0, 0, 0) at time 0 to (10, 0, 0) at time 10.
    child.animations.push_back({{Move({0, 10}, {0, 0, 0, 10, 0, 0})}});
    Write("arm.frm", kvtools::BuildFrameFile(data));
    auto root = TFrame8::Load("arm.frm");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    TFrame8* arm = root->GetChildren()[0].Get();
    D3DXMATRIX m;

    // Before any index is set, GetFrameMatrix returns the local matrix.
    arm->GetFrameMatrix(&m);
    EXPECT_EQ(m, arm->GetMatrix()) << "index -1: the local matrix";

    // The index and time set on the root reach the child, as its own getters show.
    root->SetAnimationIndex(0);
    root->SetAnimationTime(10);
    EXPECT_EQ(arm->GetAnimationTime(), 10.0f);
    EXPECT_EQ(arm->GetAnimationIndex(), 0);
    arm->GetFrameMatrix(&m);
    D3DXMATRIX expected;
    D3DXMatrixRotationY(&expected, 0.5f * D3DX_PI);
    expected._41 = 1, expected._42 = 2, expected._43 = 3;
    ExpectNear(m, expected);  // the local rotation is dropped, its translation kept

    // Time 5 lies halfway between the keys, giving x = 5. With only a movement track, the local
    // turn and the local position (1, 2, 3) are both gone from the result.
    root->SetAnimationIndex(1);
    root->SetAnimationTime(5);
    arm->GetFrameMatrix(&m);
    ExpectNear(m, Translation(5, 0, 0));

    // An index beyond the animations counts as none, for the frame and below it.
    root->SetAnimationIndex(2);
    arm->GetFrameMatrix(&m);
    EXPECT_EQ(m, arm->GetMatrix());
    D3DXMATRIX world;
    arm->GetWorldMatrix(&world);
    // The root is identity, so the world matrix shows that the child also fell back to its local
    // matrix.
    EXPECT_EQ(world, arm->GetMatrix());
}

// Writes a three-level tree with non-ASCII names, matrices and tracks, then checks that Load
// rebuilds the same names, parents, matrices and track keys.
TEST_F(FrameFileTest, RoundTripOfTreesMatricesAndTracks) {
    kvtools::FrameData data;
    data.name = "Scene";
    // Element 12 of the flat matrix comes back as _41, its translation x.
    data.matrix[12] = 4;
    for (int i = 0; i < 3; ++i) {
        kvtools::FrameData c;
        c.name = "子" + std::to_string(i);
        c.matrix[13] = static_cast<float>(i);
        if (i == 1) {
            c.children.push_back({});
            c.children[0].name = "孫";
            // Three tracks: type 1 with keys (1, 1, 1) at 0 and (2, 2, 2) at 4, an empty track of
            // type 9, and a move with one key (1, 2, 3). The two filled tracks must still be
            // readable after the empty one.
            c.children[0].animations.push_back({{{1, {0, 4}, {1, 1, 1, 2, 2, 2}}, {9, {}, {}}, Move({3}, {1, 2, 3})}});
        }
        data.children.push_back(c);
    }
    data.animations.push_back({{{0, {2}, {0, 0, 0, 1}}}});
    // These two extra arguments must still give a readable file.
    Write("scene.frm", kvtools::BuildFrameFile(data, 0x12345678, 7));
    auto root = TFrame8::Load("scene.frm");
    EXPECT_EQ(root->GetName(), "Scene");
    EXPECT_EQ(root->GetMatrix()._41, 4.0f);
    EXPECT_EQ(root->GetParent(), nullptr);
    ASSERT_EQ(root->GetAnimations().size(), 1u);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TFrame8& c = *root->GetChildren()[i];
        EXPECT_EQ(c.GetName(), "子" + std::to_string(i));
        EXPECT_EQ(c.GetMatrix()._42, static_cast<float>(i));
        EXPECT_EQ(c.GetParent(), root.Get());
    }
    const TFrame8& grandchild = *root->GetChildren()[1]->GetChildren()[0];
    EXPECT_EQ(grandchild.GetName(), "孫");
    ASSERT_EQ(grandchild.GetAnimations().size(), 1u);
    const TAnimTrackSet8& set = *grandchild.GetAnimations()[0];
    ASSERT_NE(set.GetTrack(TAnimTrackSet8::kScale), nullptr);
    EXPECT_EQ(set.GetTrack(TAnimTrackSet8::kScale)->GetTime(1), 4u);
    EXPECT_EQ(set.GetTrack(TAnimTrackSet8::kScale)->GetKey(1)[2], 2.0f);
    ASSERT_NE(set.GetTrack(TAnimTrackSet8::kTranslation), nullptr);
    EXPECT_EQ(set.GetTrack(TAnimTrackSet8::kTranslation)->GetKey(0)[1], 2.0f);
    // A good load leaves no error log and raises no message box.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

// Each broken file must give the empty root, and its name must show up in the debug log.
TEST_F(FrameFileTest, MissingOrDamagedFilesAreNotedAndGiveAnEmptyRoot) {
    std::string debugLog;
    // The sink captures debugLog by reference, so it must be cleared before the test returns.
    SetDebugLogSink([&](const std::string& line) { debugLog += line + "\n"; });
    ExpectEmptyRoot(TFrame8::Load("none.frm"));
    EXPECT_NE(debugLog.find("none.frm"), std::string::npos);

    kvtools::FrameData data;
    data.name = "root";
    data.children.resize(2);
    auto bytes = kvtools::BuildFrameFile(data);
    // The root's child count (after the header, the name, the matrix and two zero counts).
    const std::size_t childCountAt = 8 + 4 + 5 + 64 + 4 + 4;
    kvtools::BinaryWriter patched;
    patched.Bytes(bytes);
    // The count claims far more children than the file's bytes could hold.
    patched.PatchU32(childCountAt, 0x7FFFFFFF);
    Write("huge.frm", patched.Data());
    ExpectEmptyRoot(TFrame8::Load("huge.frm"));
    EXPECT_NE(debugLog.find("huge.frm"), std::string::npos);

    // Ten bytes cut from the end, so the second child is incomplete.
    bytes.resize(bytes.size() - 10);
    Write("short.frm", bytes);
    ExpectEmptyRoot(TFrame8::Load("short.frm"));
    EXPECT_NE(debugLog.find("short.frm"), std::string::npos);

    kvtools::FrameData deep;
    kvtools::FrameData* tail = &deep;
    // One level deeper than kMaxDepth, which Load refuses.
    for (int i = 0; i < TFrame8::kMaxDepth + 1; ++i) {
        tail->children.resize(1);
        tail = &tail->children[0];
    }
    Write("deep.frm", kvtools::BuildFrameFile(deep));
    ExpectEmptyRoot(TFrame8::Load("deep.frm"));
    EXPECT_NE(debugLog.find("deep.frm"), std::string::npos);
    EXPECT_TRUE(boxes.boxes.empty()) << "noted, not shown";
    EXPECT_EQ(Log(), "") << "the error log is kept for what ends the game";
    // Clears the sink, which would otherwise point at debugLog after it goes out of scope.
    SetDebugLogSink(nullptr);
}

// The copy starts with no animation selected, time 0 and enabled, whatever state the source had.
// It shares the animation sets by pointer but has its own copy of each child.
TEST_F(FrameFileTest, CloneSharesAnimationsAndStartsAfresh) {
    kvtools::FrameData data;
    data.name = "root";
    data.animations.push_back({{Move({0}, {1, 0, 0})}});
    data.children.resize(1);
    data.children[0].name = "leaf";
    Write("c.frm", kvtools::BuildFrameFile(data));
    auto root = TFrame8::Load("c.frm");
    root->SetAnimationIndex(0);
    root->SetAnimationTime(3);
    root->SetEnabled(false);
    auto holder = Make("holder");
    auto copy = root->Clone(holder.Get());
    EXPECT_EQ(copy->GetParent(), holder.Get());
    // Clone only sets the copy's parent pointer. The holder does not own the copy; the returned
    // pointer does.
    EXPECT_TRUE(holder->GetChildren().empty()) << "the parent pointer only";
    EXPECT_EQ(copy->GetAnimationIndex(), -1);
    EXPECT_EQ(copy->GetAnimationTime(), 0.0f);
    EXPECT_TRUE(copy->IsEnabled());
    EXPECT_EQ(copy->GetAnimations()[0].Get(), root->GetAnimations()[0].Get());
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    // The child is a distinct frame whose parent is the copy, not the source.
    EXPECT_NE(copy->GetChildren()[0].Get(), root->GetChildren()[0].Get());
    EXPECT_EQ(copy->GetChildren()[0]->GetParent(), copy.Get());
    EXPECT_EQ(copy->GetChildren()[0]->GetName(), "leaf");
}

// Placement and orientation.

float AxisLength(const TFrame8& f, int axis) {
    // World axes keep the scale of every parent above, so this length shows whether a placement
    // call scaled the frame.
    D3DXVECTOR3 v;
    f.GetWorldAxis(&v, axis);
    return D3DXVec3Length(&v);
}

// SetWorldPosition must move the origin to a world point and leave the world turn and scale alone.
// The parent is turned and scaled unevenly, so the new local translation has to be found through
// the parent's inverse.
TEST(TFrame8Placement, WorldPositionUnderATurnedAndScaledParent) {
    D3DXMATRIX turn;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.7f, 0.3f, -0.2f);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2, 3, 0.5f);
    auto parent = Make("parent", scale * turn * Translation(4, -1, 9));
    D3DXMATRIX local;
    D3DXMatrixRotationX(&local, 0.4f);
    auto child = Make("child", local * Translation(1, 1, 1));
    parent->AddChild(child);
    D3DXMATRIX before;
    child->GetWorldMatrix(&before);
    ASSERT_TRUE(child->SetWorldPosition(D3DXVECTOR3(3, 2, 1)));
    D3DXMATRIX after;
    child->GetWorldMatrix(&after);
    ExpectNear(D3DXVECTOR3(after._41, after._42, after._43), D3DXVECTOR3(3, 2, 1), 1e-4f);
    // The upper 3x3 of the world matrix (turn and scale) is unchanged.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(after.m[r][c], before.m[r][c], 1e-4f);

    // A point in another frame's space.
    auto space = Make("space", Translation(0, 10, 0));
    // The point is read in space's coordinates: (1, 0, 0) plus space's (0, 10, 0) gives (1, 10,
    // 0).
    ASSERT_TRUE(child->SetWorldPositionIn(space.Get(), D3DXVECTOR3(1, 0, 0)));
    D3DXVECTOR3 p;
    child->GetWorldPosition(&p);
    ExpectNear(p, D3DXVECTOR3(1, 10, 0), 1e-4f);

    // Under a parent scaled to zero no local position can reach the point. The call fails and the
    // matrix is kept.
    auto flat = Make("flat");
    flat->Scale(0, 0, 0, false);
    flat->AddChild(child);
    const D3DXMATRIX kept = child->GetMatrix();
    EXPECT_FALSE(child->SetWorldPosition(D3DXVECTOR3(0, 0, 0)));
    EXPECT_EQ(child->GetMatrix(), kept);
}

// The direction is given in world space even though the parent is turned about z. The world z axis
// becomes (1, 0, 1) normalised, y stays up, and the position is kept.
TEST(TFrame8Placement, DirectionTurnsTheZAxisAndKeepsYNearUp) {
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, 0.6f);
    auto parent = Make("parent", turn);
    auto child = Make("child", Translation(1, 2, 3));
    parent->AddChild(child);
    ASSERT_TRUE(child->SetDirection(D3DXVECTOR3(1, 0, 1), D3DXVECTOR3(0, 1, 0)));
    D3DXVECTOR3 z, y, p;
    child->GetWorldAxis(&z, 3);
    child->GetWorldAxis(&y, 2);
    ExpectNear(z, D3DXVECTOR3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    ExpectNear(y, D3DXVECTOR3(0, 1, 0));
    child->GetPosition(&p);
    ExpectNear(p, D3DXVECTOR3(1, 2, 3));  // turned in place

    const D3DXMATRIX kept = child->GetMatrix();
    // A direction along the up vector, or a zero direction, gives no usable frame. Both calls fail
    // and change nothing.
    EXPECT_FALSE(child->SetDirection(D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 1, 0)));
    EXPECT_FALSE(child->SetDirection(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0)));
    EXPECT_EQ(child->GetMatrix(), kept);

    // Given in the axes of a space turned a quarter about y: its +z is the world's +x.
    D3DXMATRIX quarter;
    D3DXMatrixRotationY(&quarter, 0.5f * D3DX_PI);
    auto space = Make("space", quarter * Translation(50, 50, 50));
    // space's +z is world +x, so a direction of +z in space makes the world z axis +x.
    ASSERT_TRUE(child->SetDirectionIn(space.Get(), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0)));
    child->GetWorldAxis(&z, 3);
    ExpectNear(z, D3DXVECTOR3(1, 0, 0));
}

TEST(TFrame8Placement, LookAtPointInEachMode) {
    struct Case {
        int mode;
        D3DXVECTOR3 point, z, y;
    } cases[] = {
        // A full look-at with y as up.
        {12, D3DXVECTOR3(5, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        // Straight above: the x axis serves as up instead.
        {12, D3DXVECTOR3(0, 5, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 0, 0)},
        {12, D3DXVECTOR3(0, -5, 0), D3DXVECTOR3(0, -1, 0), D3DXVECTOR3(-1, 0, 0)},
        // Mode 4 turns about y only, even toward a point above and ahead.
        {4, D3DXVECTOR3(3, 3, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        // Odd modes keep x and turn about it.
        {1, D3DXVECTOR3(0, 4, 4), D3DXVECTOR3(0, std::sqrt(0.5f), std::sqrt(0.5f)),
         D3DXVECTOR3(0, std::sqrt(0.5f), -std::sqrt(0.5f))},
        // Mode 8 faces along +z or -z.
        {8, D3DXVECTOR3(9, 9, 1), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0)},
        {8, D3DXVECTOR3(9, 9, -1), D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 1, 0)},
        // Other even modes take D as the z row alone.
        {0, D3DXVECTOR3(0, 0, -2), D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 1, 0)},
    };
    // Each f is an untransformed root, so its world axes equal its local axes.
    auto space = Make("space");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto f = Make("f");
        ASSERT_TRUE(f->LookAtPoint(space.Get(), c.point, c.mode));
        D3DXVECTOR3 z, y;
        f->GetWorldAxis(&z, 3);
        f->GetWorldAxis(&y, 2);
        ExpectNear(z, c.z);
        ExpectNear(y, c.y);
    }
}

// From f at (1, 0, 1) to the target origin at (1, 3, 5) is (0, 3, 4), of length 5. Mode 12 faces
// along it, (0, 0.6, 0.8). Mode 4 drops the height and turns about y only, giving (0, 0, 1).
TEST(TFrame8Placement, LookAtFrameFollowsTheTargetOrigin) {
    auto space = Make("space");
    auto root = Make("root", Translation(0, 0, 0));
    auto f = Make("f", Translation(1, 0, 1));
    root->AddChild(f);
    auto target = Make("target", Translation(1, 3, 5));
    ASSERT_TRUE(f->LookAtFrame(space.Get(), target.Get(), 4));
    D3DXVECTOR3 z, y;
    f->GetWorldAxis(&z, 3);
    f->GetWorldAxis(&y, 2);
    ExpectNear(z, D3DXVECTOR3(0, 0, 1));
    ExpectNear(y, D3DXVECTOR3(0, 1, 0));
    ASSERT_TRUE(f->LookAtFrame(space.Get(), target.Get(), 12));
    f->GetWorldAxis(&z, 3);
    ExpectNear(z, D3DXVECTOR3(0, 0.6f, 0.8f));

    // A target scaled to zero is refused, and f's matrix is kept.
    auto flat = Make("flat");
    flat->Scale(0, 0, 0, false);
    const D3DXMATRIX kept = f->GetMatrix();
    EXPECT_FALSE(f->LookAtFrame(space.Get(), flat.Get(), 8));
    EXPECT_EQ(f->GetMatrix(), kept);
}

TEST(TFrame8Placement, FallbackDirectionsNeverScaleTheFrame) {
    // Away from the origin, the world point (0, 0, 1) seen from the frame is far longer than 1.
    for (int mode : {0, 1, 3, 4, 12}) {
        SCOPED_TRACE(mode);
        auto f = Make("f", Translation(0, 0, 5));
        // The target is f's own origin, so there is no direction to face and each mode's fallback
        // is used.
        ASSERT_TRUE(f->LookAtPoint(nullptr, D3DXVECTOR3(0, 0, 5), mode));  // at its own origin
        // All three world axes must stay unit length with every fallback.
        for (int axis = 1; axis <= 3; ++axis) EXPECT_NEAR(AxisLength(*f, axis), 1.0f, 1e-5f) << axis;
        D3DXVECTOR3 z;
        f->GetWorldAxis(&z, 3);
        if (mode == 0 || mode == 12) ExpectNear(z, D3DXVECTOR3(0, 0, -1));  // toward (0, 0, 1) as seen from it
    }
}

// The direction to (0, 4, z) has length √17, so z's z part is z / √17; multiplying by 17 gives
// z·√17. When the target is behind (z = -1), the x axis flips to -x.
TEST(TFrame8Placement, ModeThreeTurnsXAndYOverWhenZFacesAwayFromTheSpace) {
    auto space = Make("space");
    for (float z : {1.0f, -1.0f}) {
        auto f = Make("f");
        ASSERT_TRUE(f->LookAtPoint(space.Get(), D3DXVECTOR3(0, 4, z), 3));
        D3DXVECTOR3 axisZ, axisX;
        f->GetWorldAxis(&axisZ, 3);
        f->GetWorldAxis(&axisX, 1);
        EXPECT_NEAR(axisZ.z * 17.0f, z * std::sqrt(17.0f), 1e-4f) << "z still points at the target";
        EXPECT_NEAR(axisX.x, z, 1e-5f);
    }
}

}  // namespace
