// While a field host runs: its notice window (the step it is in, its left edge, the line it
// shows and how many notices wait behind it) and the pickups lying on the map (the item, or
// -1 with the amount of gold, and where, to a hundredth).
#include <cmath>

#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TItemPickup.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "tools/JsonText.h"
#include "tools/replay/StateDocument.h"

namespace {

// Returns the first field host in GetLoops order, so later ones are never reported.
const TFieldLoop* FindField(const kvreplay::StateContext& context) {
    if (!context.window) return nullptr;
    for (const auto& loop : context.window->GetLoops())
        if (const auto* field = dynamic_cast<const TFieldLoop*>(loop.Get())) return field;
    return nullptr;
}

// Compares the window's current member-function handler with the known steps. Idle and any handler
// not listed here read as "idle".
const char* StepName(TGetRender::Handler handler) {
    if (handler == &TGetRender::SlideIn) return "slideIn";
    if (handler == &TGetRender::Hold) return "hold";
    if (handler == &TGetRender::SlideOut) return "slideOut";
    return "idle";
}

void WriteNotice(const kvreplay::StateContext& context, nlohmann::json& document) {
    const TFieldLoop* host = FindField(context);
    const TGetRender* notices = host ? host->GetNoticeWindow() : nullptr;
    if (!notices) return;
    // An idle window writes an empty line, so no text is read from it. Every other step passes its
    // line through kvtools::SjisText.
    const bool idle = notices->GetHandler() == &TGetRender::Idle;
    document["notice"] = {{"step", StepName(notices->GetHandler())},
                          {"x", notices->GetX()},
                          {"line", idle ? std::string() : kvtools::SjisText(notices->GetLine()).get<std::string>()},
                          {"queued", notices->GetQueue().size()}};
}

// Lists only the scene events that are TItemPickup objects and still alive. Amount is written for
// every pickup, and positions round to a hundredth, so 2.346 becomes 2.35.
void WritePickups(const kvreplay::StateContext& context, nlohmann::json& document) {
    const TFieldLoop* host = FindField(context);
    TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
    if (!scene) return;
    const auto rounded = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    nlohmann::json pickups = nlohmann::json::array();
    for (const auto& object : scene->GetEvents()) {
        const auto* pickup = dynamic_cast<const TItemPickup*>(object.Get());
        if (!pickup || !pickup->IsAlive()) continue;
        const D3DXVECTOR3& at = pickup->GetSpot();
        pickups.push_back({{"item", pickup->GetItemId()},
                           {"amount", pickup->GetAmount()},
                           {"state", static_cast<int>(pickup->GetState())},
                           {"at", {rounded(at.x), rounded(at.y), rounded(at.z)}}});
    }
    document["pickups"] = pickups;
}

// These are two writers, so a host with a notice window but no scene still gets its notice, and a
// scene's pickups are written without one.
const kvreplay::StateFieldRegistration notice("notice", &WriteNotice);
const kvreplay::StateFieldRegistration pickups("pickups", &WritePickups);

}  // namespace
