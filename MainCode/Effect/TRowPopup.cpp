/*
 * Runs a pop-up of glyph rows through a per-row state machine. Each row holds a member-function
 * handler that Update calls once per tick in row order, and handlers hand the next row its next
 * state, so rows start, slide and leave in a cascade. Show positions the rows and fills their
 * digits from Numbers. Hide sends every row back to Idle, with the first row ready to start again.
 * Draw paints only rows marked shown, at their current slide x.
 */
#include "MainCode/Effect/TRowPopup.h"

#include <algorithm>

#include "MainCode/Effect/TGlyphAtlas.h"

namespace {
// Ticks of each row's slide and fade; the cascade thresholds of 10 in the handlers fall about
// halfway through it.
constexpr int kSteps = 20;
// Glyph width and height, and the vertical spacing of rows.
constexpr float kGlyph = 16.0f;
// Rows start this far right of their resting x and slide left to it.
constexpr float kIn = 256.0f;
}  // namespace

struct TRowPopup::Row {
    std::vector<std::unique_ptr<TSprite8>> letters;
    std::vector<float> letterX;
    TSprite8 plus;
    std::array<TSprite8, 3> digitCells;  // hundreds, tens, units
    std::array<char, 3> digits{'#', '#', '#'};
    float plusX = -1.0f;
    bool shown = false;
    float rowY = 0.0f;
    TLerpInt rowX;
    TLerpFloat rowAlpha;
    // Every row but the first waits here until the row before it starts it.
    RowHandler handler = &TRowPopup::Idle;

    bool HasNumber() const { return plusX >= 0.0f; }
};

TRowPopup::TRowPopup(TGlyphAtlas* atlas, const std::vector<RowLayout>& layout, D3DCOLOR startColour, int holdTicks)
    : TPopup(atlas), startColour_(startColour), holdLength_(holdTicks) {
    // Without an atlas the rows spell nothing (cells without texture draw nothing).
    for (const RowLayout& l : layout) {
        auto row = std::make_unique<Row>();
        // The letters string is read at each offset's index, so it must be at least as long as
        // letterX.
        for (std::size_t i = 0; i < l.letterX.size(); ++i) {
            row->letters.push_back(std::make_unique<TSprite8>());
            if (atlas) row->letters.back()->Assign(atlas->GetGlyph(l.letters[i]));
            row->letterX.push_back(static_cast<float>(l.letterX[i]));
        }
        row->plusX = static_cast<float>(l.plusX);
        if (row->HasNumber() && atlas) row->plus.Assign(atlas->GetGlyph('+'));
        row->rowX.Set(0, 0, kSteps, 0);
        row->rowAlpha.Set(0.0f, 1.0f, kSteps, 0);
        rows_.push_back(std::move(row));
    }
    // The layout must have at least one row, since the first row is given the start state here.
    rows_.front()->handler = &TRowPopup::StartRow;
}

TRowPopup::~TRowPopup() = default;

std::array<char, 3> TRowPopup::DigitsOf(int value) {
    // Three cells cannot hold more: a larger number shows as many nines as there are cells.
    const int v = std::clamp(value, 0, kLargest);
    const auto digit = [](int d) { return static_cast<char>('0' + d); };
    if (v < 10) return {TGlyphAtlas::kBlank, TGlyphAtlas::kBlank, digit(v)};
    if (v < 100) return {TGlyphAtlas::kBlank, digit(v / 10), digit(v % 10)};
    return {digit(v / 100), digit(v / 10 % 10), digit(v % 10)};
}

void TRowPopup::Show(float x, float y) {
    TPopup::Show(x, y);
    const std::vector<int> numbers = Numbers();
    std::size_t next = 0;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        Row& row = *rows_[k];
        row.rowY = y + kGlyph * static_cast<float>(k);
        // From x + 256 to x in 20 steps: with x = 100 a row enters at 356 and comes to rest at
        // 100.
        row.rowX.Set(static_cast<int>(x + kIn), static_cast<int>(x), kSteps, 0);
        if (!row.HasNumber()) continue;
        // Only rows with a number take the next entry of Numbers; a row past the end of the list
        // shows 0.
        row.digits = DigitsOf(next < numbers.size() ? numbers[next] : 0);
        ++next;
        if (atlas_)
            for (std::size_t c = 0; c < 3; ++c) row.digitCells[c].Assign(atlas_->GetGlyph(row.digits[c]));
    }
}

void TRowPopup::Hide() {
    for (auto& row : rows_) {
        row->shown = false;
        row->handler = &TRowPopup::Idle;
    }
    rows_.front()->handler = &TRowPopup::StartRow;
    TPopup::Hide();
}

