/*
 * Refreshes the repeat word on every fifth update and clears it on the others.
 */
#include "MainCode/Menu/TRepeatWord.h"

#include "MainCode/TInput.h"

void TRepeatWord::Update(const TInput* input) {
    if (++ticks_ >= 5) {
        ticks_ = 0;
        word_ = input ? input->GetHeldButtons(10) : 0;
    } else {
        word_ = 0;
    }
}
