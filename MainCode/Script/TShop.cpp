#include "MainCode/Script/TShop.h"

#include <cstdint>
#include <vector>

#include "MainCode/Script/TScriptArgs.h"
#include "MainCode/Script/TScriptStandIn.h"

TShop::TShop(TGameWnd* window, TFieldLoop* host) : TScriptObject("Shop"), window_(window), host_(host) {}
TShop::~TShop() = default;

int TShop::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    pending_ = &TShop::Arm;
    const standin::TScriptHooks& hooks = standin::ScriptHooks();
    switch (command) {
        case 0: {
            std::vector<std::int32_t> ids;
            ids.reserve(args.size());
            for (std::size_t i = 0; i < args.size(); ++i) ids.push_back(ScriptArgInt(args, i));
            if (hooks.pushBuyShop) hooks.pushBuyShop(window_, ids);
            return kStopped;
        }
        case 1:
            if (hooks.pushSellShop) hooks.pushSellShop(window_);
            return kStopped;
        case 2:
            if (hooks.pushInn) hooks.pushInn(window_, host_);
            return kStopped;
        default:
            return kDone;
    }
}

void TShop::Update() { (this->*pending_)(); }
void TShop::Draw() {}

void TShop::Idle() {}
void TShop::Arm() { pending_ = &TShop::Resume; }
void TShop::Resume() {
    pending_ = &TShop::Idle;
    SetStopped(false);
}
