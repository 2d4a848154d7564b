// The boss's time stop: while it is on, the player is held on the spot with its buttons and
// the menu shut, gravity rests for everyone on the map and a board covers the view. The state
// is one per process because the player's control, the field scenes, the menu trigger and the
// area grid all ask it.
#pragma once

#include "platform/d3dx8math.h"

class TCharacter;
class TFrame8;

bool IsTimeStopped();
// Turning on hangs the board one unit in front of the parent (the game camera's frame),
// remembers where the character stands and starts the 600-tick timer; turning off takes the
// board down (parent and character are not used then). Setting the flag it already has does
// nothing.
void SetTimeStop(bool on, TFrame8* parent, TCharacter* character);
// While on, puts the character back where it stood when time stopped; false while off.
bool HoldInTimeStop(TCharacter* character);

// The timer of the boss's strike: the boss counts it down while time is stopped.
int GetTimeStopTimer();
// How many time stops have begun since the program started (for the tools that report on a run).
int GetTimeStopsBegun();
// One tick down; true on the tick it goes from 1 to 0.
bool CountTimeStopDown();
const D3DXVECTOR3& GetTimeStopPosition();

// The board lives as long as a boss that can stop time does: each boss takes a hold on it
// (the first builds it) and gives it back when it goes (the last frees it).
void HoldTimeStopBoard();
void ReleaseTimeStopBoard();
TFrame8* GetTimeStopBoard();
