// The pop-ups made of rows of glyphs (a short word, a plus sign, a three-digit number) that
// come in from the right one after the other, fading in, stay a moment and leave to the right
// one after the other: the gains of a defeated enemy and the gains of a level up.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "MainCode/Effect/TPopup.h"
#include "MainCode/Field/TLerpInt.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TRowPopup : public TPopup {
public:
    // What a row spells: its letters at their x offsets, and where its plus sign and its
    // three digit cells go (no number when plusX is negative).
    struct RowLayout {
        const char* letters;
        std::vector<int> letterX;
        int plusX;
    };
    // The largest number three cells show.
    static constexpr int kLargest = 999;

    void Show(float x, float y) override;
    void Hide() override;
    void Update() override;
    void Draw() override;

    struct Row;
    using RowHandler = void (TRowPopup::*)(std::size_t row);
    void Idle(std::size_t row);
    void StartRow(std::size_t row);
    void SlideRowIn(std::size_t row);
    void HoldLastRow(std::size_t row);
    void SlideRowOut(std::size_t row);
    void EndRow(std::size_t row);
    void HideLater(std::size_t row);

    std::size_t GetRowCount() const { return rows_.size(); }
    bool IsRowShown(std::size_t row) const;
    int GetRowX(std::size_t row) const;
    float GetRowAlpha(std::size_t row) const;
    RowHandler GetRowHandler(std::size_t row) const;
    // The character in each of the row's three digit cells ('#' blank).
    std::array<char, 3> GetDigits(std::size_t row) const;
    const TSprite8& GetLetter(std::size_t row, std::size_t index) const;

    // The cells of a number: right-aligned, blanks in front, 0 as a single '0', kept within
    // 0 to 999.
    static std::array<char, 3> DigitsOf(int value);

protected:
    TRowPopup(TGlyphAtlas* atlas, const std::vector<RowLayout>& layout, D3DCOLOR startColour, int holdTicks);
    ~TRowPopup() override;
    // The number of each row with one, in row order, as the pop-up shows them.
    virtual std::vector<int> Numbers() const = 0;

private:
    void ColourRow(Row& row, D3DCOLOR colour);

    std::vector<std::unique_ptr<Row>> rows_;
    D3DCOLOR startColour_;
    int holdLength_;
    int holdTicks_ = 0;
};
