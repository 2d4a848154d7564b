#include "MainCode/Field/TSceneMaker.h"

#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Field/TFieldScene.h"

namespace {

// Temporary: the towns and battle maps are not built yet; this scene stands for any map: it
// clears the frame to a dark green and runs until the host ends.
class TStandInFieldScene : public TFieldScene {
public:
    TStandInFieldScene() { clearColor_ = 0xFF103020u; }
    bool Update() override { return true; }
    void Draw() override {}
};

}  // namespace

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromSavePoint(TFieldLoop*, const TSvpRecord&) {
    return std::make_unique<TStandInFieldScene>();
}

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromEvent(const std::string&, TFieldLoop*, const D3DXVECTOR3&,
                                                        const D3DXVECTOR3&, const D3DXVECTOR3&) {
    return std::make_unique<TStandInFieldScene>();
}
