/*
 * Checks the ring of status icons over a party member. SetUp builds a scene that holds the
 * member's frame at (2, 0, 3) and a camera, then attaches the icons; Tick runs Update with that
 * scene and camera. Each status that is set gets an icon, which fades in from the centre and takes
 * an equal share of a circle of radius 0.6. The circle sits around a root above the member that
 * turns one degree a tick. When a status ends, its icon rises and fades, then leaves the list, and
 * the rest spread out again.
 */
#include "MainCode/Effect/TStatusIcons.h"

#include <cmath>

#include "HudFixture.h"

namespace {

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

class StatusIconsTest : public kvtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Each frame starts from an identity matrix, and only positions are set afterwards.
        scene = TCountedPtr<TFrame8>(new TFrame8("Scene", Identity(), nullptr));
        member.frame = TCountedPtr<TFrame8>(new TFrame8("Member", Identity(), nullptr));
        member.frame->SetPositionXYZ(2, 0, 3);
        scene->AddChild(member.frame);
        camera = TCountedPtr<TFrame8>(new TFrame8("TCamera", Identity(), nullptr));
        camera->SetPositionXYZ(0, 2, -10);
        scene->AddChild(camera);
        // The icons are attached after the member's frame joins the scene, so their root can go
        // under the same parent.
        icons = std::make_unique<TStatusIcons>();
        icons->Attach(member);
    }
    void TearDown() override {
        icons.reset();
        member.frame = TCountedPtr<TFrame8>();
        camera = TCountedPtr<TFrame8>();
        scene = TCountedPtr<TFrame8>();
        HudTest::TearDown();
    }
    void Tick(int n = 1) {
        // Runs n updates in a row, passing the same scene and camera each time.
        for (int i = 0; i < n; ++i) icons->Update(member, scene.Get(), camera.Get());
    }
    static D3DXVECTOR3 Position(const TStatusIcon& icon) {
        D3DXVECTOR3 p;
        icon.GetFrame()->GetPosition(&p);
        return p;
    }
    // Returns the indices of the icons on the active list, in list order.
    std::vector<int> Active() const {
        std::vector<int> list;
        for (const auto& icon : icons->GetActive()) list.push_back(icon->GetIndex());
        return list;
    }

    TCountedPtr<TFrame8> scene, camera;
    kvtest::FakeMember member;
    std::unique_ptr<TStatusIcons> icons;
};

// Compares component by component with a tolerance of 1e-4.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(StatusIconsTest, OneStatusSitsAtTheCentreAboveTheHeadAndTurnsWithTheRoot) {
    EXPECT_EQ(icons->GetRoot()->GetParent(), scene.Get()) << "beside the member";
    // Any nonzero value turns the status on, so 100 here and 1 elsewhere behave alike.
    member.statuses[0] = 100;
    Tick();
    EXPECT_EQ(Active(), std::vector<int>{0});
    const TStatusIcon& icon = icons->GetIcon(0);
    EXPECT_EQ(icon.GetFrame()->GetParent(), icons->GetRoot());
    // This makes 62 ticks in all, enough for the fade-in to finish and the handler to reach Shown.
    Tick(61);
    EXPECT_EQ(icon.GetHandler(), &TStatusIcon::Shown);
    ExpectNear(Position(icon), {0, 0, 0}, "at the centre");
    D3DXVECTOR3 root;
    icons->GetRoot()->GetPosition(&root);
    ExpectNear(root, {2, 1.5f + 1.0f, 3}, "a unit above the head");
    // 62 ticks: 62 degrees about the vertical.
    const D3DXMATRIX& m = icons->GetRoot()->GetMatrix();
    // For a turn about the vertical, -_13 and _11 are the sine and cosine of the angle, so atan2
    // recovers the angle, here in degrees.
    EXPECT_NEAR(std::atan2(-m._13, m._11) * 180 / D3DX_PI, 62.0f, 1e-2f);
    EXPECT_NEAR(icon.GetOpacity(), 1.0f, 1e-6f) << "faded in";
}

