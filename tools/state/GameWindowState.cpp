// The tick, the state stack from the top, and the error records this run wrote.
#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteTick(const kvreplay::StateContext& context, nlohmann::json& document) { document["tick"] = context.tick; }

// Loops appear in GetLoops order and null ones are skipped. Once the window is gone the key is
// still written, as an empty array.
void WriteStack(const kvreplay::StateContext& context, nlohmann::json& document) {
    nlohmann::json stack = nlohmann::json::array();
    if (context.window)
        for (const auto& loop : context.window->GetLoops())
            if (loop.Get()) stack.push_back(kvreplay::ClassNameOf(*loop.Get()));
    document["stack"] = stack;
}

void WriteErrors(const kvreplay::StateContext& context, nlohmann::json& document) {
    document["errors"] = context.errorLines;
}

// These are separate names, so the registry runs them in name order: errors, stack, tick.
const kvreplay::StateFieldRegistration tick("tick", &WriteTick);
const kvreplay::StateFieldRegistration stack("stack", &WriteStack);
const kvreplay::StateFieldRegistration errors("errors", &WriteErrors);

}  // namespace
