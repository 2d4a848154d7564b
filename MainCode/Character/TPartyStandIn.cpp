#include "MainCode/Character/TPartyStandIn.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/TimeStop.h"

namespace standin {

bool TPartyServices::IsTimeStopped() { return ::IsTimeStopped(); }

void TPartyServices::HoldInTimeStop(TPartyMember* member) { ::HoldInTimeStop(member); }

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
