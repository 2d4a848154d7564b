// The main of every test program: the host is made headless before anything starts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Drawing goes to Mesa's software rasteriser without a display, sound to SDL's dummy output.
    // KV_TEST_VIDEODRIVER=x11 (under xvfb-run) runs the same tests through real X windows.
    const char* video = std::getenv("KV_TEST_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", video && *video ? video : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No shader disk cache: its writer thread may still be busy when a test program (or the
    // kvreplay it starts) exits, and the leak checker's stop-the-world then crashes on it; the
    // runs also stay apart from whatever an earlier run left in the user's cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // Keep Mesa's driver loaded to the end, so the leak checker does not see its unloaded state.
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
