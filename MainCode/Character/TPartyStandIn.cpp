/*
 * Provides the default party services, which pass each call to a TFieldLoop host's input, player,
 * skill gauge, status gauge, item ring or glyph atlas. With a null host each one answers null,
 * zero or false, or does nothing. The time stop and town queries go to the global time stop and to
 * the scene. A function-local pointer holds the services in use; SetPartyServices replaces it and
 * PartyServices dereferences it. Because the pointer is stored raw, an installed object must
 * outlive its use.
 */
#include "MainCode/Character/TPartyStandIn.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/TFieldLoop.h"

namespace standin {

bool TPartyServices::IsTownBusy(TFieldScene* scene) { return scene && scene->IsEventPending(); }

bool TPartyServices::IsTimeStopped() { return ::IsTimeStopped(); }

void TPartyServices::HoldInTimeStop(TPartyMember* member) { ::HoldInTimeStop(member); }

TInput* TPartyServices::GetInput(TFieldLoop* host) { return host ? host->GetInput() : nullptr; }

TPartyMember* TPartyServices::GetPlayer(TFieldLoop* host) { return host ? host->GetPlayer() : nullptr; }

namespace {

// The static default keeps the returned pointer non-null before any SetPartyServices call.
TPartyServices*& Current() {
    static TPartyServices quiet;
    static TPartyServices* current = &quiet;
    return current;
}

}  // namespace

TPartyServices& PartyServices() { return *Current(); }

// Without a host the selected slot reads as 0, and setting it is ignored.
int TPartyServices::GetSkillGaugeSlot(TFieldLoop* host) { return host ? host->GetSkillGauge()->GetSelected() : 0; }
void TPartyServices::SetSkillGaugeSlot(TFieldLoop* host, int slot) {
    if (host) host->GetSkillGauge()->SetSelected(slot);
}

// The member is dereferenced whenever a host exists, so it must be non-null then; the same holds
// for the other member-taking hooks.
void TPartyServices::StatusGaugeSetCharacter(TFieldLoop* host, TPartyMember* member) {
    if (host) host->GetStatusGauge()->SetCharacter(member->GetHudView());
}
void TPartyServices::StatusGaugeUpdate(TFieldLoop* host, TPartyMember* member) {
    if (host) host->GetStatusGauge()->Update(member->GetHudView());
}
void TPartyServices::StatusGaugeDraw(TFieldLoop* host) {
    if (host) host->GetStatusGauge()->Draw(0, 0);
}

void TPartyServices::ItemRingReset(TFieldLoop* host, TPartyMember* member) {
    if (host) host->GetItemRing()->Reset(member->GetHudView());
}
// Reports whether the ring is open after its update; with no host the ring counts as closed.
bool TPartyServices::ItemRingUpdate(TFieldLoop* host, TPartyMember* member) {
    if (!host) return false;
    host->GetItemRing()->Update(member->GetHudView());
    return host->GetItemRing()->IsOpen();
}
void TPartyServices::ItemRingDraw(TFieldLoop* host) {
    if (host) host->GetItemRing()->Draw();
}
void TPartyServices::ItemRingRefreshIcons(TFieldLoop* host) {
    if (host) host->GetItemRing()->RefreshIcons();
}

void TPartyServices::SkillGaugeRefresh(TFieldLoop* host, TPartyMember* member) {
    if (host) host->GetSkillGauge()->Refresh(member->GetHudView());
}
void TPartyServices::SkillGaugeUpdate(TFieldLoop* host, TPartyMember* member) {
    if (host) host->GetSkillGauge()->Update(member->GetHudView());
}
void TPartyServices::SkillGaugeDraw(TFieldLoop* host) {
    if (host) host->GetSkillGauge()->Draw(0, 416);
}

TGlyphAtlas* TPartyServices::GetGlyphAtlas(TFieldLoop* host) { return host ? host->GetGlyphAtlas() : nullptr; }

// Null installs this function's own default instance, which is a separate object from the one
// Current starts with; both are plain TPartyServices.
void SetPartyServices(TPartyServices* services) {
    static TPartyServices quiet;
    Current() = services ? services : &quiet;
}

}  // namespace standin
