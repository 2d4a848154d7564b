#include "MainCode/Character/TPartyStandIn.h"

#include "MainCode/TFieldLoop.h"

namespace standin {

TInput* TPartyServices::GetInput(TFieldLoop* host) { return host ? host->GetInput() : nullptr; }

TPartyMember* TPartyServices::GetPlayer(TFieldLoop* host) { return host ? host->GetPlayer() : nullptr; }

namespace {

TPartyServices*& Current() {
    static TPartyServices quiet;
    static TPartyServices* current = &quiet;
    return current;
}

}  // namespace

TPartyServices& PartyServices() { return *Current(); }

void SetPartyServices(TPartyServices* services) {
    static TPartyServices quiet;
    Current() = services ? services : &quiet;
}

}  // namespace standin
