// The in-game menu's hub: over a dimmed still picture of the field a column of eight entries
// slides in; the chosen entry's page opens on top of it, and backing out lets the field run on.
// Pages draw its background, play their sounds through its sound set and reach the field
// through its host.
#pragma once

#include <array>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TFieldLoop;
class TSoundFade;

class TMenuTopLoop : public TStepLoop {
public:
    static constexpr int kEntries = 8;

    TMenuTopLoop(TGameWnd* window, TFieldLoop* host);
    ~TMenuTopLoop() override;

    // The field's menu trigger: the menu is built over the host, pushed, and the host skips
    // its next draw.
    static void Open(TFieldLoop* host);

    // Blend mode 0, the field picture; blend mode 1, the dim. Pages call it first.
    void DrawBackground();
    // Renders the field again into the background (after the member changed its look).
    void RecaptureScreen();
    HRESULT PlaySe(unsigned id);
    TFieldLoop* GetHost() const { return host_; }

    // Inspection.
    int GetCursor() const { return cursor_; }
    int GetEntryX(int entry) const { return x_[entry].Value(); }
    float GetEntryAlpha(int entry) const { return alpha_[entry].Value(); }
    float GetDim() const { return dim_.Value(); }
    bool IsSelecting() const { return step_ == static_cast<UpdateHandler>(&TMenuTopLoop::StepSelect); }
    const TRepeatWord& GetRepeat() const { return repeat_; }

private:
    int UpdateRepeat();
    void DrawMenu();
    int StepDimIn();
    int StepSlideIn();
    int StepSelect();
    int StepSlideOut();
    int StepClose();
    void StepHighlight(bool instant);
    void SetDimColour();
    void StepMusicFade();
    // The page of an entry, built over this state; null when the entry has none yet.
    TLoop* CreatePage(int entry);

    TRepeatWord repeat_;
    int cursor_ = 0;
    std::array<TLerpInt, kEntries> x_;
    std::array<TLerpInt, kEntries> y_;
    std::array<TLerpFloat, kEntries> alpha_;
    std::array<TSprite8, kEntries> entries_;
    TLerpFloat dim_;
    TSprite8 dimRect_;
    bool openPage_ = false;
    TSprite8 background_;
    TCountedPtr<TSoundFade> musicFade_;
    TSoundSet sounds_;
    TFieldLoop* host_;
};
