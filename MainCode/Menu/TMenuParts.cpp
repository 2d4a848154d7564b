/*
 * Shared building blocks for the menu loops: one font object kept for the whole run, sprite and
 * text loaders, a cascade stepper that slides rows one after another, and highlight steppers that
 * fade the cursor's row bright and the rest dim. Loops call the cascade and highlight steppers
 * once per tick on arrays they own, then draw.
 */
#include "MainCode/Menu/TMenuParts.h"

#include "MainCode/Menu/TRepeatWord.h"

namespace menu {

const TFont8& Font() {
    // Built once on the first call and shared by every later caller for the rest of the run.
    static const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    return font;
}

void LoadPicture(TSprite8& out, const std::string& name) {
    TSprite8 picture(name, D3DPOOL_MANAGED, 0);
    out.Assign(picture);
}

void AssignOrEmpty(TSprite8& out, const TCountedPtr<TSprite8>& from) {
    if (from) {
        out.Assign(*from);
    } else {
        out.Assign(TSprite8());
    }
}

TText8* NewText(const std::string& name, UINT width) {
    return new TText8(name, width, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
}

Cascade CascadeIn(TLerpInt* rows, int count) {
    // Each leading row steps and gates the next: with row 0 at step 4, this tick moves it to 5 and
    // returns kHeld, so row 1 first moves on the tick row 0 reaches 6.
    for (int k = 0; k < count - 1; ++k) {
        rows[k].Step();
        if (rows[k].StepIndex() <= 5) return Cascade::kHeld;
    }
    TLerpInt& last = rows[count - 1];
    if (!last.Step()) return Cascade::kResting;
    return last.StepIndex() >= last.Steps() ? Cascade::kArrived : Cascade::kMoving;
}

Cascade CascadeOut(TLerpInt* rows, int count) {
    for (int k = 0; k < count - 1; ++k) {
        rows[k].StepBack();
        if (rows[k].StepIndex() >= 5) return Cascade::kHeld;
    }
    TLerpInt& last = rows[count - 1];
    if (!last.StepBack()) return Cascade::kResting;
    return last.StepIndex() == 0 ? Cascade::kArrived : Cascade::kMoving;
}

void StepHighlight(TLerpFloat* alphas, TSprite8* rows, int count, int cursor, bool instant) {
    for (int k = 0; k < count; ++k) {
        TLerpFloat& a = alphas[k];
        do {
            // With instant set the loop repeats until the lerp refuses a further step, so the row
            // lands on its end in one call.
            if (!(k == cursor ? a.StepBack() : a.Step())) break;
        } while (instant);
        rows[k].SetColor(WhiteAlpha(a.Value()), -1);
    }
}

void StepHighlight(TLerpFloat* alphas, TLerpFloat* greys, TSprite8* windows, const std::unique_ptr<TText8>* texts,
                   int count, int cursor) {
    for (int k = 0; k < count; ++k) {
        if (k == cursor) {
            alphas[k].StepBack();
            greys[k].StepBack();
        } else {
            alphas[k].Step();
            greys[k].Step();
        }
        windows[k].SetColor(WhiteAlpha(alphas[k].Value()), -1);
        texts[k]->SetColor(Grey(greys[k].Value()), -1);
    }
}

}  // namespace menu
