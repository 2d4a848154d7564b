// The member's status effects as small 3D icons circling slowly above its head: poison,
// sickness, confusion, fear, slow, silence and the boost of a timed item effect. An icon comes
// out of the centre when its status begins, the icons share the circle evenly, and an icon
// rises and fades away when its status ends. They are meshes of the scene's frame tree.
#pragma once

#include <array>
#include <list>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"

class TFrame8;
class THudMember;

class TStatusIcon {
public:
    using Handler = bool (TStatusIcon::*)(const THudMember& member);

    TStatusIcon(int index, const char* meshName);
    TStatusIcon(const TStatusIcon&) = delete;
    TStatusIcon& operator=(const TStatusIcon&) = delete;

    void Appear(TFrame8* root, int count, int position);
    void Relayout(int count, int position);
    void Leave();
    bool Run(const THudMember& member) { return (this->*handler_)(member); }

    bool Hidden(const THudMember& member);
    bool Moving(const THudMember& member);
    bool Shown(const THudMember& member);
    bool Leaving(const THudMember& member);

    Handler GetHandler() const { return handler_; }
    bool IsHidden() const { return handler_ == &TStatusIcon::Hidden; }
    bool IsLeaving() const { return handler_ == &TStatusIcon::Leaving; }
    TFrame8* GetFrame() const { return frame_.Get(); }
    int GetIndex() const { return index_; }
    float GetOpacity() const { return fade_.Value(); }

    // The place of position i of a circle of n icons, in the root's space.
    static D3DXVECTOR3 Place(int count, int position);

private:
    void Restart();
    void Follow();

    TCountedPtr<TFrame8> frame_;
    TLerpFloat move_;
    TLerpFloat fade_;
    D3DXVECTOR3 from_{0, 0, 0};
    D3DXVECTOR3 to_{0, 0, 0};
    int index_;
    Handler handler_ = &TStatusIcon::Hidden;
};

class TStatusIcons {
public:
    static constexpr int kIcons = 7;

    // Loads the seven meshes; a missing one throws.
    TStatusIcons();
    virtual ~TStatusIcons();
    TStatusIcons(const TStatusIcons&) = delete;
    TStatusIcons& operator=(const TStatusIcons&) = delete;

    // Beside the member's frame, under the same parent.
    void Attach(const THudMember& member);
    void Detach();
    // Once per tick; the icons face the target frame (the camera) seen in the space frame.
    void Update(const THudMember& member, const TFrame8* space, const TFrame8* target);

    TFrame8* GetRoot() const { return root_.Get(); }
    const TStatusIcon& GetIcon(int index) const { return *icons_[index]; }
    const std::list<TCountedPtr<TStatusIcon>>& GetActive() const { return active_; }

private:
    TCountedPtr<TFrame8> root_;
    std::array<TCountedPtr<TStatusIcon>, kIcons> icons_;
    std::list<TCountedPtr<TStatusIcon>> active_;
};
