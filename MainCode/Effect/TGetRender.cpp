/*
 * Runs the notice window as a small state machine. Update takes the next queued notice only while
 * the handler is Idle, renders its line into the text surface and switches to SlideIn, then calls
 * the current handler once per tick. The handlers move x_ from kXFrom to kXTo over kSlideSteps
 * ticks, hold for kHoldTicks, slide back and return to Idle. Draw shows the window and text at x_
 * whenever the handler is not Idle.
 */
#include "MainCode/Effect/TGetRender.h"

#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

TCountedPtr<TGetRender> TGetRender::Create() { return TCountedPtr<TGetRender>(new TGetRender()); }

TGetRender::TGetRender()
    : text_(std::make_unique<TText8>("TGetRender::tGet", 256, 16, 255, 255, 255, D3DPOOL_MANAGED, 0)),
      window_(std::make_unique<TSprite8>("sprite.ptx/window22", D3DPOOL_MANAGED, 0)) {}

TGetRender::~TGetRender() = default;

void TGetRender::Push(std::uint8_t kind, int value) { queue_.push_back({kind, value, {}}); }

void TGetRender::PushText(const std::string& text) { queue_.push_back({3, 0, text}); }

void TGetRender::Reset() {
    text_->Clear(true);
    slideStep_ = 0;
    x_ = kXFrom;
    // Returns to Idle at once, so any line on show and every queued notice are dropped.
    handler_ = &TGetRender::Idle;
    queue_.clear();
}

std::string TGetRender::ComposeLine(const TGetNotice& n) {
    switch (n.kind) {
        case 0: return FindItem(n.value).name + "を手に入れた。";
        case 1: return std::to_string(n.value) + "ベル手に入れた。";
        case 2: return FindSkill(n.value).name + "を覚えた。";
        case 3: return n.text;
        case 5: return FindItem(n.value).name + "を盗んだ。";
        case 6: return std::to_string(n.value) + "ベル盗んだ。";
        default: return std::string();
    }
}

void TGetRender::Update() {
    // Waits are also counted only while idle, so a wait queued after a notice starts once that
    // notice has slid out.
    if (!queue_.empty() && handler_ == &TGetRender::Idle) {
        TGetNotice& front = queue_.front();
        if (front.kind == 4) {
            // A wait of less than one tick would otherwise count down forever and hold every
            // later notice back: it leaves the queue on its first tick like a wait of 1.
            if (--front.value <= 0) queue_.pop_front();
            return;
        }
        line_ = ComposeLine(front);
        text_->Clear(false);
        {
            const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
            // Centres on x 124 by byte length, at 8 pixels per half byte. For example, a 20-byte
            // or 21-byte line gives 124 - 10*8 = 44.
            lineX_ = 124 - static_cast<int>(line_.size() / 2) * 8;
            text_->DrawText(lineX_, 0, line_, font, true);
        }
        handler_ = &TGetRender::SlideIn;
        // front is a reference into the queue, so it is popped only after the line has been
        // composed from it.
        queue_.pop_front();
    }
    // The handler also runs on the tick a notice is taken, so SlideIn makes its first step at
    // once.
    handler_(this);
}

// The sum is worked in integers; at step 10, 640 + (-264)*10/20 = 508.
void TGetRender::SetXByStep() { x_ = kXFrom + (kXTo - kXFrom) * slideStep_ / kSlideSteps; }

void TGetRender::SlideIn(TGetRender* self) {
    // Takes 20 ticks to reach kXTo and one more tick to switch to Hold.
    if (self->slideStep_ < kSlideSteps) {
        ++self->slideStep_;
        self->SetXByStep();
    } else {
        self->slideStep_ = kSlideSteps;
        self->x_ = kXTo;
        self->holdTicks_ = 0;
        self->handler_ = &TGetRender::Hold;
    }
}

void TGetRender::Hold(TGetRender* self) {
    // Switches to SlideOut on the 100th Hold tick.
    if (++self->holdTicks_ >= kHoldTicks) self->handler_ = &TGetRender::SlideOut;
}

void TGetRender::SlideOut(TGetRender* self) {
    if (self->slideStep_ > 0) {
        --self->slideStep_;
        self->SetXByStep();
    } else {
        self->slideStep_ = 0;
        self->x_ = kXFrom;
        self->handler_ = &TGetRender::Idle;
    }
}

void TGetRender::Draw() {
    // Nothing is drawn while Idle, and that includes the ticks a wait counts down.
    if (handler_ == &TGetRender::Idle) return;
    TSprite8::SetBlendMode(1);
    window_->DrawAt(static_cast<float>(x_), 8.0f, false);
    TSprite8::SetBlendMode(3);
    // The text is drawn 12 pixels right of the window's x and 8 pixels lower.
    text_->DrawAt(static_cast<float>(x_ + 12), 16.0f, false);
}
