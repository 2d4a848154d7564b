// Leaving out the pixels of frames nobody looks at, for runs that read only a few pictures
// (replays): the game runs whole and the device answers every call as it would, only the
// draws and clears into the back buffer are not rasterised. Whatever was drawn from pixels
// that were left out (a draw that tests against a depth buffer or reads a texture lacking
// them) lacks them too; the device keeps count, so that a reader learns when a picture it
// read was not the whole one, and what would have made it whole.
#pragma once

#include <cstdint>

namespace platform {

// From the next draw or clear on, leave out (true) or make again (false) the back buffer's
// pixels. Pictures drawn into the game's own targets (textures, captures) are always made.
void LeaveOutBackBuffer(bool on);

// Whether a picture was read back (a screenshot, a copy, a lock) since the last call that
// lacked pixels left out; the answer starts over with every call.
bool ReadLeftOutPixels();

// How often the whole back buffer was cleared, drawn or left out, since the program started:
// a frame from such a clear on owes nothing to the frames before it (when its depth was
// cleared with it).
std::uint64_t BackBufferWholeClears();

}  // namespace platform
