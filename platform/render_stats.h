// What the drawing device has done since the program started: for measuring what a frame
// costs (kvreplay --stats, benchmarks).
#pragma once

#include <cstdint>

namespace platform {

struct RenderStats {
    std::uint64_t frames = 0;          // presents
    std::uint64_t framesRepeated = 0;  // presents of a frame that repeated the last one, not drawn again
    std::uint64_t drawCalls = 0;       // draws that reached the driver
    std::uint64_t stateApplies = 0;    // draws that had to set the driver's states anew
    std::uint64_t programChanges = 0;  // switches between shader programs
    std::uint64_t programsBuilt = 0;   // programs compiled for a combination of states
    std::uint64_t clears = 0;          // cleared rectangles
    std::uint64_t readBacks = 0;       // targets read back into memory
    std::uint64_t pixelsCleared = 0;   // pixels of targets cleared
    std::uint64_t pixelsPresented = 0; // pixels of the window drawn from the back buffer
    // Pixels the draws ran their shader programs for; counted only while CountShadedPixels is on
    // (a query per frame, read a frame later) and where the driver can count them.
    std::uint64_t pixelsShaded = 0;
    bool pixelsShadedCounted = false;
};

RenderStats GetRenderStats();

// Has the device count the pixels its draws shade from the next frame on.
void CountShadedPixels(bool on);

}  // namespace platform
