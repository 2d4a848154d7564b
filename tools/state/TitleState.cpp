// The title, while one is on the stack: whether its menu takes presses, the entry under the
// cursor, whether the maker's logo shows, and how far the picture is uncovered (the cover's
// step of its steps: 0 black, all of them clear).
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TGameWnd.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteTitle(const kvreplay::StateContext& context, nlohmann::json& document) {
    if (!context.window) return;
    for (const auto& loop : context.window->GetLoops()) {
        const auto* title = dynamic_cast<const TTitleLoop*>(loop.Get());
        if (!title) continue;
        document["title"] = {{"menu", title->IsInMenu()},
                             {"cursor", title->GetCursor()},
                             {"logo", title->IsShowingLogo()},
                             {"uncovered", {title->GetFade().GetStep(), title->GetFade().GetStepCount()}}};
        return;
    }
}

const kvreplay::StateFieldRegistration title("title", &WriteTitle);

}  // namespace
