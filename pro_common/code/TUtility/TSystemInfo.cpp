/*
 * Fills the fields once, from the constructor: total physical memory from the system's memory
 * status, then, on x86 builds, the CPUID vendor text with the leaf-1 signature and feature words,
 * then the time-stamp counter's advance across a one-second sleep.
 */
#include "pro_common/code/TUtility/TSystemInfo.h"

#include "platform/win32_sysinfo.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KV_HAS_CPUID 1
#else
#define KV_HAS_CPUID 0
#endif

TSystemInfo::TSystemInfo() { Probe(); }

TSystemInfo::~TSystemInfo() = default;

void TSystemInfo::Probe() {
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    physicalMemory_ = memory.dwTotalPhys;

#if KV_HAS_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        // Leaf 0 returns the vendor text in EBX, EDX, ECX order, and a holds the highest leaf
        // supported.
        const unsigned parts[3] = {b, d, c};
        vendor_.assign(reinterpret_cast<const char*>(parts), sizeof parts);
        if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
            signature_ = a;
            features_ = d;
        }
    }
#endif

    if (IsProcessorFeaturePresent(PF_RDTSC_INSTRUCTION_AVAILABLE)) {
#if KV_HAS_CPUID
        const std::uint64_t start = __rdtsc();
        Sleep(1000);
        clockTicks_ = __rdtsc() - start;
#endif
    }
}
