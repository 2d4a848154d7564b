/*
 * A script object that opens the buy, sell or inn screen for commands 0 to 2 and reports itself
 * stopped. Update then steps a small state chain, so the script resumes on the second Update after
 * the command.
 */
#include "MainCode/Script/TShop.h"

#include <cstdint>
#include <vector>

#include "MainCode/Script/TScriptArgs.h"
#include "MainCode/Menu/TInnLoop.h"
#include "MainCode/Menu/TShopLoop.h"
#include "MainCode/TGameWnd.h"

TShop::TShop(TGameWnd* window, TFieldLoop* host) : TScriptObject("Shop"), window_(window), host_(host) {}
TShop::~TShop() = default;

// Every command, even an unknown one, restarts the chain at Arm; with no window nothing opens, but
// the script still stops.
int TShop::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    pending_ = &TShop::Arm;
    switch (command) {
        case 0: {
            std::vector<std::int32_t> ids;
            ids.reserve(args.size());
            for (std::size_t i = 0; i < args.size(); ++i) ids.push_back(ScriptArgInt(args, i));
            if (window_) window_->PushLoop(new TBuyShopLoop(window_, ids));
            return kStopped;
        }
        case 1:
            if (window_) window_->PushLoop(new TSellShopLoop(window_));
            return kStopped;
        case 2:
            if (window_) window_->PushLoop(new TInnLoop(window_, host_));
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
