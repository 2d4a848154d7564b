/*
 * Checks the notice queue, which composes one line of text per notice and moves its window in from
 * the right, holds it, moves it out, and only then takes the next queued entry. The fixture writes
 * the window's sprite texture and names item 7 and skill 3 so that composed lines are known, then
 * creates the queue. Teardown drops the queue before freeing the tables it reads from. Composition
 * shows up as the handler going from Idle to SlideIn within one Update, and a wait entry holds
 * that moment back by its tick count.
 */
#include "MainCode/Effect/TGetRender.h"

#include <gtest/gtest.h>

#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"

namespace {

class GetRenderTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Writes the texture the notice window is drawn from: one 8 by 8 entry filled with a
        // single colour.
        WritePtx("sprite.ptx", {{"window22", kvtools::MakePtxEntry(kvtools::GenerateImage(8, 8, [](std::uint32_t, std::uint32_t) { return 0xFF000080u; }), 0)}});
        FindItem(7).name = "薬草";
        FindSkill(3).name = "火炎";
        notices = TGetRender::Create();
    }
    void TearDown() override {
        notices = TCountedPtr<TGetRender>();
        FreeItemTable();
        FreeSkillTable();
        EngineTest::TearDown();
    }
    // Updates until a line is composed; the number of updates it took.
    int UpdatesUntilComposed() {
        // Gives up after 999 updates and returns -1, so a queue that never composes fails the
        // caller's check instead of hanging.
        for (int n = 1; n < 1000; ++n) {
            const bool idle = notices->GetHandler() == &TGetRender::Idle;
            notices->Update();
            // The handler is sampled before Update, so n counts the composing update itself: a
            // wait of 25 gives 26.
            if (idle && notices->GetHandler() == &TGetRender::SlideIn) return n;
        }
        return -1;
    }
    TCountedPtr<TGetRender> notices;
};

TEST_F(GetRenderTest, EachKindComposesItsLine) {
    const struct {
        TGetNotice notice;
        std::string line;
    } cases[] = {
        {{0, 7, {}}, "薬草を手に入れた。"},   {{1, 1200, {}}, "1200ベル手に入れた。"},
        {{2, 3, {}}, "火炎を覚えた。"},       {{3, 0, "北の森"}, "北の森"},
        {{5, 7, {}}, "薬草を盗んだ。"},       {{6, 5, {}}, "5ベル盗んだ。"},
        {{9, 7, {}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TGetRender::ComposeLine(c.notice), c.line) << int(c.notice.kind);
}

TEST_F(GetRenderTest, ANoticeSlidesInHoldsAndSlidesOutIn142Ticks) {
    notices->PushItemGot(7);
    notices->PushMoneyStolen(30);
    std::vector<int> xs;
    for (int t = 0; t < 142; ++t) {
        notices->Update();
        xs.push_back(notices->GetX());
    }
    // One update in, the window has moved 13 px in from 640. It settles at 376 by the 20th update,
    // holds through the 121st, and is back at 640, hidden, by the 141st.
    EXPECT_EQ(xs[0], 627);
    EXPECT_EQ(xs[19], 376);
    EXPECT_EQ(xs[120], 376);
    EXPECT_EQ(xs[121], 390);
    EXPECT_EQ(xs[140], 640);
    EXPECT_EQ(notices->GetHandler(), &TGetRender::Idle);
    // The second push is still queued after the first notice has gone.
    EXPECT_EQ(notices->GetQueue().size(), 1u);
    // The second notice is composed on the next tick.
    notices->Update();
    EXPECT_EQ(notices->GetLine(), "30ベル盗んだ。");
    EXPECT_EQ(notices->GetX(), 627);
}

TEST_F(GetRenderTest, AWaitHoldsTheNextNoticeBackForItsTicks) {
    notices->PushWait(25);
    notices->PushText("北の森");
    EXPECT_EQ(UpdatesUntilComposed(), 26);
    // A wait below one tick still leaves the queue.
    notices->Reset();
    notices->PushWait(0);
    notices->PushWait(-3);
    notices->PushText("x");
    // Each of the two waits uses up one update even at 0 or -3 ticks, so the text is composed on
    // the third.
    EXPECT_EQ(UpdatesUntilComposed(), 3);
}

TEST_F(GetRenderTest, TheLineIsCentredAtEightPixelsPerByte) {
    notices->PushText(std::string(14, 'a'));
    notices->PushText(std::string(33, 'a'));
    notices->Update();
    // 14 bytes make a 112 px line and 33 bytes a 264 px one; the longer line starts left of zero,
    // at -4.
    EXPECT_EQ(notices->GetLineX(), 68);
    UpdatesUntilComposed();
    EXPECT_EQ(notices->GetLineX(), -4);
}

TEST_F(GetRenderTest, ResetHidesAtOnceAndDrawingNeedsAShownWindow) {
    notices->PushItemGot(7);
    notices->PushItemGot(7);
    for (int t = 0; t < 5; ++t) notices->Update();
    const std::size_t before = Recorder()->Count("DrawIndexedPrimitiveUP");
    notices->Draw();
    // Five updates in, the window is shown and Draw issues two indexed draws.
    EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitiveUP"), before + 2);
    notices->Reset();
    EXPECT_EQ(notices->GetX(), 640);
    EXPECT_EQ(notices->GetHandler(), &TGetRender::Idle);
    EXPECT_TRUE(notices->GetQueue().empty());
    const std::size_t hidden = Recorder()->Count("DrawIndexedPrimitiveUP");
    notices->Draw();
    // After Reset the window is hidden at x 640 and Draw issues nothing.
    EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitiveUP"), hidden);
}

}  // namespace
