// Where the party member reaches what is not built yet: the field host state and its battle
// display (status gauge, item ring, skill gauge, status icons, hit counter, notice window),
// and the time stop of the enemies. Every operation does what the missing piece
// would do in its quietest case.
// Temporary: each hook goes once its class exists; the party member then calls that class
// directly (the comment on each hook names the call).
#pragma once

#include <cstdint>

class TFieldLoop;
class TFieldScene;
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
    virtual int GetSkillGaugeSlot(TFieldLoop*) { return 0; }
    virtual void SetSkillGaugeSlot(TFieldLoop*, int) {}

    // TStatusGauge::SetCharacter (member), Update (member), Draw (0, 0).
    virtual void StatusGaugeSetCharacter(TFieldLoop*, TPartyMember*) {}
    virtual void StatusGaugeUpdate(TFieldLoop*, TPartyMember*) {}
    virtual void StatusGaugeDraw(TFieldLoop*) {}
    // TItemRing::Reset (member); Update (member): true while the ring is open; Draw ().
    virtual void ItemRingReset(TFieldLoop*, TPartyMember*) {}
    virtual bool ItemRingUpdate(TFieldLoop*, TPartyMember*) { return false; }
    virtual void ItemRingDraw(TFieldLoop*) {}
    // TSkillGauge::Refresh (member), Update (member), Draw (0, 416).
    virtual void SkillGaugeRefresh(TFieldLoop*, TPartyMember*) {}
    virtual void SkillGaugeUpdate(TFieldLoop*, TPartyMember*) {}
    virtual void SkillGaugeDraw(TFieldLoop*) {}
    // TGetRender::Update (), Draw ().
    virtual void NoticeUpdate(TFieldLoop*) {}
    virtual void NoticeDraw(TFieldLoop*) {}
    // The member's TStatusIcons: Attach (member), Detach (), Update (member, own frame,
    // camera frame).
    virtual void StatusIconsAttach(TPartyMember*) {}
    virtual void StatusIconsDetach(TPartyMember*) {}
    virtual void StatusIconsUpdate(TPartyMember*) {}
    // The member's THitCounter: ShowCount (520, 140, hits, damage), update and draw; the
    // draws of its shown pop-ups.
    virtual void HitCounterShow(TPartyMember*, int, int) {}
    virtual void HitCounterDraw(TPartyMember*) {}

    // The town scene: a villager talks or a map event runs.
    virtual bool IsTownBusy(TFieldScene*) { return false; }
    // IsTimeStopped () and HoldInTimeStop (member) of the enemies' time stop.
    virtual bool IsTimeStopped() { return false; }
    virtual void HoldInTimeStop(TPartyMember*) {}
};

TPartyServices& PartyServices();
// Null puts the quiet defaults back.
void SetPartyServices(TPartyServices* services);

}  // namespace standin
