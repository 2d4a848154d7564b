// The game state that hosts play on the field: it owns what lives across map changes (the
// root frame of the 3D scene, the engine camera) and runs the current field scene at the
// fixed step, or a child controller (a fade, a map change) in its place while one runs.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "MainCode/TStepLoop.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"

class TEffectManager;
class TFieldChild;
class TFieldScene;
class TFrame8;
class TGetRender;
class TGlyphAtlas;
class TInput;
class TItemRing;
class TMapData;
class TMinimap;
class TPartyMember;
class TSkillGauge;
class TStatusGauge;
struct TFieldHost;
struct TSvpRecord;

class TFieldLoop : public TStepLoop {
public:
    // A host with its battle display and no scene yet: ChangeScene hands it one (its first
    // tick without one ends it). The factories below build the first scene from a map.
    explicit TFieldLoop(TGameWnd* window);
    static TFieldLoop* CreateFromSave(TGameWnd* window, int savePointId);
    static TFieldLoop* CreateFromEvent(TGameWnd* window, const std::string& map, const D3DXVECTOR3& position,
                                       const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye);
    ~TFieldLoop() override;

    void Start() override;

    void SetChild(const TCountedPtr<TFieldChild>& child);
    void SkipNextDraw() { skipNextDraw_ = true; }
    // Replaces the scene: the old one goes before the new one is handed over.
    int ChangeScene(std::unique_ptr<TFieldScene> scene);
    // A map change: the old scene goes first, then the next is built from the prepared map
    // with a new player and handed over.
    int ChangeScene(TMapData* map);

    TCamera8* GetCamera() { return &camera_; }
    TInput* GetInput() const { return input_; }
    // The controlled party member; the host keeps it across scenes.
    TPartyMember* GetPlayer() const { return player_.Get(); }
    void SetPlayer(const TCountedPtr<TPartyMember>& player);
    TEffectManager* GetEffectManager() const { return effects_.get(); }
    TMinimap* GetMinimap() const { return minimap_.Get(); }
    // What a new scene borrows from this host.
    TFieldHost GetSceneHost();
    TFrame8* GetSceneFrame() const { return sceneFrame_.Get(); }
    TFieldScene* GetFieldScene() const { return scene_.get(); }
    TFieldChild* GetChild() const { return child_.Get(); }
    // The battle display the host owns and hands to the controlled member.
    TGlyphAtlas* GetGlyphAtlas() const { return glyphAtlas_.Get(); }
    TStatusGauge* GetStatusGauge() const { return statusGauge_.Get(); }
    TItemRing* GetItemRing() const { return itemRing_.Get(); }
    TSkillGauge* GetSkillGauge() const { return skillGauge_.Get(); }
    TGetRender* GetNoticeWindow() const { return notices_.Get(); }
    // After the menu: the gauges take the controlled member again and the ring its slots.
    void RefreshHud();
    bool IsRunningChild() const { return update_ == static_cast<UpdateHandler>(&TFieldLoop::UpdateChild); }

private:
    void Begin(std::unique_ptr<TFieldScene> scene);

    int UpdateChild();
    void DrawChild();
    int UpdateField();
    void DrawField();
    void ReturnToField();
    // A map that does not load ends the field: the error is logged and the title follows.
    int LeaveForTitle(const std::exception& error);

    TCamera8 camera_;
    TCountedPtr<TFrame8> sceneFrame_;

    TCountedPtr<TGlyphAtlas> glyphAtlas_;
    TCountedPtr<TStatusGauge> statusGauge_;
    TCountedPtr<TItemRing> itemRing_;
    TCountedPtr<TSkillGauge> skillGauge_;
    TCountedPtr<TGetRender> notices_;
    std::unique_ptr<TEffectManager> effects_;
    TCountedPtr<TMinimap> minimap_;
    TCountedPtr<TFieldChild> child_;
    TCountedPtr<TPartyMember> player_;
    std::unique_ptr<TFieldScene> scene_;
    bool skipNextDraw_ = false;
};
