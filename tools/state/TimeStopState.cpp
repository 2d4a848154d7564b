// The boss's time stop, once one has begun in this run: whether time stands still, the ticks
// left until the boss's strike (where the count stood when time moved again) and how many time
// stops have begun. Nothing before the first.
#include "MainCode/Field/TimeStop.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteTimeStop(const kvreplay::StateContext&, nlohmann::json& document) {
    if (GetTimeStopsBegun() == 0) return;
    document["timeStop"] = {{"on", IsTimeStopped()}, {"ticksLeft", GetTimeStopTimer()}, {"begun", GetTimeStopsBegun()}};
}

const kvreplay::StateFieldRegistration timeStop("timeStop", &WriteTimeStop);

}  // namespace
