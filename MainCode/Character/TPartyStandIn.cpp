#include "MainCode/Character/TPartyStandIn.h"

namespace standin {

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