TEST_F(StatusIconsTest, IconsShareTheCircleAndANewOneComesFromTheCentre) {
    member.statuses[1] = 1;
    member.statuses[3] = 1;
    Tick();
    EXPECT_EQ(Active(), (std::vector<int>{1, 3}));
    Tick(61);
    // Two icons split the circle: 0 degrees lies along +z at (0, 0, 0.6), and 180 degrees lies
    // along -z.
    ExpectNear(Position(icons->GetIcon(1)), {0, 0, 0.6f}, "0 degrees");
    ExpectNear(Position(icons->GetIcon(3)), {0, 0, -0.6f}, "180 degrees");
    member.statuses[4] = 1;
    Tick();
    EXPECT_EQ(Active(), (std::vector<int>{1, 3, 4}));
    Tick(61);
    // At 120 degrees, x = 0.6 sin 120 ≈ 0.52 and z = 0.6 cos 120 = -0.3. At 240 degrees, x is
    // mirrored.
    const float s = 0.6f * std::sin(2 * D3DX_PI / 3), c = 0.6f * std::cos(2 * D3DX_PI / 3);
    ExpectNear(Position(icons->GetIcon(1)), {0, 0, 0.6f}, "0");
    ExpectNear(Position(icons->GetIcon(3)), {s, 0, c}, "120");
    ExpectNear(Position(icons->GetIcon(4)), {-s, 0, c}, "240");
}

TEST_F(StatusIconsTest, AnEndingStatusRisesAndFadesThenTheOthersSpreadAgain) {
    member.statuses[0] = member.statuses[2] = 1;
    Tick(62);
    member.statuses[0] = 0;
    Tick();
    const TStatusIcon& leaving = icons->GetIcon(0);
    EXPECT_TRUE(leaving.IsLeaving());
    member.statuses[0] = 1;  // begins again while leaving: not called back
    Tick(30);
    EXPECT_TRUE(leaving.IsLeaving());
    // The rise is 2 over 60 steps. After 30 ticks the frame shows step 29, 2 * 29 / 60 ≈ 0.967.
    EXPECT_NEAR(Position(leaving).y, 2.0f * 29 / 60, 1e-4f) << "the rise as it stood before the tick";
    member.statuses[0] = 0;
    // 31 ticks have run since the status first ended: the one that started the leaving, and 30
    // more.
    int ticks = 31;
    while (!leaving.IsHidden() && ticks < 200) {
        Tick();
        ++ticks;
    }
    // The leaving takes 62 ticks in all. After that the icon's frame is unhooked and the icon
    // drops off the list.
    EXPECT_EQ(ticks, 1 + 61) << "sixty steps up, then gone on the next";
    EXPECT_EQ(leaving.GetFrame()->GetParent(), nullptr);
    EXPECT_EQ(Active(), std::vector<int>{2});
    Tick(61);
    ExpectNear(Position(icons->GetIcon(2)), {0, 0, 0}, "alone again: the centre");
}

// Whether an icon that finishes leaving on the tick another status begins is laid out, and
// whether the list can hold an icon twice.
TEST_F(StatusIconsTest, AnIconLeavingAsAnotherComesLeavesNoIconHiddenOnTheList) {
    member.statuses[0] = 1;
    Tick(62);
    member.statuses[0] = 0;
    int leaveTicks = 0;
    {
        // The length of the leaving, measured on a twin.
        TStatusIcons twin;
        twin.Attach(member);
        // The copy has the status set again, so the twin replays the same 62 ticks before its own
        // leaving is timed.
        kvtest::FakeMember same = member;
        same.statuses[0] = 1;
        for (int i = 0; i < 62; ++i) twin.Update(same, scene.Get(), camera.Get());
        same.statuses[0] = 0;
        while (twin.GetIcon(0).GetHandler() != &TStatusIcon::Hidden && leaveTicks < 200) {
            twin.Update(same, scene.Get(), camera.Get());
            ++leaveTicks;
        }
        // Detaches before the twin is destroyed at the end of the block.
        twin.Detach();
    }
    // Stops one tick short, so the next tick is the one on which icon 0 finishes leaving.
    Tick(leaveTicks - 1);
    member.statuses[5] = 1;
    member.statuses[0] = 1;  // and the one leaving begins again as it goes
    Tick();
    // Icon 0 is back on the list and not hidden, and status 5 has joined it.
    EXPECT_EQ(Active(), (std::vector<int>{0, 5}));
    for (const auto& icon : icons->GetActive()) EXPECT_FALSE(icon->IsHidden()) << icon->GetIndex();
    Tick(100);
    // After 100 more ticks neither index appears twice, and the two icons sit at 0 and 180
    // degrees.
    EXPECT_EQ(Active(), (std::vector<int>{0, 5})) << "each once";
    ExpectNear(Position(icons->GetIcon(0)), {0, 0, 0.6f}, "0");
    ExpectNear(Position(icons->GetIcon(5)), {0, 0, -0.6f}, "180");
}

}  // namespace
