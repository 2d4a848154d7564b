/*
 * Tests the base of objects that sit in a frame tree: the global object-id allocator, position and
 * direction vectors, and turning toward another object or a bare frame. Thing is the smallest
 * concrete object: it gets a fresh frame and kind 7, and Update does nothing, so only base
 * behaviour runs. The id test shows that building an object takes a live id and destroying it
 * frees that id.
 */
#include "MainCode/Field/TFrameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MainCode/Field/CreateFrame.h"

namespace {

class Thing : public TFrameObject {
public:
    // Kind 7 is only a value for GetKind to be checked against.
    explicit Thing(const D3DXVECTOR3& at = {}) : TFrameObject(7) {
        frame_ = CreateFrame("thing");
        SetPosition(at);
    }
    void Update() override {}
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ObjectIds, RunUpwardAndSkipLiveIdsWithoutGoingBack) {
    const int first = AllocObjectId();
    const int second = AllocObjectId();
    EXPECT_EQ(second, first + 1);
    FreeObjectId(first);
    EXPECT_FALSE(IsObjectIdLive(first));
    EXPECT_EQ(AllocObjectId(), first + 2);  // the freed id is not reused
    FreeObjectId(first + 2);
    FreeObjectId(123456789);  // not live: nothing changes
    EXPECT_TRUE(IsObjectIdLive(second));
    FreeObjectId(second);
    {
        Thing a;
        EXPECT_EQ(a.GetKind(), 7);
        EXPECT_TRUE(IsObjectIdLive(a.GetObjectId()));
        auto b = std::make_unique<Thing>();
        // Ids go up by one from object to object.
        EXPECT_EQ(b->GetObjectId(), a.GetObjectId() + 1);
        const int id = b->GetObjectId();
        b.reset();
        EXPECT_FALSE(IsObjectIdLive(id));
        b = std::make_unique<Thing>();
        // Freeing through destruction does not rewind the counter either: the next object gets id
        // + 1, not the freed id.
        EXPECT_EQ(b->GetObjectId(), id + 1);
    }
}

TEST(FrameObject, PositionMoveAndDirections) {
    Thing t({1, 2, 3});
    t.Move(0.5f, -1, 2);
    ExpectNear(t.GetPosition(), {1.5f, 1, 5});
    // With no rotation, the front is -z and the side is -x.
    ExpectNear(t.GetFrontVector(), {0, 0, -1});
    ExpectNear(t.GetSideVector(), {-1, 0, 0});
    t.GetFramePtr()->Scale(3, 3, 3, true);  // the vectors stay unit length
    ExpectNear(t.GetFrontVector(), {0, 0, -1});
    EXPECT_EQ(t.GetFrame().UseCount(), 2);
}

TEST(FrameObject, FaceTowardTurnsTheModelsMinusZAtTheTarget) {
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    Thing a, b({5, 0, 0});
    root->AddChild(a.GetFrame());
    root->AddChild(b.GetFrame());
    a.SetReferenceFrame(root.Get());
    // The target is 5 along x from the origin, so the front turns to +x, pointing the model's -z
    // at b.
    a.FaceToward(&b, nullptr, 4);
    ExpectNear(a.GetFrontVector(), {1, 0, 0});
}

TEST(FrameObject, TurnTowardSteersTenDegreesPerUnitAndFacesExactlyWhenItOvershoots) {
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    // Straight ahead in own space (x 0): true, no turn.
    {
        Thing a, b({0, 0, 5});
        root->AddChild(a.GetFrame());
        a.SetReferenceFrame(root.Get());
        const D3DXMATRIX before = a.GetFrame()->GetMatrix();
        EXPECT_TRUE(a.TurnToward(&b));
        EXPECT_EQ(a.GetFrame()->GetMatrix(), before);
    }
    // x 0.5 far ahead: a turn of -5 degrees about y does not bring it across.
    {
        Thing a, b({0.5f, 0, 100});
        a.SetReferenceFrame(root.Get());
        // False here means a is not yet facing b after this step's turn.
        EXPECT_FALSE(a.TurnToward(&b));
        D3DXVECTOR3 z;
        a.GetFramePtr()->GetLocalAxis(&z, 3);
        const float angle = std::atan2(z.x, z.z);
        // 0.017453292 converts degrees to radians. The local z axis now leans 5 degrees toward -x.
        EXPECT_NEAR(angle, -5 * 0.017453292f, 1e-5f);
    }
    // x 20: a turn of -200 degrees carries it across, so it faces the target exactly.
    {
        Thing a, b({20, 0, 1});
        root->AddChild(a.GetFrame());
        root->AddChild(b.GetFrame());
        a.SetReferenceFrame(root.Get());
        a.TurnToward(&b);
        D3DXVECTOR3 front = a.GetFrontVector();
        // Facing exactly: the unit vector from a to b, which is (20, 0, 1) divided by sqrt(401).
        ExpectNear(front, {20 / std::sqrt(401.0f), 0, 1 / std::sqrt(401.0f)});
    }
    // The frame form steers alike.
    {
        Thing a;
        a.SetReferenceFrame(root.Get());
        TCountedPtr<TFrame8> target = CreateFrame("t");
        target->SetPositionXYZ(-0.5f, 0, 100);
        // A target at x -0.5 gives the mirrored turn of +5 degrees. Here the call is expected to
        // return true, where the object form returned false for x 0.5.
        EXPECT_TRUE(a.TurnTowardFrame(target.Get()));
        D3DXVECTOR3 z;
        a.GetFramePtr()->GetLocalAxis(&z, 3);
        EXPECT_NEAR(std::atan2(z.x, z.z), 5 * 0.017453292f, 1e-5f);
    }
}

}  // namespace
