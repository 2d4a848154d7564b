// Where the party member reaches the field host state, its battle display (status gauge,
// item ring, skill gauge) and the time stop of the enemies. The display's hooks
// reach the given host's pieces; the time stop's hooks ask the real one; every other operation
// does what the missing piece would do in its quietest case, as all do without a host.
// Temporary: every class behind these exists; the hooks stay only because the party member's
// tests build members without a TFieldLoop host and answer for it here (input, played member,
// skill slot, ring, time stop). They go once those tests run on a real host; the member then
// calls host_->GetInput (), GetPlayer (), GetStatusGauge () ... directly.
#pragma once

#include <cstdint>

class TFieldLoop;
class TFieldScene;
class TGlyphAtlas;
class TInput;
class TPartyMember;

namespace standin {

class TPartyServices {
public:
    virtual ~TPartyServices() = default;

    // The host's own input and player; tests without a host answer for it.
    virtual TInput* GetInput(TFieldLoop* host);
    virtual TPartyMember* GetPlayer(TFieldLoop* host);
    // host->GetSkillGauge(): its selected slot, read and set.
    virtual int GetSkillGaugeSlot(TFieldLoop* host);
    virtual void SetSkillGaugeSlot(TFieldLoop* host, int slot);

    // The host's display when there is a host (nothing without one): TStatusGauge::
    // SetCharacter (member), Update (member), Draw (0, 0).
    virtual void StatusGaugeSetCharacter(TFieldLoop* host, TPartyMember* member);
    virtual void StatusGaugeUpdate(TFieldLoop* host, TPartyMember* member);
    virtual void StatusGaugeDraw(TFieldLoop* host);
    // TItemRing::Reset (member); Update (member): true while the ring is open; Draw ().
    virtual void ItemRingReset(TFieldLoop* host, TPartyMember* member);
    virtual bool ItemRingUpdate(TFieldLoop* host, TPartyMember* member);
    virtual void ItemRingDraw(TFieldLoop* host);
    // TItemRing::RefreshIcons ().
    virtual void ItemRingRefreshIcons(TFieldLoop* host);
    // TSkillGauge::Refresh (member), Update (member), Draw (0, 416).
    virtual void SkillGaugeRefresh(TFieldLoop* host, TPartyMember* member);
    virtual void SkillGaugeUpdate(TFieldLoop* host, TPartyMember* member);
    virtual void SkillGaugeDraw(TFieldLoop* host);
    // host->GetGlyphAtlas(): the battle display's glyphs (null: the member's pop-ups spell
    // nothing).
    virtual TGlyphAtlas* GetGlyphAtlas(TFieldLoop* host);

    // The town scene: a villager talks or a map event runs.
    virtual bool IsTownBusy(TFieldScene* scene);
    // The enemies' time stop: the defaults ask it (tests replace them).
    virtual bool IsTimeStopped();
    virtual void HoldInTimeStop(TPartyMember* member);
};

TPartyServices& PartyServices();
// Null puts the quiet defaults back.
void SetPartyServices(TPartyServices* services);

}  // namespace standin
