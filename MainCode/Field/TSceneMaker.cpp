#include "MainCode/Field/TSceneMaker.h"

#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"

namespace {

// Temporary: the towns and battle maps are not built yet; this scene stands for any map: it
// clears the frame to a dark green, opens the menu on the menu button and runs until the host
// ends.
class TStandInFieldScene : public TFieldScene {
public:
    explicit TStandInFieldScene(TFieldLoop* host) : host_(host) { clearColor_ = 0xFF103020u; }
    bool Update() override {
        const TInput* input = host_ && host_->GetWindow() ? host_->GetWindow()->GetInput() : nullptr;
        if (input && input->IsPressed(TInput::kE)) TMenuTopLoop::Open(host_);
        return true;
    }
    void Draw() override {}

private:
    TFieldLoop* host_;
};

}  // namespace

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromMap(TMapData*, TFieldLoop* host) {
    return std::make_unique<TStandInFieldScene>(host);
}

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromSavePoint(TFieldLoop* host, const TSvpRecord&) {
    return std::make_unique<TStandInFieldScene>(host);
}

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromEvent(const std::string&, TFieldLoop* host, const D3DXVECTOR3&,
                                                        const D3DXVECTOR3&, const D3DXVECTOR3&) {
    return std::make_unique<TStandInFieldScene>(host);
}
