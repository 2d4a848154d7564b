// The game window started on the OpenGL device in a copy of the sample game, with fake keys
// and a fake clock: menu and shop states are pushed over the first state and driven tick by
// tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TWeponTable.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TGameWnd.h"
#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestSupport.h"
#include "tools/GameFiles.h"

namespace kvtest {

class MenuScreensTest : public ::testing::Test {
protected:
    // Keys of the default bindings.
    static constexpr int kA = 'Z';
    static constexpr int kB = 'X';
    static constexpr int kMenu = 'B';

    void SetUp() override {
        platform::SetMutexFolder(locks.Path());
        std::string error;
        ASSERT_TRUE(kvtools::WriteGameFiles(SampleGameFolder(), error)) << error;
        folder = std::make_unique<WorkingFolder>(SampleGameFolder());
        TTitleLoop::SetLogosShown(true);  // the first state is the title's menu, without logos
        window = std::make_unique<TGameWnd>(0, "KvMenuClass", "menu", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                            nullptr, 0, 0);
        wnd = window.get();
        wnd->Create();
        wnd->OnInit();
        ASSERT_TRUE(wnd->IsStarted());
        SendMessageA(wnd->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
        if (!GetGameData()) LoadGame();
        // Each test writes its saves apart from the shared sample game.
        SetSaveFolder(saves.Path() + "/");
        for (int i = 0; i < 6; ++i) Tick();  // past the input's warm-up
    }
    void TearDown() override {
        if (loadedHere_) {
            FreeGameTables();
            TTexture8::SetFolder("");
        }
        wnd->OnExit();
        TTitleLoop::SetLogosShown(false);
        window.reset();
        UnregisterClassA("KvMenuClass", nullptr);
        folder.reset();
        platform::SetMutexFolder("");
    }

    TGameData& Data() { return *GetGameData(); }

    // What the start-up loads when it does not yet: the folders, the tables and the caches.
    void LoadGame() {
        loadedHere_ = true;
        TTexture8::SetFolder("data/ptx06/");
        TDSound8* sound = TDSound8::GetInstance();
        sound->SetPseFolder("data/se06/");
        sound->SetOggFolder("data/bgm06/");
        SetTableFolder("data/tbl06/");
        LoadWeponTable("data/tbl06/wepon.tbl");
        LoadGameTables();
        SetChapterNumber(6);
        SetLevelCap(98);
        SetGoldCap(99999999);
        if (!sound->GetDevice()) sound->Init(wnd->GetHandle());
        sound->CreateCache("data/tbl06/se.tbl", "se.pse/", 0, -10000, 0);
        sound->CreateCache("data/tbl06/voice.tbl", "voice.pse/", 1, -10000, 0);
        sound->CreateCache("data/tbl06/bgm.tbl", "", 2, -10000, 0);
    }

    // One tick with the given keys down.
    bool Tick(std::initializer_list<int> down = {}) {
        for (int k : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, kA, kB, kMenu}) {
            bool on = false;
            for (int d : down) on = on || d == k;
            keys.SetKey(k, on);
        }
        clock.Advance(17);
        return wnd->OnIdle();
    }
    // Held one tick, then released.
    void Press(int key) {
        Tick({key});
        Tick();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!Tick()) return false;
        }
        return done();
    }
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(wnd->GetTop());
    }
    // How many times the sound of that id has been started in the effects cache.
    TSoundCache* Effects() { return TDSound8::GetInstance()->GetCache(0); }

    bool loadedHere_ = false;
    TempDir locks;
    TempDir saves;
    std::unique_ptr<WorkingFolder> folder;
    platform::FakeClock clock{100000};
    platform::FakeInput keys;
    // Made per test and destroyed before its class is unregistered, so the next test can
    // register it again.
    std::unique_ptr<TGameWnd> window;
    TGameWnd* wnd = nullptr;
};

}  // namespace kvtest
