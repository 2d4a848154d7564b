// What the start-up probes ask of the machine: memory, processor features, and whether the
// drawing device can run here at all.
#pragma once

#include <functional>

#include "platform/win32.h"

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    std::size_t dwTotalPhys;
    std::size_t dwAvailPhys;
    std::size_t dwTotalPageFile;
    std::size_t dwAvailPageFile;
    std::size_t dwTotalVirtual;
    std::size_t dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

constexpr DWORD PF_FLOATING_POINT_EMULATED = 1;
constexpr DWORD PF_MMX_INSTRUCTIONS_AVAILABLE = 3;
constexpr DWORD PF_XMMI_INSTRUCTIONS_AVAILABLE = 6;
constexpr DWORD PF_RDTSC_INSTRUCTION_AVAILABLE = 8;
constexpr DWORD PF_XMMI64_INSTRUCTIONS_AVAILABLE = 10;
BOOL IsProcessorFeaturePresent(DWORD feature);

namespace platform {

// True when an OpenGL context of at least that version (core profile from 3.0 on) can be
// made on this host; it makes one on a hidden window and drops it again.
bool CanCreateOpenGLContext(int major, int minor);

// Tests stand in for the host's answer; empty: ask the host.
using OpenGLProbe = std::function<bool(int major, int minor)>;
void SetOpenGLProbe(OpenGLProbe probe);

}  // namespace platform
