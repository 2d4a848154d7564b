// The 2D layer on the OpenGL device: building a text texture of 40 characters (every glyph
// drawn anew, then the upload) and drawing 200 sprites in a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "tools/FixedDeviceBuilder.h"

namespace {

// 40 characters of a message window: 28 full-width, 12 half-width (Shift-JIS).
const char kLine[] =
    "\x83\x41\x83\x43\x83\x65\x83\x80\x82\xf0\x8e\xe8\x82\xc9\x93\xfc\x82\xea\x82\xbd\x81\x42"  // アイテムを手に入れた。
    "\x20\x48\x50\x20\x31\x30\x30"                                                              //  HP 100
    "\x20\x89\xf1\x95\x9c\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"                              //  回復しました。
    "\x82\xe0\x82\xa4\x88\xea\x93\x78\x8e\x8e\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"           // もう一度試しますか？
    "\x20\x59\x2f\x4e";                                                                        //  Y/N

// The OpenGL device is a single shared instance. Screen starts it only when it is not already
// running and records in owner whether it did, so the destructor terminates only a device it
// started itself.
struct Screen {
    Screen() {
        // The last argument 0 keeps a video driver the caller has already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        TD3D8* d3d = TD3D8::GetInstance();
        if (!d3d->IsInitialized()) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "KvTextBench";
            RegisterClassExA(&wc);
            window = CreateWindowExA(0, "KvTextBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                     nullptr);
            owner = d3d->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)),
                              D3D_SDK_VERSION, "", "InitLog.txt");
        }
        // When the device could not start, ready stays false and both benchmarks skip with an
        // error.
        ready = d3d->IsInitialized();
        if (!ready) return;
        // The sprites use a logical screen of 640 x 480, mapped onto the device's actual width and
        // height.
        TSprite8::SetScreenSize(640, 480, static_cast<int>(d3d->GetScreenWidth()), static_cast<int>(d3d->GetScreenHeight()));
        text = std::make_unique<TText8>("KV_BenchText", 640, 32, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
        // A small texture for the sprites.
        sprite = std::make_unique<TSprite8>("KV_BenchSprite", 32, 32, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
    }
    // The text and the sprite texture are released first, while the device still exists.
    ~Screen() {
        text.reset();
        sprite.reset();
        if (owner) TD3D8::GetInstance()->Terminate();
        if (window) DestroyWindow(window);
    }
    HWND window = nullptr;
    bool owner = false;
    bool ready = false;
    std::unique_ptr<TText8> text;
    std::unique_ptr<TSprite8> sprite;
};

// A function-local static: whichever benchmark runs first builds it, both share it, and it is
// destroyed at exit.
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_TextTexture40Characters(benchmark::State& state) {
    Screen& s = TheScreen();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // The font is made once, outside the loop, so only clearing and drawing the text are timed.
    TFont8 font(0, 16, "ＭＳ ゴシック", 400, 0, 0, 0, 0);
    for (auto _ : state) {
        // Clearing before every DrawText makes each pass draw all 40 glyphs again and upload them
        // again.
        s.text->Clear(false);
        benchmark::DoNotOptimize(s.text->DrawText(0, 8, kLine, font, true));
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

void BM_Frame200Sprites(benchmark::State& state) {
    Screen& s = TheScreen();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    TD3D8* d3d = TD3D8::GetInstance();
    for (auto _ : state) {
        // Every frame clears the colour and depth buffers, then draws inside BeginScene and
        // EndScene and presents, like a game frame.
        d3d->Clear(0xFF000000, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        TSprite8::SetBlendMode(1);
        for (int i = 0; i < 200; ++i)
            s.sprite->Draw(static_cast<float>((i * 37) % 608), static_cast<float>((i * 53) % 448), 32, 32, false);
        d3d->EndScene();
        d3d->Present();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

BENCHMARK(BM_TextTexture40Characters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame200Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
