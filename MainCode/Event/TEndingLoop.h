// Event 509: the chapter's ending. Twelve pairs of a caption and a picture slide in, stand
// and slide out fading; then the maker's logo fades in and out, and a scene change starts
// the last scene with the ending's music. Nothing skips it.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TEndingLoop : public TStepLoop {
public:
    static constexpr int kMusic = 11;
    static constexpr int kNextEvent = 510;
    static constexpr int kPairs = 12;

    explicit TEndingLoop(TGameWnd* window);
    ~TEndingLoop() override;

    bool IsShowingLogo() const {
        return IsStep(&TEndingLoop::LogoIn) || IsStep(&TEndingLoop::LogoHold) || IsStep(&TEndingLoop::LogoOut);
    }
    bool IsSlidingIn() const { return IsStep(&TEndingLoop::SlideIn); }
    bool IsShowingPicture() const { return IsStep(&TEndingLoop::ShowPicture); }
    bool IsSlidingOut() const { return IsStep(&TEndingLoop::SlideOut); }
    const TSprite8& GetCaption() const { return caption_; }
    const TSprite8& GetPicture() const { return picture_; }
    const TSprite8& GetLogo() const { return makerLogo_; }
    int GetCaptionX() const { return captionX_.Value(); }
    int GetCaptionY() const { return captionY_.Value(); }
    int GetPictureX() const { return pictureX_.Value(); }
    int GetPictureY() const { return pictureY_.Value(); }
    std::size_t GetQueued() const { return pictureQueue_.size(); }

private:
    bool IsStep(int (TEndingLoop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

    int PassToStep();
    void DrawPictures();
    int WaitBlack();
    int SlideIn();
    int ShowPicture();
    int SlideOut();
    int LogoIn();
    int LogoHold();
    int LogoOut();
    int Finish();
    void ResetSlides();
    // One more tick of the step; true on the tick that makes the count, which starts over.
    bool Count(unsigned ticks);

    TSprite8 makerLogo_;
    TLerpFloat makerAlpha_;
    TSprite8 caption_;
    TSprite8 picture_;
    TLerpInt captionX_;
    TLerpInt captionY_;
    TLerpFloat captionAlpha_;
    TLerpInt pictureX_;
    TLerpInt pictureY_;
    TLerpFloat pictureAlpha_;
    unsigned tickCount_ = 0;
    std::deque<std::pair<std::string, std::string>> pictureQueue_;
    TSoundSet musicSet_;
};