void TRowPopup::Update() {
    if (!visible_) return;
    // Row k runs before row k + 1, so a handler that row k sets on the next row takes effect in
    // the same tick.
    for (std::size_t k = 0; k < rows_.size(); ++k) (this->*rows_[k]->handler)(k);
}

void TRowPopup::Draw() {
    if (!visible_) return;
    for (auto& r : rows_) {
        Row& row = *r;
        if (!row.shown) continue;
        const auto x = static_cast<float>(row.rowX.Value());
        for (std::size_t i = 0; i < row.letters.size(); ++i)
            row.letters[i]->Draw(x + row.letterX[i], row.rowY, kGlyph, kGlyph, false);
        if (!row.HasNumber()) continue;
        row.plus.Draw(x + row.plusX, row.rowY, kGlyph, kGlyph, false);
        // The digit cells follow the plus sign 14 apart: with plusX 40 they sit at 54, 68 and 82
        // from the row's x.
        for (std::size_t c = 0; c < 3; ++c)
            row.digitCells[c].Draw(x + row.plusX + 14.0f * static_cast<float>(c + 1), row.rowY, kGlyph, kGlyph, false);
    }
}

void TRowPopup::ColourRow(Row& row, D3DCOLOR colour) {
    for (auto& s : row.letters) s->SetColor(colour, -1);
    row.plus.SetColor(colour, -1);
    for (auto& s : row.digitCells) s.SetColor(colour, -1);
}

void TRowPopup::Idle(std::size_t) {}

void TRowPopup::StartRow(std::size_t k) {
    Row& row = *rows_[k];
    row.shown = true;
    row.rowX.ToStart();
    row.rowAlpha.Set(0.0f, 1.0f, kSteps, 0);
    ColourRow(row, startColour_);
    // The hold count restarts only when the last row starts.
    if (k + 1 == rows_.size()) holdTicks_ = 0;
    row.handler = &TRowPopup::SlideRowIn;
}

void TRowPopup::SlideRowIn(std::size_t k) {
    Row& row = *rows_[k];
    const bool last = k + 1 == rows_.size();
    row.rowAlpha.Step();
    // The earlier rows go Idle once they are in; only the last row goes on to hold and later
    // starts the exit.
    if (!row.rowX.Step()) row.handler = last ? &TRowPopup::HoldLastRow : &TRowPopup::Idle;
    // The next row stays at its start until this one is in.
    if (!last && row.rowX.StepIndex() > 10) rows_[k + 1]->handler = &TRowPopup::StartRow;
    // From the first slide tick on, the start colour gives way to the colour WhiteWithAlpha gives
    // for the row's alpha.
    ColourRow(row, WhiteWithAlpha(row.rowAlpha.Value()));
}

void TRowPopup::HoldLastRow(std::size_t) {
    ++holdTicks_;
    // The exit waits both for the hold length and for the first row to have finished sliding in
    // (Idle); it then begins with the first row, which passes the exit down the rows as it leaves.
    if (holdTicks_ >= holdLength_ && rows_.front()->handler == &TRowPopup::Idle)
        rows_.front()->handler = &TRowPopup::SlideRowOut;
}

void TRowPopup::SlideRowOut(std::size_t k) {
    Row& row = *rows_[k];
    const bool last = k + 1 == rows_.size();
    row.rowAlpha.StepBack();
    if (!row.rowX.StepBack()) row.handler = last ? &TRowPopup::HideLater : &TRowPopup::EndRow;
    // Past the midpoint of its way out, the row sends the next one out too.
    if (!last && row.rowX.StepIndex() < 10) rows_[k + 1]->handler = &TRowPopup::SlideRowOut;
    ColourRow(row, WhiteWithAlpha(row.rowAlpha.Value()));
}

// Called every tick from then on; it only keeps the row hidden until the last row's HideLater
// resets them all.
void TRowPopup::EndRow(std::size_t k) { rows_[k]->shown = false; }

// When the last row is out, Hide returns every row to its starting state.
void TRowPopup::HideLater(std::size_t) { Hide(); }

bool TRowPopup::IsRowShown(std::size_t row) const { return rows_[row]->shown; }
int TRowPopup::GetRowX(std::size_t row) const { return rows_[row]->rowX.Value(); }
float TRowPopup::GetRowAlpha(std::size_t row) const { return rows_[row]->rowAlpha.Value(); }
TRowPopup::RowHandler TRowPopup::GetRowHandler(std::size_t row) const { return rows_[row]->handler; }
std::array<char, 3> TRowPopup::GetDigits(std::size_t row) const { return rows_[row]->digits; }
const TSprite8& TRowPopup::GetLetter(std::size_t row, std::size_t index) const { return *rows_[row]->letters[index]; }
