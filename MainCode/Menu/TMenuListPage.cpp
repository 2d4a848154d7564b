/*
 * Gives the list pages their shared input handling. UpdateRepeat feeds the repeat word before
 * running the step, so Direction sees this tick's repeats. SteerList joins the row steering to the
 * page's own RefreshRows and DescribeByList.
 */
#include "MainCode/Menu/TMenuListPage.h"

#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"

TMenuListPage::TMenuListPage(TGameWnd* window, TMenuTopLoop* top) : TStepLoop(window), top_(top) {}

int TMenuListPage::UpdateRepeat() {
    repeat_.Update(input_);
    return CallStep();
}

// No input reads as no press.
bool TMenuListPage::Pressed(std::uint32_t mask) const { return input_ && input_->IsPressed(mask); }

bool TMenuListPage::Direction(std::uint32_t mask) const { return Pressed(mask) || repeat_.Has(mask); }

bool TMenuListPage::SteerList(TListCursor& cursor, int count) {
    return rows_.Steer(
        cursor, count, [this](std::uint32_t mask) { return Direction(mask); }, [this] { RefreshRows(); },
        [this] {
            DescribeByList();
            top_->PlaySe(menu::kSeListCursor);
        });
}
