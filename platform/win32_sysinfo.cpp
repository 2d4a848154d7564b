/*
 * Answers start-up probes about the host: physical memory from sysconf, processor features from
 * CPUID on x86 builds, and whether an OpenGL context can be made. The OpenGL check first asks a
 * probe that tests may install. When none is set, it creates a hidden one-pixel window with a
 * context and then drops both. It saves and restores the process-wide GL attributes and any
 * current context around that attempt.
 */
#include "platform/win32_sysinfo.h"

#include <SDL.h>
#include <unistd.h>

#include "platform/internal/window.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
platform::OpenGLProbe g_openGLProbe;
}  // namespace

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (!status) return;
    const long page = sysconf(_SC_PAGESIZE);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long available = sysconf(_SC_AVPHYS_PAGES);
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    if (page > 0 && pages > 0) {
        status->dwTotalPhys = static_cast<std::size_t>(page) * static_cast<std::size_t>(pages);
        if (available >= 0) {
            status->dwAvailPhys = static_cast<std::size_t>(page) * static_cast<std::size_t>(available);
            // Load is the used share in percent, e.g. 1000 available of 4000 pages gives 100 - 25
            // = 75.
            status->dwMemoryLoad = static_cast<DWORD>(100 - (available * 100) / pages);
        }
    }
    // Page file figures mirror physical memory; no separate swap figure is reported.
    status->dwTotalPageFile = status->dwTotalPhys;
    status->dwAvailPageFile = status->dwAvailPhys;
    // Virtual space is a fixed 2^47 bytes on 64-bit builds and 2^31 on 32-bit ones, all of it
    // reported as available.
    status->dwTotalVirtual = static_cast<std::size_t>(1) << (sizeof(void*) == 8 ? 47 : 31);
    status->dwAvailVirtual = status->dwTotalVirtual;
}

BOOL IsProcessorFeaturePresent(DWORD feature) {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Features come from CPUID leaf 1, register EDX. If leaf 1 can't be read, or on other
    // processors, every feature is reported absent.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return FALSE;
    switch (feature) {
        case PF_RDTSC_INSTRUCTION_AVAILABLE: return (d & (1u << 4)) ? TRUE : FALSE;
        case PF_MMX_INSTRUCTIONS_AVAILABLE: return (d & (1u << 23)) ? TRUE : FALSE;
        case PF_XMMI_INSTRUCTIONS_AVAILABLE: return (d & (1u << 25)) ? TRUE : FALSE;
        case PF_XMMI64_INSTRUCTIONS_AVAILABLE: return (d & (1u << 26)) ? TRUE : FALSE;
        default: return FALSE;
    }
#else
    (void)feature;
    return FALSE;
#endif
}

namespace platform {

void SetOpenGLProbe(OpenGLProbe probe) { g_openGLProbe = std::move(probe); }

bool CanCreateOpenGLContext(int major, int minor) {
    if (g_openGLProbe) return g_openGLProbe(major, minor);
    if (!detail::EnsureVideo()) return false;
    // The attributes are process-wide: leave them as they were for the windows to come.
    int oldMajor = 0, oldMinor = 0, oldProfile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &oldMajor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &oldMinor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &oldProfile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, major >= 3 ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    // Making a context makes it current: give the current one (if any) back afterwards.
    SDL_Window* oldWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext oldContext = SDL_GL_GetCurrentContext();
    bool made = false;
    // The hidden 1x1 window exists only to host the test context, and both are destroyed before
    // the attributes are restored.
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            made = true;
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    if (oldWindow && oldContext) SDL_GL_MakeCurrent(oldWindow, oldContext);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, oldMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, oldMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, oldProfile);
    return made;
}

}  // namespace platform
