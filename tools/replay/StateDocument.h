// The state document of a replay: what the game holds after a tick, as JSON. Every part of
// the game that has something worth checking registers a field writer in a file of its own
// in tools/state/ (built into kvreplay); a writer adds its keys only while what it reports
// exists, so a document never claims a map, an enemy or a member the game has not made.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class TGameWnd;
class TLoop;
class TPartyMember;

namespace kvreplay {

struct StateContext {
    TGameWnd* window = nullptr;            // null once the game has ended
    unsigned tick = 0;                     // the last tick run
    std::vector<std::string> errorLines;   // "ErrorLog.txt" lines written by this run, UTF-8
};

using StateField = void (*)(const StateContext& context, nlohmann::json& document);

struct StateFieldRegistration {
    StateFieldRegistration(const char* name, StateField field);
};

// Every registered writer, in the order of their names (the document's keys are sorted too).
nlohmann::json BuildStateDocument(const StateContext& context);
// The names registered, for messages and tests.
std::vector<std::string> StateFieldNames();

// The party member played on the field map that runs, or null off the field.
TPartyMember* FindFieldPlayer(const StateContext& context);

// A state's class name as written in the source, e.g. "TStandInLoop".
std::string ClassNameOf(const TLoop& loop);

}  // namespace kvreplay
