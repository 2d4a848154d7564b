// Where the party member reaches what is not built yet: the field host state and its battle
// display (status gauge, item ring, skill gauge, hit counter, notice window),
// and the time stop of the enemies. Every operation does what the missing piece
// would do in its quietest case (the time stop's hooks ask the real one).
// Temporary: each hook goes once its class exists; the party member then calls that class
// directly (the comment on each hook names the call).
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

    // host->GetInput()
    virtual TInput* GetInput(TFieldLoop*) { return nullptr; }
    // host->GetPlayer()
    virtual TPartyMember* GetPlayer(TFieldLoop*) { return nullptr; }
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
    // TItemRing::RefreshIcons ().
    virtual void ItemRingRefreshIcons(TFieldLoop*) {}
    // TSkillGauge::Refresh (member), Update (member), Draw (0, 416).
    virtual void SkillGaugeRefresh(TFieldLoop*, TPartyMember*) {}
    virtual void SkillGaugeUpdate(TFieldLoop*, TPartyMember*) {}
    virtual void SkillGaugeDraw(TFieldLoop*) {}
    // TGetRender::Update (), Draw ().
    virtual void NoticeUpdate(TFieldLoop*) {}
    virtual void NoticeDraw(TFieldLoop*) {}
    // host->GetGlyphAtlas(): the battle display's glyphs (null: the member's pop-ups spell
    // nothing).
    virtual TGlyphAtlas* GetGlyphAtlas(TFieldLoop*) { return nullptr; }

    // The town scene: a villager talks or a map event runs.
    virtual bool IsTownBusy(TFieldScene*) { return false; }
    // The enemies' time stop: the defaults ask it (tests replace them).
    virtual bool IsTimeStopped();
    virtual void HoldInTimeStop(TPartyMember* member);
};

TPartyServices& PartyServices();
// Null puts the quiet defaults back.
void SetPartyServices(TPartyServices* services);

}  // namespace standin
