// The global time stop as the field reads it: while it is on, gravity and the scenery's
// animations hold still.
#pragma once

// Temporary: the time stop belongs to the enemies; until they are built it is never on.
bool IsTimeStopped();
