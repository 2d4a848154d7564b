// The small window that slides in at the top right of the field to tell one thing at a time:
// an item or money picked up or stolen, a skill learnt, the name of the map just entered.
// Notices queue up and are shown one after the other without holding play up.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TSprite8;
class TText8;

struct TGetNotice {
    std::uint8_t kind = 0;  // 0 item, 1 money, 2 skill, 3 text, 4 wait, 5 item stolen, 6 money stolen
    int value = 0;
    std::string text;
};

class TGetRender {
public:
    using Handler = void (*)(TGetRender*);
    static constexpr int kXFrom = 640;
    static constexpr int kXTo = 376;
    static constexpr int kSlideSteps = 20;
    static constexpr int kHoldTicks = 100;

    static TCountedPtr<TGetRender> Create();
    TGetRender();
    ~TGetRender();
    TGetRender(const TGetRender&) = delete;
    TGetRender& operator=(const TGetRender&) = delete;

    void PushItemGot(int itemId) { Push(0, itemId); }
    void PushMoneyGot(int amount) { Push(1, amount); }
    void PushSkillLearnt(int skillId) { Push(2, skillId); }
    void PushText(const std::string& text);
    void PushWait(int ticks) { Push(4, ticks); }
    void PushItemStolen(int itemId) { Push(5, itemId); }
    void PushMoneyStolen(int amount) { Push(6, amount); }

    void Reset();
    void Update();
    void Draw();

    // The line a notice shows (empty for a wait and for an unknown kind).
    static std::string ComposeLine(const TGetNotice& notice);

    static void Idle(TGetRender*) {}
    static void SlideIn(TGetRender* self);
    static void Hold(TGetRender* self);
    static void SlideOut(TGetRender* self);

    Handler GetHandler() const { return handler_; }
    int GetX() const { return x_; }
    int GetSlideStep() const { return slideStep_; }
    const std::list<TGetNotice>& GetQueue() const { return queue_; }
    const std::string& GetLine() const { return line_; }
    int GetLineX() const { return lineX_; }

private:
    void Push(std::uint8_t kind, int value);
    void SetXByStep();

    Handler handler_ = &TGetRender::Idle;
    int holdTicks_ = 0;
    std::unique_ptr<TText8> text_;
    std::unique_ptr<TSprite8> window_;
    int x_ = kXFrom;
    int slideStep_ = 0;
    std::list<TGetNotice> queue_;
    std::string line_;
    int lineX_ = 0;
};
